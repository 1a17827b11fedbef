#include "ui/message_box.h"

#include "foundation/string_utils.h"
#include "foundation/term_expansion.h"
#include "ui/destroy_on_dlg_or_msg_box_mixin.h"
#include "ui/msg_type.h"

#include "platform/gui/win_app.h"
#include "platform/gui/wnd.h"

#include <cstdlib>
#include <unistd.h>

// ------------------------------------------------------------------ answers

namespace {

// The captions in the fixed id order of AnswerOrder.
const char kButtonNames[] = "Cancel,OK,OK to all,&Yes,&Yes to all,&No,&No to all,&Retry,&Retry all,&Abort,&Abort all,"
                            "&Ignore,&Ignore all,Print Info";
const UINT kAnswerOrder[] = {IDCANCEL, IDOK,       IDOKTOALL, IDYES,      IDYESTOALL, IDNO,        IDNOTOALL,
                             IDRETRY,  IDRETRYALL, IDABORT,   IDABORTALL, IDIGNORE,   IDIGNOREALL, IDPRINTINFO};

CStringArray& ButtonNames()
{
    static CStringArray names;
    return names;
}

int g_answers[9];

CAppMessageBoxHandler* g_pAppMessageBoxHandler = nullptr;

} // namespace

CString GetMessageBoxAppName()
{
    LPCTSTR name = AfxGetApp() != nullptr ? AfxGetAppName() : nullptr;
    return CString(name != nullptr && *name != '\0' ? name : "Stirpex");
}

void LoadMessageBoxButtonNames()
{
    CStringArray& names = ButtonNames();
    if (names.GetSize() > 0)
        return;
    CString all(kButtonNames);
    int start = 0;
    for (;;) {
        int comma = all.Find(',', start);
        if (comma < 0) {
            names.Add(all.Mid(start));
            break;
        }
        names.Add(all.Mid(start, comma - start));
        start = comma + 1;
    }
}

CString GetMessageBoxButtonName(UINT id)
{
    LoadMessageBoxButtonNames();
    const CStringArray& names = ButtonNames();
    for (int i = 0; i < static_cast<int> _countof(kAnswerOrder); ++i) {
        if (kAnswerOrder[i] == id)
            return i < names.GetSize() ? names[i] : CString("???");
    }
    return CString("???");
}

const int* GetMessageBoxAnswers(UINT type, int extCode)
{
    static const int kSets[][8] = {
        // standard sets 0-5: escape answer, buttons
        {IDOK, IDOK},
        {IDCANCEL, IDOK, IDCANCEL},
        {0, IDABORT, IDRETRY, IDIGNORE},
        {IDCANCEL, IDYES, IDNO, IDCANCEL},
        {0, IDYES, IDNO},
        {IDCANCEL, IDRETRY, IDCANCEL},
        // extended sets 1-6
        {IDCANCEL, IDOK, IDOKTOALL, IDCANCEL},
        {0, IDABORT, IDABORTALL, IDRETRY, IDRETRYALL, IDIGNORE, IDIGNOREALL},
        {IDCANCEL, IDYES, IDYESTOALL, IDNO, IDNOTOALL, IDCANCEL},
        {0, IDYES, IDYESTOALL, IDNO, IDNOTOALL},
        {IDCANCEL, IDRETRY, IDRETRYALL, IDCANCEL},
        {0, IDYES, IDYESTOALL, IDNO},
    };
    int set = 0;
    UINT standard = type & MB_TYPEMASK;
    int extended = extCode & 0xF;
    if (standard >= 1 && standard <= 5)
        set = static_cast<int>(standard);
    else if (extended >= 1 && extended <= 6)
        set = 5 + extended;
    for (int& a : g_answers)
        a = 0;
    for (int i = 0; i < 8; ++i)
        g_answers[i] = kSets[set][i];
    if (extCode & MBX_PRINTINFO) {
        for (int i = 1; i < 8; ++i) {
            if (g_answers[i] == 0) {
                g_answers[i] = IDPRINTINFO;
                break;
            }
        }
    }
    return g_answers;
}

int GetMessageBoxDefaultIndex(UINT type, int extCode)
{
    if (extCode != 0) {
        int index = (extCode >> 8) & 0xF;
        return index <= 5 ? index : 0;
    }
    switch (type & MB_DEFMASK) {
        case 0x100: return 1;
        case 0x200: return 2;
        case 0x300: return 3;
        default: return 0;
    }
}

UINT GetMessageBoxDefaultAnswer(UINT type, int extCode)
{
    const int* answers = GetMessageBoxAnswers(type, extCode);
    int count = 0;
    while (answers[1 + count] != 0)
        ++count;
    int index = GetMessageBoxDefaultIndex(type, extCode);
    if (index >= count)
        index = 0;
    return static_cast<UINT>(answers[1 + index]);
}

// ------------------------------------------------------------------ front ends

void NormaliseMessageText(CString& text)
{
    TrimString(text);
    if (text.IsEmpty())
        return;
    char first = text[0];
    if (first >= 'a' && first <= 'z')
        text.SetAt(0, static_cast<char>(first - 'a' + 'A'));
    char last = text[text.GetLength() - 1];
    if (last != '.' && last != '?' && last != '!')
        text += ". ";
}

int ShowMessageWithCaptionV(const char* promptKey, const char* caption, const char* format, va_list args, UINT type,
                            int extCode, UINT helpId)
{
    CString text;
    if (format != nullptr)
        text.FormatV(format, args);
    NormaliseMessageText(text);
    if (text.IsEmpty())
        return IDCANCEL;
    return CallAppMessageBox(text, caption, type, helpId, extCode, promptKey);
}

int ShowMessageV(const char* promptKey, UINT captionId, const char* format, va_list args, UINT type, int extCode,
                 UINT helpId)
{
    CString caption;
    if (captionId != 0 && !caption.LoadString(captionId))
        caption.Empty();
    return ShowMessageWithCaptionV(promptKey, caption, format, args, type, extCode, helpId);
}

// The wrappers differ only in type and extended code.
#define MSG_WRAPPER_ID(name, type, ext)                                                                                \
    int name(const char* promptKey, UINT captionId, const char* format, ...)                                           \
    {                                                                                                                  \
        va_list args;                                                                                                  \
        va_start(args, format);                                                                                        \
        int answer = ShowMessageV(promptKey, captionId, format, args, type, ext, 0);                                   \
        va_end(args);                                                                                                  \
        return answer;                                                                                                 \
    }
#define MSG_WRAPPER_TEXT(name, type, ext)                                                                              \
    int name(const char* promptKey, const char* caption, const char* format, ...)                                      \
    {                                                                                                                  \
        va_list args;                                                                                                  \
        va_start(args, format);                                                                                        \
        int answer = ShowMessageWithCaptionV(promptKey, caption, format, args, type, ext, 0);                          \
        va_end(args);                                                                                                  \
        return answer;                                                                                                 \
    }
#define ASK_WRAPPER_ID(name, type, yes)                                                                                \
    BOOL name(const char* promptKey, UINT captionId, const char* format, ...)                                          \
    {                                                                                                                  \
        va_list args;                                                                                                  \
        va_start(args, format);                                                                                        \
        int answer = ShowMessageV(promptKey, captionId, format, args, type, 0, 0);                                     \
        va_end(args);                                                                                                  \
        return answer == yes;                                                                                          \
    }
#define ASK_WRAPPER_TEXT(name, type, yes)                                                                              \
    BOOL name(const char* promptKey, const char* caption, const char* format, ...)                                     \
    {                                                                                                                  \
        va_list args;                                                                                                  \
        va_start(args, format);                                                                                        \
        int answer = ShowMessageWithCaptionV(promptKey, caption, format, args, type, 0, 0);                            \
        va_end(args);                                                                                                  \
        return answer == yes;                                                                                          \
    }

MSG_WRAPPER_ID(ShowInfo, 0x40, 0)
MSG_WRAPPER_TEXT(ShowInfoWithCaption, 0x40, 0)
MSG_WRAPPER_ID(ShowInfoSystemModal, 0x40, MBX_PRINTINFO)
MSG_WRAPPER_TEXT(ShowInfoSystemModalWithCaption, 0x40, MBX_PRINTINFO)
MSG_WRAPPER_ID(ShowWarning, 0x30, 0)
MSG_WRAPPER_TEXT(ShowWarningWithCaption, 0x30, 0)
ASK_WRAPPER_ID(AskOkCancel, 0x21, IDOK)
ASK_WRAPPER_ID(AskYesNo, 0x24, IDYES)
ASK_WRAPPER_TEXT(AskYesNoWithCaption, 0x24, IDYES)
ASK_WRAPPER_ID(AskYesNoDefaultNo, 0x124, IDYES)
ASK_WRAPPER_TEXT(AskYesNoDefaultNoWithCaption, 0x124, IDYES)
ASK_WRAPPER_ID(AskWarningYesNo, 0x34, IDYES)
ASK_WRAPPER_TEXT(AskWarningYesNoDefaultNoWithCaption, 0x134, IDYES)
MSG_WRAPPER_ID(AskYesNoCancel, 0x23, 0)
MSG_WRAPPER_ID(AskYesNoCancelDefaultNo, 0x123, 0)
MSG_WRAPPER_TEXT(AskYesNoCancelDefaultCancelWithCaption, 0x223, 0)
MSG_WRAPPER_TEXT(AskWarningYesNoCancelDefaultCancelWithCaption, 0x233, 0)
MSG_WRAPPER_ID(AskQuestionEx, 0x20, 0x206)
MSG_WRAPPER_TEXT(AskQuestionWithCaptionEx, 0x20, 0x403)

void ShowError(const char* promptKey, UINT captionId, const char* format, ...)
{
    va_list args;
    va_start(args, format);
    ShowMessageV(promptKey, captionId, format, args, MB_ICONSTOP, 0, 0);
    va_end(args);
    // An empty text shows no box, but the error is no less fatal.
    _exit(1);
}

// ------------------------------------------------------------------ the chain

CAppMessageBoxHandler* SetAppMessageBoxHandler(CAppMessageBoxHandler* handler)
{
    CAppMessageBoxHandler* previous = g_pAppMessageBoxHandler;
    g_pAppMessageBoxHandler = handler;
    return previous;
}

int CallAppMessageBox(const char* text, const char* caption, UINT type, UINT helpId, int extCode, const char* promptKey)
{
    if (text == nullptr || *text == '\0')
        return -1;
    // Every box passes here: a term its caller left unexpanded, in the text or in a
    // value put into it, never shows with its tildes.
    const CString shownText = ExpandRemainingTerms(text);
    const CString shownCaption = ExpandRemainingTerms(caption);
    const char* const pszCaption = caption != nullptr ? static_cast<const char*>(shownCaption) : nullptr;
    int answer;
    if (g_pAppMessageBoxHandler != nullptr) {
        answer = g_pAppMessageBoxHandler->AppMessageBox(shownText, pszCaption, type, helpId, extCode, 0, promptKey);
    } else {
        CDefaultAppMessageBox standard;
        answer = standard.AppMessageBox(shownText, pszCaption, type, helpId, extCode, 0, promptKey);
    }
    // Only unrecoverable errors use the plain stop box: nothing may run on.
    if (type == MB_ICONSTOP) {
        fflush(nullptr);
        _exit(1);
    }
    return answer;
}

int ReportErrorInMessageBox(LPCTSTR text, UINT type)
{
    // A report never ends the program: the stop box alone would.
    if ((type & MB_ICONMASK) == 0 || type == MB_ICONSTOP)
        type = (type & ~static_cast<UINT>(MB_ICONMASK)) | MB_ICONEXCLAMATION;
    return CallAppMessageBox(text, nullptr, type, 0, 0, nullptr);
}

int CDefaultAppMessageBox::AppMessageBox(const char* text, const char* caption, UINT type, UINT helpId, int extCode,
                                         int reserved, const char* promptKey)
{
    UNUSED(helpId);
    UNUSED(reserved);
    if (promptKey == nullptr || *promptKey == '\0' || IsMessageTypeEnabled(promptKey, nullptr))
        DestroyMsgBoxToolWindows();
    UINT set = type & MB_TYPEMASK;
    if ((type & MB_ICONMASK) == 0 && (set == 0 || set == 1 || set == 3 || set == 4))
        type |= MB_ICONEXCLAMATION;
    CString title(caption != nullptr ? caption : "");
    if (title.IsEmpty())
        title = GetMessageBoxAppName();
    // The window the user works in owns the box and takes no input while it is shown:
    // the main window, or the dialog open over it (which gets its focus back after).
    CWnd* owner = AfxGetMainWnd();
    if (owner != nullptr && !::IsWindow(owner->GetSafeHwnd()))
        owner = nullptr;
    if (owner != nullptr)
        owner = owner->GetLastActivePopup();
    BOOL ownerEnabled = owner != nullptr && owner->IsWindowEnabled();
    if (ownerEnabled)
        owner->EnableWindow(FALSE);
    int answer = ShowMyMessageBox(owner, text, title, type, extCode, promptKey);
    if (ownerEnabled && ::IsWindow(owner->GetSafeHwnd()))
        owner->EnableWindow(TRUE);
    return answer;
}

int ShowMyMessageBox(CWnd* parent, const char* text, const char* caption, UINT type, int extCode, const char* promptKey)
{
    int showAgain = -1;
    UINT defaultAnswer = 0;
    if (promptKey == nullptr || *promptKey == '\0')
        return RunMessageBoxDialog(parent, text, caption, type, extCode, &showAgain, &defaultAnswer);
    CMyMsgType msgType(promptKey, nullptr, type, extCode);
    BOOL shown = TRUE;
    UINT assumed = 0;
    GetMessageTypeAnswer(GetMessageTypeStates(), msgType, &shown, &assumed);
    if (!shown)
        return static_cast<int>(assumed);
    if (parent != nullptr && !::IsWindow(parent->GetSafeHwnd()))
        parent = nullptr;
    showAgain = 1;
    int answer = RunMessageBoxDialog(parent, text, caption, type, extCode, &showAgain, &defaultAnswer);
    // The answer recorded is the box's default, which the user can change
    // in the prompt manager.
    if (answer != IDCANCEL && showAgain == 0)
        SetMessageTypeState(GetMessageTypeStates(), msgType, FALSE, defaultAnswer);
    return answer;
}
