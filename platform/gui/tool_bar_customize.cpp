/*
 * Builds the customise dialog in memory, runs it modally and applies the user's changes straight
 * to the toolbar through its messages, so closing the dialog has nothing left to commit or undo.
 * The dialog keeps no copy of the bar: after a change Refill asks the owner again what it offers,
 * reads the bar back and rebuilds both lists. Line i of the current list stands for button i of
 * the bar, and the item data of an available line is an index into m_offered or the separator
 * mark.
 */
#include "platform/gui/tool_bar_customize.h"

#include "platform/gui/control_bar.h"
#include "platform/gui/dialog.h"
#include "platform/gui/dialog_template.h"
#include "platform/gui/list_box.h"

#include <algorithm>
#include <vector>

namespace {

// One answer of the owner to TBN_GETBUTTONINFO. The text is held as a string of its own because
// the buffer the owner writes to lasts for only one pass of the loop in AskOffered.
struct OfferedButton {
    TBBUTTON button;
    CString text;
};

// Item data of the separator that the available list always offers.
const DWORD_PTR kSeparatorItem = static_cast<DWORD_PTR>(-1);

class CToolBarCustomizeDlg : public CDialog {
public:
    explicit CToolBarCustomizeDlg(HWND hBar) : m_hBar(hBar) {}

    BOOL OnInitDialog() override
    {
        CDialog::OnInitDialog();
        Refill(0);
        return TRUE;
    }

    // Notifies the toolbar's owner as the toolbar itself.
    static LRESULT Notify(HWND hBar, UINT code, int item, TBBUTTON* button = nullptr, LPTSTR text = nullptr,
                          int cchText = 0)
    {
        HWND hOwner = ::GetParent(hBar);
        // Without an owner the result is 0, which callers read as FALSE: AskOffered finds no
        // buttons, and Add and Remove change nothing.
        if (hOwner == nullptr)
            return 0;
        NMTOOLBAR nm{};
        nm.hdr.hwndFrom = hBar;
        nm.hdr.idFrom = static_cast<UINT_PTR>(::GetDlgCtrlID(hBar));
        nm.hdr.code = code;
        nm.iItem = item;
        if (button != nullptr)
            nm.tbButton = *button;
        nm.pszText = text;
        nm.cchText = cchText;
        LRESULT r = ::SendMessage(hOwner, WM_NOTIFY, nm.hdr.idFrom, reinterpret_cast<LPARAM>(&nm.hdr));
        // The owner answers by writing into the structure, so its button is copied back;
        // AskOffered gets its data this way, and Add inserts the button as the owner left it.
        if (button != nullptr)
            *button = nm.tbButton;
        return r;
    }

protected:
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override
    {
        // The toolbar can be destroyed while the dialog is open. The commands that need it are
        // then passed to the base class, which also handles Close.
        if (HIWORD(wParam) == BN_CLICKED && ::IsWindow(m_hBar)) {
            switch (LOWORD(wParam)) {
                case IDC_TBCUSTOM_ADD: Add(); return TRUE;
                case IDC_TBCUSTOM_REMOVE: Remove(); return TRUE;
                case IDC_TBCUSTOM_UP: Move(-1); return TRUE;
                case IDC_TBCUSTOM_DOWN: Move(1); return TRUE;
                case IDC_TBCUSTOM_RESET:
                    Notify(m_hBar, TBN_RESET, -1);
                    // The owner does the resetting in its handler for TBN_RESET; the lists then
                    // show whatever bar it left.
                    Refill(0);
                    return TRUE;
                case IDC_TBCUSTOM_HELP: Notify(m_hBar, TBN_CUSTHELP, -1); return TRUE;
                default: break;
            }
        }
        return CDialog::OnCommand(wParam, lParam);
    }

private:
    CListBox* List(int id) { return static_cast<CListBox*>(GetDlgItem(id)); }
    int Count() const { return static_cast<int>(::SendMessage(m_hBar, TB_BUTTONCOUNT, 0, 0)); }
    TBBUTTON ButtonAt(int index) const
    {
        TBBUTTON b{};
        ::SendMessage(m_hBar, TB_GETBUTTON, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&b));
        return b;
    }

    // Every button the owner offers, in its order (separators left out: the
    // dialog offers its own).
    void AskOffered()
    {
        m_offered.clear();
        // The limit ends the loop even if the owner never answers FALSE.
        for (int i = 0; i < 1024; ++i) {
            char text[256] = {};
            TBBUTTON b{};
            if (!Notify(m_hBar, TBN_GETBUTTONINFO, i, &b, text, static_cast<int>(sizeof text)))
                break;
            // An owner that fills the whole buffer may leave no terminator, so the last character
            // is forced to zero.
            text[sizeof text - 1] = '\0';
            // A button its owner gives no name is named by its command, never a blank line.
            CString name = text;
            if (name.IsEmpty())
                name.Format("Command %d", b.idCommand);
            if (!(b.fsStyle & TBSTYLE_SEP))
                m_offered.push_back(OfferedButton{b, name});
        }
    }

    CString TextOf(const TBBUTTON& b) const
    {
        if (b.fsStyle & TBSTYLE_SEP)
            return "Separator";
        for (const OfferedButton& o : m_offered)
            if (o.button.idCommand == b.idCommand)
                return o.text;
        CString t;
        t.Format("Command %d", b.idCommand);
        return t;
    }

    // Both lists from the toolbar as it is now: a line for each of its buttons and
    // separators, and a line for each button it has not.
    void Refill(int currentSelection)
    {
        AskOffered();
        CListBox* pCurrent = List(IDC_TBCUSTOM_CURRENT);
        CListBox* pAvailable = List(IDC_TBCUSTOM_AVAILABLE);
        if (pCurrent == nullptr || pAvailable == nullptr)
            return;
        pCurrent->ResetContent();
        int n = Count();
        for (int i = 0; i < n; ++i)
            pCurrent->AddString(TextOf(ButtonAt(i)));
        if (n > 0)
            pCurrent->SetCurSel(std::min(std::max(currentSelection, 0), n - 1));
        pAvailable->ResetContent();
        pAvailable->SetItemData(pAvailable->AddString("Separator"), kSeparatorItem);
        for (size_t k = 0; k < m_offered.size(); ++k) {
            // A button already on the bar is not offered again. A hidden one counts as being on
            // the bar too, since the toolbar finds it by its command id.
            if (::SendMessage(m_hBar, TB_COMMANDTOINDEX, static_cast<WPARAM>(m_offered[k].button.idCommand), 0) >= 0)
                continue;
            // The line number differs from k once a button has been skipped, so k travels as item
            // data for Add to look up.
            pAvailable->SetItemData(pAvailable->AddString(m_offered[k].text), k);
        }
        pAvailable->SetCurSel(0);
    }

    // The chosen available button goes after the chosen current line (first on an
    // empty bar, last when no line is chosen); Move Up takes it further forward.
    void Add()
    {
        CListBox* pAvailable = List(IDC_TBCUSTOM_AVAILABLE);
        CListBox* pCurrent = List(IDC_TBCUSTOM_CURRENT);
        int a = pAvailable->GetCurSel();
        if (a == LB_ERR)
            return;
        DWORD_PTR data = pAvailable->GetItemData(a);
        TBBUTTON b{};
        if (data == kSeparatorItem) {
            b.fsStyle = TBSTYLE_SEP;
            b.iString = -1;
        } else if (data < m_offered.size()) {
            b = m_offered[data].button;
            // The toolbar ignores clicks on buttons without this state, so it is set whatever
            // state the owner gave.
            b.fsState |= TBSTATE_ENABLED;
        } else {
            return;
        }
        const int chosen = pCurrent->GetCurSel();
        const int at = chosen == LB_ERR || chosen >= Count() ? Count() : chosen + 1;
        if (!Notify(m_hBar, TBN_QUERYINSERT, at, &b))
            return;
        ::SendMessage(m_hBar, TB_INSERTBUTTON, static_cast<WPARAM>(at), reinterpret_cast<LPARAM>(&b));
        Notify(m_hBar, TBN_TOOLBARCHANGE, -1);
        // Selecting the new line makes a second Add land after the first, so buttons added in a
        // row keep their order.
        Refill(at);
    }

    void Remove()
    {
        int at = List(IDC_TBCUSTOM_CURRENT)->GetCurSel();
        if (at == LB_ERR || at >= Count())
            return;
        TBBUTTON b = ButtonAt(at);
        if (!Notify(m_hBar, TBN_QUERYDELETE, at, &b))
            return;
        ::SendMessage(m_hBar, TB_DELETEBUTTON, static_cast<WPARAM>(at), 0);
        Notify(m_hBar, TBN_TOOLBARCHANGE, -1);
        Refill(at);
    }

    void Move(int delta)
    {
        int at = List(IDC_TBCUSTOM_CURRENT)->GetCurSel();
        int to = at + delta;
        // The test for LB_ERR is needed besides the range of the target: LB_ERR is -1, so with a
        // delta of 1 the target would be 0 and look valid.
        if (at == LB_ERR || at >= Count() || to < 0 || to >= Count())
            return;
        // The button is copied before it is deleted, and the target index needs no correction for
        // the gap. Moving B down in A B C deletes index 1, leaving A C, and inserts at 2, giving A
        // C B.
        TBBUTTON b = ButtonAt(at);
        ::SendMessage(m_hBar, TB_DELETEBUTTON, static_cast<WPARAM>(at), 0);
        ::SendMessage(m_hBar, TB_INSERTBUTTON, static_cast<WPARAM>(to), reinterpret_cast<LPARAM>(&b));
        Notify(m_hBar, TBN_TOOLBARCHANGE, -1);
        Refill(to);
    }

    HWND m_hBar;
    std::vector<OfferedButton> m_offered;
};

DialogTemplateInfo CustomizeTemplate()
{
    DialogTemplateInfo info;
    info.style = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_SETFONT;
    info.cx = 300;
    info.cy = 140;
    info.caption = "Customize Toolbar";
    info.hasFont = true;
    info.pointSize = 8;
    info.faceName = "MS Shell Dlg";
    // LBS_SORT must stay out of this style: Add, Remove and Move use the line number of the
    // current list as the button's index on the bar.
    const DWORD list = LBS_NOTIFY | LBS_NOINTEGRALHEIGHT | WS_VSCROLL | WS_BORDER | WS_TABSTOP;
    info.items = {
        AfxMakeDialogItem("STATIC", SS_LEFT, 4, 5, 100, 8, 0xFFFF, "A&vailable toolbar buttons:"),
        AfxMakeDialogItem("LISTBOX", list | WS_GROUP, 4, 15, 100, 120, IDC_TBCUSTOM_AVAILABLE),
        AfxMakeDialogItem("BUTTON", BS_PUSHBUTTON | WS_TABSTOP | WS_GROUP, 109, 45, 42, 14, IDC_TBCUSTOM_ADD,
                          "&Add ->"),
        AfxMakeDialogItem("BUTTON", BS_PUSHBUTTON | WS_TABSTOP, 109, 63, 42, 14, IDC_TBCUSTOM_REMOVE, "<- &Remove"),
        AfxMakeDialogItem("STATIC", SS_LEFT | WS_GROUP, 156, 5, 90, 8, 0xFFFF, "&Current toolbar buttons:"),
        AfxMakeDialogItem("LISTBOX", list | WS_GROUP, 156, 15, 90, 120, IDC_TBCUSTOM_CURRENT),
        AfxMakeDialogItem("BUTTON", BS_DEFPUSHBUTTON | WS_TABSTOP | WS_GROUP, 251, 15, 45, 14, IDCANCEL, "&Close"),
        AfxMakeDialogItem("BUTTON", BS_PUSHBUTTON | WS_TABSTOP, 251, 33, 45, 14, IDC_TBCUSTOM_RESET, "R&eset"),
        AfxMakeDialogItem("BUTTON", BS_PUSHBUTTON | WS_TABSTOP, 251, 51, 45, 14, IDC_TBCUSTOM_HELP, "&Help"),
        AfxMakeDialogItem("BUTTON", BS_PUSHBUTTON | WS_TABSTOP, 251, 80, 45, 14, IDC_TBCUSTOM_UP, "Move &Up"),
        AfxMakeDialogItem("BUTTON", BS_PUSHBUTTON | WS_TABSTOP, 251, 98, 45, 14, IDC_TBCUSTOM_DOWN, "Move &Down"),
    };
    return info;
}

} // namespace

void AfxCustomizeToolBar(HWND hToolBar)
{
    if (!::IsWindow(hToolBar))
        return;
    CToolBarCustomizeDlg::Notify(hToolBar, TBN_BEGINADJUST, -1);
    // The dialog is given a pointer into this vector, so the vector has to live until DoModal
    // returns.
    std::vector<BYTE> bytes = AfxBuildDialogTemplate(CustomizeTemplate());
    CToolBarCustomizeDlg dlg(hToolBar);
    dlg.InitModalIndirect(reinterpret_cast<LPCDLGTEMPLATE>(bytes.data()),
                          CWnd::FromHandle(::GetAncestor(hToolBar, GA_ROOT)));
    dlg.DoModal();
    // Checked again because the toolbar may have been destroyed while the dialog ran.
    if (::IsWindow(hToolBar))
        CToolBarCustomizeDlg::Notify(hToolBar, TBN_ENDADJUST, -1);
}
