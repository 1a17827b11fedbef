// The primitive message box: a modal dialog built in memory with the text,
// an icon place and the buttons of the box type.
#include "platform/gui/cursor_wait.h"
#include "platform/gui/dialog.h"
#include "platform/gui/gdi_api.h"
#include "platform/gui/message_text.h"
#include "platform/gui/modal_answers.h"
#include "platform/gui/win_app.h"
#include "platform/gui/window_table_qt.h"

#include <QLabel>

namespace {

// One push button of a box. The id serves both as the control's id in the dialog and as the value
// the box answers with; the "&" in a text marks its access key.
struct ButtonDef {
    UINT id;
    const char* text;
};

// The order counts: it is the order from left to right, and the default-button bits of the type
// index into it. A type not listed gets the single OK button.
std::vector<ButtonDef> ButtonsOf(UINT type)
{
    switch (type & MB_TYPEMASK) {
        case MB_OKCANCEL: return {{IDOK, "OK"}, {IDCANCEL, "Cancel"}};
        case MB_ABORTRETRYIGNORE: return {{IDABORT, "&Abort"}, {IDRETRY, "&Retry"}, {IDIGNORE, "&Ignore"}};
        case MB_YESNOCANCEL: return {{IDYES, "&Yes"}, {IDNO, "&No"}, {IDCANCEL, "Cancel"}};
        case MB_YESNO: return {{IDYES, "&Yes"}, {IDNO, "&No"}};
        case MB_RETRYCANCEL: return {{IDRETRY, "&Retry"}, {IDCANCEL, "Cancel"}};
        default: return {{IDOK, "OK"}};
    }
}

// The icon's control in the box, and the text's.
constexpr int kIconId = 20;
// FitTheText finds the label by this id, so it must stay clear of the button ids IDOK to IDNO and
// of kIconId.
constexpr int kTextId = 0xFFFF;

// The default covers the information icon. A type without icon bits would land there too, but then
// the box has no icon control and OnInitDialog does not ask.
LPCTSTR IconOf(UINT type)
{
    switch (type & MB_ICONMASK) {
        case MB_ICONHAND: return IDI_HAND;
        case MB_ICONQUESTION: return IDI_QUESTION;
        case MB_ICONEXCLAMATION: return IDI_EXCLAMATION;
        default: return IDI_ASTERISK;
    }
}

// Runs a box whose template MessageBox has built. Any of its buttons ends the dialog with its own
// id. The buttons are worked out again from m_type, so the template and m_type must come from the
// same type value.
class CMessageBoxDialog : public CDialog {
public:
    // To be set before DoModal, as OnInitDialog already reads it.
    UINT m_type = MB_OK;
    BOOL OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo) override
    {
        // IDOK to IDNO (1 to 7) spans the ids ButtonsOf can give. A non-null pHandlerInfo means
        // the caller just asks who would handle the command, so nothing may be closed then.
        if (nCode == CN_COMMAND && nID >= IDOK && nID <= IDNO && pHandlerInfo == nullptr) {
            // Cancel (Esc, close box) only ends boxes that have a way out.
            if (nID == IDCANCEL && !HasButton(IDCANCEL)) {
                // With OK alone, Esc answers IDOK. With Yes/No or Abort/Retry/Ignore it does
                // nothing and the box stays up.
                if (ButtonsOf(m_type).size() == 1)
                    EndDialog(static_cast<int>(ButtonsOf(m_type).front().id));
                // Claimed even when nothing was closed; passed on, the command would reach
                // CDialog's own Cancel handling, which ends the dialog.
                return TRUE;
            }
            EndDialog(static_cast<int>(nID));
            return TRUE;
        }
        return CDialog::OnCmdMsg(nID, nCode, pExtra, pHandlerInfo);
    }
    BOOL HasButton(UINT id) const
    {
        for (const ButtonDef& b : ButtonsOf(m_type))
            if (b.id == id)
                return TRUE;
        return FALSE;
    }
    BOOL OnInitDialog() override
    {
        CDialog::OnInitDialog();
        // The place kept for the icon shows the system's picture of the box's kind.
        if (HWND hIcon = ::GetDlgItem(m_hWnd, kIconId))
            ::SendMessage(hIcon, STM_SETICON, reinterpret_cast<WPARAM>(::LoadIcon(nullptr, IconOf(m_type))), 0);
        // Fitted before centring, because the box may become taller.
        FitTheText();
        CenterWindow();
        return TRUE;
    }
    // The text's height was guessed from its letters; the lines it wraps to in the font it
    // is shown in decide. The box grows to show the last line whole, the buttons moving
    // down with it.
    void FitTheText()
    {
        const HWND hText = ::GetDlgItem(m_hWnd, kTextId);
        // The wrapped height is known to the Qt label behind the handle. If there is no record or
        // the widget is no QLabel, the template's estimate stands.
        WindowRecord* rec = hText != nullptr ? AfxFindWindowRecord(hText) : nullptr;
        auto* label = rec != nullptr ? qobject_cast<QLabel*>(rec->outer.data()) : nullptr;
        if (label == nullptr)
            return;
        RECT text;
        ::GetWindowRect(hText, &text);
        const int nWidth = text.right - text.left;
        // The width is kept and the height asked for it: a label 30 pixels high that needs 43
        // gives a growth of 13. A label that is high enough is left alone, so the box does not
        // shrink.
        const int nGrow = label->heightForWidth(nWidth) - (text.bottom - text.top);
        if (nGrow <= 0)
            return;
        ::SetWindowPos(hText, nullptr, 0, 0, nWidth, text.bottom - text.top + nGrow,
                       SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
        for (const ButtonDef& b : ButtonsOf(m_type))
            if (const HWND hButton = ::GetDlgItem(m_hWnd, static_cast<int>(b.id))) {
                RECT place;
                ::GetWindowRect(hButton, &place);
                // GetWindowRect answers in screen coordinates, while a child is placed in its
                // parent's client coordinates.
                POINT topLeft{place.left, place.top};
                ::ScreenToClient(m_hWnd, &topLeft);
                ::SetWindowPos(hButton, nullptr, topLeft.x, topLeft.y + nGrow, 0, 0,
                               SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
            }
        // The outer box grows by the same amount, which keeps the margin below the buttons.
        RECT box;
        ::GetWindowRect(m_hWnd, &box);
        ::SetWindowPos(m_hWnd, nullptr, 0, 0, box.right - box.left, box.bottom - box.top + nGrow,
                       SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    }
};

} // namespace

// Estimates the layout from character counts, builds a dialog template in memory, runs it modally
// and returns the id of the button chosen. A null text counts as empty and a null caption becomes
// "Error".
int MessageBox(HWND hWnd, LPCTSTR lpText, LPCTSTR lpCaption, UINT uType)
{
    // A word longer than the widest line (a long path) is broken over lines of its own.
    constexpr int kLongestLineChars = 48;
    // Broken before measuring, so that the added line breaks are counted below.
    CString text = BreakLongWords(lpText != nullptr ? lpText : "", kLongestLineChars);
    CString caption = lpCaption != nullptr ? lpCaption : "Error";
    std::vector<ButtonDef> buttons = ButtonsOf(uType);
    // Lay out in dialog units of an 8-point dialog font (about 4 x 8 pixels
    // a unit): text up to 240 units wide, buttons of 50 x 14 units.
    int lines = 1, longest = 0, cur = 0;
    for (int i = 0; i < text.GetLength(); ++i) {
        if (text[i] == '\n') {
            ++lines;
            longest = std::max(longest, cur);
            cur = 0;
        } else {
            ++cur;
        }
    }
    // The last line has no line break after it and is measured here.
    longest = std::max(longest, cur);
    // Four units a character, held between 60 and 240: 10 characters give 60, 30 give 120, 100
    // give 240.
    int textW = std::min(240, std::max(60, longest * 4));
    // Adds the extra lines of the longest line alone: 3 lines with a longest of 100 characters
    // give (400 + 239) / 240 = 2, plus 3 - 1, so 4. Other lines that wrap are left to FitTheText.
    int wrapped = std::max(lines, (longest * 4 + 239) / 240 + lines - 1);
    int textH = std::max(8, wrapped * 9);
    bool icon = (uType & MB_ICONMASK) != 0;
    // With an icon: 10 margin, 20 icon, 8 gap.
    int left = icon ? 38 : 10;
    // Buttons stand 56 units apart, 50 wide with a gap of 6, and the last has no gap: three take
    // 162.
    int buttonsW = static_cast<int>(buttons.size()) * 56 - 6;
    int width = std::max(left + textW + 10, buttonsW + 20);
    // Top margin, text or icon, gap, button row, bottom margin. One line beside an icon gives 10 +
    // 20 + 10 + 14 + 8 = 62.
    int height = 10 + std::max(textH, icon ? 20 : 0) + 10 + 14 + 8;

    DialogTemplateInfo info;
    info.style = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_SETFONT;
    info.cx = width;
    info.cy = height;
    info.caption = caption;
    info.hasFont = true;
    info.pointSize = 8;
    info.faceName = "MS Shell Dlg";
    if (icon) {
        DialogItemInfo ic;
        ic.className = "STATIC";
        ic.style = WS_CHILD | WS_VISIBLE | SS_ICON;
        ic.x = 10;
        ic.y = 10;
        ic.cx = 20;
        ic.cy = 20;
        ic.id = kIconId;
        info.items.push_back(ic);
    }
    DialogItemInfo st;
    st.className = "STATIC";
    // SS_NOPREFIX shows an "&" in the message as it is instead of underlining the next letter.
    st.style = WS_CHILD | WS_VISIBLE | SS_LEFT | SS_NOPREFIX;
    st.x = left;
    st.y = 10;
    st.cx = textW;
    st.cy = textH;
    st.id = kTextId;
    st.text = text;
    info.items.push_back(st);
    int x = (width - buttonsW) / 2;
    // The default-button bits hold an index from bit 8 on: MB_DEFBUTTON2 (0x100) gives 1, the
    // second button.
    UINT defIndex = (uType & MB_DEFMASK) >> 8;
    for (size_t i = 0; i < buttons.size(); ++i) {
        DialogItemInfo b;
        b.className = "BUTTON";
        b.style = WS_CHILD | WS_VISIBLE | WS_TABSTOP | (i == defIndex ? BS_DEFPUSHBUTTON : BS_PUSHBUTTON) |
                  (i == 0 ? WS_GROUP : 0);
        b.x = x + static_cast<int>(i) * 56;
        b.y = height - 8 - 14;
        b.cx = 50;
        b.cy = 14;
        b.id = buttons[i].id;
        b.text = buttons[i].text;
        info.items.push_back(b);
    }
    // The dialog is handed a pointer into this buffer, so the buffer has to live until DoModal
    // returns.
    std::vector<BYTE> bytes = AfxBuildDialogTemplate(info);
    CMessageBoxDialog dlg;
    dlg.m_type = uType;
    dlg.InitModalIndirect(reinterpret_cast<LPCDLGTEMPLATE>(bytes.data()), CWnd::FromHandle(hWnd));
    ::MessageBeep(uType & MB_ICONMASK);
    AfxDoWaitCursor(0);
    int r = static_cast<int>(dlg.DoModal());
    // A negative result means the dialog did not run. The caller then gets the sole button's id,
    // or IDCANCEL even where the box has no Cancel button.
    if (r < 0)
        r = buttons.size() == 1 ? static_cast<int>(buttons.front().id) : IDCANCEL;
    return r;
}

// Goes through the application object when there is one, so that its DoMessageBox decides how the
// message is shown. Without one the box has no owner and the help id is dropped.
int AfxMessageBox(LPCTSTR lpszText, UINT nType, UINT nIDHelp)
{
    CWinApp* app = AfxGetApp();
    if (app != nullptr)
        return app->DoMessageBox(lpszText, nType, nIDHelp);
    return ::MessageBox(nullptr, lpszText, "", nType);
}

// A help id of -1 stands for "same as the prompt", so the string's id then serves as the help
// context too.
int AfxMessageBox(UINT nIDPrompt, UINT nType, UINT nIDHelp)
{
    CString text;
    text.LoadString(nIDPrompt);
    return AfxMessageBox(text, nType, nIDHelp == static_cast<UINT>(-1) ? nIDPrompt : nIDHelp);
}
