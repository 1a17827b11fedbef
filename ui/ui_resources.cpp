// The toolkit's own dialog templates and strings, entered into the resource
// table at start-up.
#include "platform/core/win_resource.h"
#include "platform/gui/dialog_template.h"
#include "platform/gui/window_styles.h"
#include "ui/message_box_dlg.h"
#include "ui/message_box_manager_dlg.h"

#include <vector>

namespace {

struct ItemSpec {
    const char* className;
    DWORD style;
    int x, y, cx, cy;
    UINT id;
    const char* text;
};

void RegisterDialog(UINT id, const char* caption, DWORD style, int cx, int cy,
                    const std::vector<ItemSpec>& items)
{
    DialogTemplateInfo info;
    info.style = style | DS_SETFONT | WS_POPUP | WS_CAPTION | WS_SYSMENU;
    info.cx = cx;
    info.cy = cy;
    info.caption = caption;
    info.hasFont = true;
    info.pointSize = 8;
    info.faceName = "MS Sans Serif";
    for (const ItemSpec& spec : items) {
        DialogItemInfo item;
        item.className = spec.className;
        item.style = spec.style | WS_CHILD | WS_VISIBLE;
        item.x = spec.x;
        item.y = spec.y;
        item.cx = spec.cx;
        item.cy = spec.cy;
        item.id = spec.id;
        item.text = spec.text;
        info.items.push_back(item);
    }
    // The table keeps a pointer to the bytes: they live as long as the program.
    static std::vector<std::vector<BYTE>> templates;
    templates.push_back(AfxBuildDialogTemplate(info));
    AfxRegisterResource(RT_DIALOG, id, templates.back().data(), (DWORD)templates.back().size());
}

void RegisterMessageBoxTemplates()
{
    std::vector<ItemSpec> items = {
        {"STATIC", SS_ICON, 5, 10, 20, 20, IDC_MSGBOX_ICON, ""},
        {"STATIC", SS_LEFT | SS_NOPREFIX, 40, 5, 190, 30, IDC_MSGBOX_TEXT, ""},
        {"BUTTON", BS_PUSHBUTTON | WS_TABSTOP, 125, 40, 50, 14, IDC_MSGBOX_PLACEHOLDER_LEFT, "Cancel"},
        {"BUTTON", BS_PUSHBUTTON | WS_TABSTOP, 180, 40, 50, 14, IDC_MSGBOX_PLACEHOLDER_RIGHT, "OK"},
    };
    RegisterDialog(IDD_MESSAGEBOX, "", DS_MODALFRAME | DS_NOIDLEMSG, 234, 60, items);
    items.push_back({"STATIC", SS_ETCHEDHORZ, 5, 57, 225, 1, IDC_MSGBOX_LINE, ""});
    items.push_back({"BUTTON", BS_AUTOCHECKBOX | WS_TABSTOP, 5, 60, 225, 10, IDC_MSGBOX_CHECK, ""});
    RegisterDialog(IDD_MESSAGEBOX_CHECK, "", DS_MODALFRAME | DS_NOIDLEMSG, 235, 75, items);
}

void RegisterPromptManagerTemplate()
{
    RegisterDialog(
        IDD_MESSAGEBOX_MANAGER, "Configure Message Prompts", DS_MODALFRAME, 379, 200,
        {
            {"STATIC", SS_LEFT, 5, 5, 160, 10, (UINT)-1, "Messages:"},
            {"LISTBOX",
             LBS_SORT | LBS_USETABSTOPS | LBS_NOTIFY | LBS_NOINTEGRALHEIGHT | WS_VSCROLL | WS_BORDER |
                 WS_TABSTOP,
             5, 15, 190, 160, IDC_PROMPT_MESSAGES, ""},
            {"BUTTON", BS_GROUPBOX, 200, 15, 175, 162, IDC_PROMPT_GROUP, "Message Details"},
            {"STATIC", SS_LEFT, 205, 25, 165, 40, IDC_PROMPT_DESCRIPTION, "!cmd description!"},
            {"BUTTON", BS_AUTORADIOBUTTON | WS_GROUP | WS_TABSTOP, 205, 65, 165, 10, IDC_PROMPT_SHOW,
             "I want to see the message"},
            {"BUTTON", BS_AUTORADIOBUTTON, 205, 75, 165, 10, IDC_PROMPT_HIDE,
             "I dont want to see this message"},
            {"STATIC", SS_LEFT | WS_GROUP, 205, 90, 165, 25, (UINT)-1,
             "When the message is not displayed, assume instead that I clicked the following "
             "button:"},
            {"LISTBOX", LBS_NOTIFY | LBS_NOINTEGRALHEIGHT | WS_VSCROLL | WS_BORDER | WS_TABSTOP, 205,
             115, 165, 45, IDC_PROMPT_ANSWERS, ""},
            {"STATIC", SS_LEFT, 205, 160, 165, 8, (UINT)-1, "(*=default)"},
            {"BUTTON", BS_PUSHBUTTON | WS_TABSTOP, 5, 180, 120, 14, IDC_PROMPT_RESTORE,
             "Restore All Defaults"},
            {"BUTTON", BS_DEFPUSHBUTTON | WS_TABSTOP, 210, 180, 50, 14, IDOK, "OK"},
            {"BUTTON", BS_PUSHBUTTON | WS_TABSTOP, 265, 180, 50, 14, IDCANCEL, "Cancel"},
            {"BUTTON", BS_PUSHBUTTON | WS_TABSTOP, 320, 180, 50, 14, 57670, "&Help"},
        });
}

struct Registrar {
    Registrar()
    {
        RegisterMessageBoxTemplates();
        RegisterPromptManagerTemplate();
        AfxRegisterString(IDS_DONT_SHOW_WARNING,
                          "Please don't show me this warning/error message in future");
        AfxRegisterString(IDS_DONT_SHOW_MESSAGE, "Please don't show me this message in future");
        AfxRegisterString(IDS_DONT_ASK_QUESTION, "Please don't ask me this question in future");
    }
};

const Registrar g_registrar;

} // namespace
