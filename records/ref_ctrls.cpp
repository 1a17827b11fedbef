/*
 * Runs a group of buttons that shows a link to one record and lets the user select, clear, view or
 * add it. Create stores the register, lists and options, the first DDX attaches the dialog's
 * windows, and Setup then measures them for the frame. Clicks arrive in HandleClick and typed
 * letters in OpenList, whose popup reports its choice to the select button. The choice, like a
 * cleared or newly added link, goes through SetRecord into m_nRecord. A shared list of living
 * groups lets a record's name be renewed wherever it is shown.
 */
#include "records/ref_ctrls.h"

#include "fields/ent_config.h"
#include "foundation/term_expansion.h"
#include "platform/gui/data_exchange.h"
#include "platform/gui/dc.h"
#include "record_ui/record_commands.h"
#include "record_ui/reg_index_popup_wnd.h"
#include "storage/reg.h"
#include "storage/reg_index.h"
#include "ui/command_images.h"
#include "ui/message_box.h"
#include "ui/my_tool_tip_ctrl.h"

#include <algorithm>
#include <vector>

namespace {

// One above 0xFFFFF, the highest number SetRecord accepts, so it cannot be mistaken for a linked
// record.
const DWORD kNoRecord = 0x100000;

// The link's buttons take the letters typed on them (to open the list there) and are
// no push buttons to the dialog: Enter on them presses the dialog's default button, so
// that a record just chosen is confirmed with it.
const UINT kRefButtonDlgCode = DLGC_BUTTON | DLGC_WANTCHARS;

// The groups alive, so that a renamed record shows its new name everywhere.
std::vector<CRefCtrls*>& LiveGroups()
{
    // A local static is built on first use, so even a group constructed during static
    // initialisation finds the list ready.
    static std::vector<CRefCtrls*> groups;
    return groups;
}

// Covers the unaccented letters only; other characters go on to the button's base class.
BOOL IsLetter(UINT nChar) { return (nChar >= 'A' && nChar <= 'Z') || (nChar >= 'a' && nChar <= 'z'); }

// The format must hold exactly one %s. The text is an argument, so a percent sign in it stays as
// it is.
CString Formatted(const char* pszFormat, const CString& text)
{
    CString result;
    result.Format(pszFormat, text.GetString());
    return result;
}

} // namespace

// ---------------------------------------------------------------- buttons

BEGIN_MESSAGE_MAP(CRefButton, CMyButton)
    ON_WM_CHAR()
    ON_WM_GETDLGCODE()
END_MESSAGE_MAP()

UINT CRefButton::OnGetDlgCode() { return kRefButtonDlgCode; }

// A letter typed here acts as if typed on the select button: focus moves there first, then the
// list opens with that letter.
void CRefButton::OnChar(UINT nChar, UINT nRepCnt, UINT nFlags)
{
    if (m_pCtrls != nullptr && IsLetter(nChar)) {
        m_pCtrls->m_selectButton.SetFocus();
        m_pCtrls->OpenList(nChar);
        return;
    }
    CMyButton::OnChar(nChar, nRepCnt, nFlags);
}

// Looks at the secondary list when there is one, else at the primary, so Create calls it after
// both are set. Without a picture number of zero or more the button shows the down glyph instead.
void CRefDetailsButton::ChoosePicture()
{
    const CRegIndex* pIndex = m_pSecondaryIndex != nullptr ? m_pSecondaryIndex : m_pPrimaryIndex;
    // The list's own picture pair (the fathers' and mothers' lists have one), else its
    // register's; the list's display code is no picture.
    int nNormal = -1, nDisabled = -1;
    if (pIndex != nullptr && pIndex->m_nDisplaySetting1 >= 0) {
        nNormal = pIndex->m_nDisplaySetting1;
        nDisabled = pIndex->m_nDisplaySetting2;
    } else if (pIndex != nullptr && pIndex->GetRegister() != nullptr) {
        nNormal = pIndex->GetRegister()->GetIndexPicture1();
        nDisabled = pIndex->GetRegister()->GetIndexPicture2();
    }
    if (nNormal < 0) {
        m_nGlyph = GLYPH_DOWN;
        return;
    }
    m_nGlyph = GLYPH_NONE;
    SetImage(IDB_COMMAND_IMAGES, RGB(255, 0, 255), COMMAND_IMAGE_WIDTH, COMMAND_IMAGE_HEIGHT, nNormal, nDisabled);
}

BEGIN_MESSAGE_MAP(CRefSelectButton, CEllipsisTextButton)
    ON_WM_CHAR()
    ON_WM_GETDLGCODE()
END_MESSAGE_MAP()

UINT CRefSelectButton::OnGetDlgCode() { return kRefButtonDlgCode; }

void CRefSelectButton::OnChar(UINT nChar, UINT nRepCnt, UINT nFlags)
{
    // A space opens the list with 0, just as a click does, so that it is not taken for a typed
    // letter.
    if (m_pCtrls != nullptr && (IsLetter(nChar) || nChar == ' ')) {
        m_pCtrls->OpenList(nChar == ' ' ? 0 : nChar);
        return;
    }
    CEllipsisTextButton::OnChar(nChar, nRepCnt, nFlags);
}

// lParam carries the chosen record number. The open flag is cleared first, since RefreshButtons
// keeps the select button disabled while it is set. SetRecord does not mark a user's change, so
// that is done here.
void CRefSelectButton::OnPopupValue(WPARAM, LPARAM lParam)
{
    m_bListOpen = FALSE;
    if (m_pCtrls == nullptr)
        return;
    m_pCtrls->SetRecord(static_cast<DWORD>(lParam));
    m_pCtrls->m_bChangedByUser = TRUE;
}

// Clears the flag when the popup closes too, or the select button would stay disabled.
void CRefSelectButton::OnPopupClosed(WPARAM, LPARAM) { m_bListOpen = FALSE; }

// ---------------------------------------------------------------- the group

CRefCtrls::CRefCtrls()
    : m_strEmptyText(REFCTRLS_EMPTY_TEXT), m_pTarget(nullptr), m_nRecord(kNoRecord), m_dwNewFlags(0), m_dwNewType(0),
      m_dwOptions(0), m_rcFrame(0, 0, 0, 0), m_bEnabled(TRUE), m_bChangedByUser(FALSE)
{
    // The buttons and the list of living groups keep this object's address, so a group has to stay
    // where it was constructed.
    for (CRefButtonMixin* pButton :
         std::initializer_list<CRefButtonMixin*>{&m_selectButton, &m_clearButton, &m_detailsButton, &m_newButton})
        pButton->m_pCtrls = this;
    LiveGroups().push_back(this);
}

// Without this, RefreshAllShowing would follow a pointer to a destroyed group.
CRefCtrls::~CRefCtrls() { std::erase(LiveGroups(), this); }

// Creates no window; it stores what the later calls use. It belongs before the first DDX, which
// reads the options to decide which windows to attach and the lists to word the tooltips.
void CRefCtrls::Create(CWnd*, int, CReg* pTarget, DWORD dwOptions, DWORD dwNewType, DWORD dwNewFlags,
                       LPCTSTR pszEmptyText, LPCTSTR pszPrimaryIndex, LPCTSTR pszSecondaryIndex)
{
    m_dwOptions = dwOptions;
    if (m_selectButton.GetSafeHwnd() != nullptr)
        m_selectButton.Invalidate();
    for (CMyButton* pButton :
         std::initializer_list<CMyButton*>{&m_selectButton, &m_clearButton, &m_detailsButton, &m_newButton})
        pButton->m_pClickHandler = this;
    m_strEmptyText = pszEmptyText != nullptr && *pszEmptyText != '\0' ? pszEmptyText : REFCTRLS_EMPTY_TEXT;
    m_pTarget = pTarget;
    // Without a register or a primary name both lists keep their earlier values, and a secondary
    // name is ignored.
    if (pTarget != nullptr && pszPrimaryIndex != nullptr) {
        m_selectButton.m_pPrimaryIndex = m_detailsButton.m_pPrimaryIndex = pTarget->FindIndexByName(pszPrimaryIndex);
        if (pszSecondaryIndex != nullptr && *pszSecondaryIndex != '\0')
            m_selectButton.m_pSecondaryIndex = m_detailsButton.m_pSecondaryIndex =
                pTarget->FindIndexByName(pszSecondaryIndex);
        m_detailsButton.ChoosePicture();
    }
    m_dwNewFlags = dwNewFlags;
    m_dwNewType = dwNewType;
    m_detailsButton.m_dwOption = dwOptions & REFCTRLS_DETAILS_FLAG;
    m_newButton.m_dwOption = dwOptions & REFCTRLS_NEW_HINT;
}

// Tries the buttons from the far right end inwards and returns the first that has a window, so the
// result marks the right edge of the group.
CWnd* CRefCtrls::GetLastButton()
{
    for (CWnd* pButton : std::initializer_list<CWnd*>{&m_newButton, &m_detailsButton, &m_clearButton})
        if (pButton->GetSafeHwnd() != nullptr)
            return pButton;
    return &m_selectButton;
}

// Takes nothing from its arguments: the frame comes from the windows as they stand, so nothing
// happens until DDX has attached them.
void CRefCtrls::Setup(CWnd*, int, CReg*, DWORD, DWORD, DWORD, LPCTSTR, LPCTSTR, LPCTSTR)
{
    CWnd* pParent = m_selectButton.GetSafeHwnd() != nullptr ? m_selectButton.GetParent() : nullptr;
    if (pParent == nullptr)
        return;
    CRect rcSelect, rcLast;
    m_selectButton.GetWindowRect(&rcSelect);
    GetLastButton()->GetWindowRect(&rcLast);
    // GetWindowRect gives screen coordinates, while the frame is kept in the parent's client
    // coordinates.
    pParent->ScreenToClient(&rcSelect);
    pParent->ScreenToClient(&rcLast);
    m_rcFrame.UnionRect(&rcSelect, &rcLast);
    // Leaves a margin of two units around the buttons: a span from 10 to 110 becomes 8 to 112.
    m_rcFrame.InflateRect(2, 2);
}

// The first call attaches the windows and sets the tooltips; later calls only carry the record
// number. Saving can hand out kNoRecord for an empty link, so callers must expect it.
void CRefCtrls::DDX(CDataExchange* pDX, int nId, DWORD& nRecord, LPCTSTR pszRole, CMyToolTipCtrl* pToolTip)
{
    if (m_selectButton.GetSafeHwnd() == nullptr) {
        CWnd* pDialog = pDX->m_pDlgWnd;
        HWND hSelect = ::GetDlgItem(pDialog->GetSafeHwnd(), nId);
        m_selectButton.SubclassWindow(hSelect);
        // Only the select button is found by its id. The others are the windows that follow it, so
        // the dialog must have clear, details and new directly behind it in that order, or other
        // controls would be subclassed.
        HWND hNext = hSelect != nullptr ? ::GetWindow(hSelect, GW_HWNDNEXT) : nullptr;
        std::vector<CWnd*> buttons{&m_clearButton};
        // A button dropped by an option must be missing from the dialog as well: with
        // REFCTRLS_NO_DETAILS the second window after select becomes the new button.
        if (!(m_dwOptions & REFCTRLS_NO_DETAILS))
            buttons.push_back(&m_detailsButton);
        if (!(m_dwOptions & REFCTRLS_NO_NEW))
            buttons.push_back(&m_newButton);
        for (CWnd* pButton : buttons) {
            if (hNext == nullptr)
                break;
            pButton->SubclassWindow(hNext);
            hNext = ::GetWindow(hNext, GW_HWNDNEXT);
        }
        const CString role = pszRole != nullptr ? pszRole : "";
        if (pToolTip != nullptr && pToolTip->GetSafeHwnd() != nullptr && !role.IsEmpty()) {
            CString select = m_strSelectHelp;
            if (!select.IsEmpty())
                select += "\r\n\r\n";
            select += Formatted("Click here to select the %s from a list of existing records.", role);
            const CRegIndex* pPrimary = m_selectButton.m_pPrimaryIndex;
            const CRegIndex* pSecondary = m_selectButton.m_pSecondaryIndex;
            // The SHIFT hint names both lists, so it needs both of them with a title.
            if (pPrimary != nullptr && pSecondary != nullptr && !pPrimary->GetTitle().IsEmpty() &&
                !pSecondary->GetTitle().IsEmpty()) {
                CString shift;
                shift.Format(" If you simply get a beep at this point and no list is displayed, it means that there "
                             "are no known %s in the database.\r\n\r\nAlternatively, if you press SHIFT+Click then "
                             "you can select from the list of all %s (i.e. not just those that are known to be %s).",
                             pSecondary->GetShownTitle().GetString(), pPrimary->GetShownTitle().GetString(),
                             pSecondary->GetShownTitle().GetString());
                select += shift;
            }
            select += "\r\n\r\nTo clear the selection, click the 'X' at the right hand side.";
            if (!(m_dwOptions & REFCTRLS_NO_DETAILS))
                select += Formatted(" To view/modify the details of the selected %s, click the small icon to the "
                                    "right (next to the X).",
                                    role);
            if (!(m_dwOptions & REFCTRLS_NO_NEW))
                select += Formatted(" Or, to add a completely new %s, click the asterisk(*).", role);
            pToolTip->SetToolText(&m_selectButton, ExpandTermsText(select));
            pToolTip->SetToolText(&m_clearButton, Formatted("Click here to clear the %s.", role));
            const CString tail = m_strButtonsHelp.IsEmpty() ? CString() : "\r\n\r\n" + m_strButtonsHelp;
            if (m_detailsButton.GetSafeHwnd() != nullptr)
                pToolTip->SetToolText(&m_detailsButton,
                                      Formatted("Click here to view/modify the details of the selected %s.", role) +
                                          tail);
            if (m_newButton.GetSafeHwnd() != nullptr)
                pToolTip->SetToolText(&m_newButton, Formatted("Click here to add a completely new %s.", role) + tail);
        }
    }
    if (pDX->m_bSaveAndValidate)
        nRecord = m_nRecord;
    else
        SetRecord(nRecord);
}

// Turns a number out of range, or one not allocated in the register, into kNoRecord before storing
// it. Without a window only the number is kept. m_bChangedByUser is left alone, so that loading a
// dialog does not count as a user's change.
void CRefCtrls::SetRecord(DWORD nRecord)
{
    if (nRecord > 0xFFFFF || m_pTarget == nullptr || !m_pTarget->IsAllocated(nRecord))
        nRecord = kNoRecord;
    m_nRecord = nRecord;
    if (m_selectButton.GetSafeHwnd() != nullptr) {
        m_selectButton.SetTextColour(::GetSysColor(COLOR_BTNTEXT), FALSE);
        m_selectButton.SetWindowText(nRecord == kNoRecord ? m_strEmptyText : m_pTarget->GetRecordName(nRecord));
        m_selectButton.Invalidate();
    }
}

// A linked record's name stays on the button; the new text then appears when SetRecord next
// empties the link.
void CRefCtrls::SetEmptyText(const CString& text)
{
    m_strEmptyText = text;
    if (m_nRecord == kNoRecord && m_selectButton.GetSafeHwnd() != nullptr) {
        m_selectButton.SetWindowText(text);
        m_selectButton.Invalidate();
    }
}

// Tells whether the list has a record that is not excluded. With 5 entries and 3 exclusions one
// must be left, so no scan is needed; with 3 entries and 5 exclusions each is checked. The
// shortcut relies on a record standing only once in the index.
BOOL CRefCtrls::HasChoice(const CRegIndex* pIndex) const
{
    if (pIndex == nullptr)
        return FALSE;
    if (static_cast<size_t>(pIndex->GetCount()) > m_excluded.size())
        return TRUE;
    for (int i = 0; i < pIndex->GetCount(); ++i)
        if (!m_excluded.contains(pIndex->GetEntNo(i)))
            return TRUE;
    return FALSE;
}

// The select button follows the primary list only. The secondary list may still have nothing to
// offer, which OpenList answers with a warning.
void CRefCtrls::RefreshButtons()
{
    if (m_selectButton.GetSafeHwnd() != nullptr)
        m_selectButton.EnableWindow(m_bEnabled && !m_selectButton.m_bListOpen &&
                                    HasChoice(m_selectButton.m_pPrimaryIndex));
    const BOOL bLinked = m_bEnabled && m_nRecord != kNoRecord;
    if (m_clearButton.GetSafeHwnd() != nullptr)
        m_clearButton.EnableWindow(bLinked);
    if (m_detailsButton.GetSafeHwnd() != nullptr)
        m_detailsButton.EnableWindow(bLinked);
    if (m_newButton.GetSafeHwnd() != nullptr)
        m_newButton.EnableWindow(m_bEnabled);
}

// GetKeyState is negative while the key is down, so this takes the secondary list unless SHIFT is
// held. Without a secondary list the primary is used either way.
CRegIndex* CRefCtrls::ChooseListIndex() const
{
    if (m_selectButton.m_pSecondaryIndex != nullptr && ::GetKeyState(VK_SHIFT) >= 0)
        return m_selectButton.m_pSecondaryIndex;
    return m_selectButton.m_pPrimaryIndex;
}

void CRefCtrls::OpenList(UINT nChar)
{
    CRegIndex* pIndex = ChooseListIndex();
    if (pIndex == nullptr)
        return;
    // The warning tells an empty list from one whose records are all excluded, and for the
    // secondary list it also points to the primary one behind SHIFT.
    if (!HasChoice(pIndex)) {
        const BOOL bSecondary = pIndex == m_selectButton.m_pSecondaryIndex;
        const BOOL bEmpty = pIndex->GetCount() == 0;
        CString message;
        if (!bSecondary) {
            message = Formatted(bEmpty ? "There are no %s currently set up."
                                       : "There are no %s that may be validly used in this situation.",
                                pIndex->GetShownTitle());
        } else {
            const CString primary =
                m_selectButton.m_pPrimaryIndex != nullptr ? m_selectButton.m_pPrimaryIndex->GetShownTitle() : CString();
            message.Format(bEmpty ? "There are no %s currently set up.\n\nTo select an entry from the list of all %s, "
                                    "click here again but this time with the SHIFT key held down."
                                  : "There are no %s that may be validly used in this situation.\n\nIf instead you "
                                    "want to select an entry from the list of all %s, click here again but this time "
                                    "with the SHIFT key held down.",
                           pIndex->GetShownTitle().GetString(), primary.GetString());
        }
        if (m_dwOptions & REFCTRLS_NEW_HINT) {
            CString type = m_pTarget->GetConfig()->m_strEntityName;
            type.MakeLower();
            message += Formatted("\n\nTo add a new %s you could click the * button (on the right).", type);
        }
        ShowWarning(nullptr, 0, "%s", message.GetString());
        return;
    }
    CRect rcSelect, rcLast;
    m_selectButton.GetWindowRect(&rcSelect);
    GetLastButton()->GetWindowRect(&rcLast);
    const std::vector<DWORD> excluded(m_excluded.begin(), m_excluded.end());
    // The popup is deleted here only if it cannot be created. After that no pointer to it is kept,
    // and the select button hears from it through OnPopupValue and OnPopupClosed.
    auto* pPopup = new CRegIndexPopupWnd(&m_selectButton);
    // A link narrower than its names (an ancestor box) would cut every one of them: the
    // list widens itself until its rows show whole.
    pPopup->m_bAutoWidth = TRUE;
    pPopup->SetIndex(pIndex, m_nRecord, &excluded);
    // The list is as wide as the whole group: with select starting at 100 and the last button
    // ending at 360, the width passed is 260.
    if (!pPopup->CreatePopup(rcSelect, rcLast.right - rcSelect.left, ::GetSystemMetrics(SM_CYSCREEN) / 2, nChar,
                             (m_dwOptions & REFCTRLS_LIST_FIRST_COLUMN) != 0)) {
        delete pPopup;
        return;
    }
    // Set only on success, since after a failure there is no popup whose message would clear it.
    m_selectButton.m_bListOpen = TRUE;
}

// Focus moves to the select button because RefreshButtons disables the clear button once the link
// is empty, and a disabled button with the focus would leave the keyboard without a target.
void CRefCtrls::Clear()
{
    SetRecord(kNoRecord);
    m_bChangedByUser = TRUE;
    if (m_selectButton.GetSafeHwnd() != nullptr)
        m_selectButton.SetFocus();
}

void CRefCtrls::ShowDetails()
{
    if (m_nRecord == kNoRecord || m_pTarget == nullptr) {
        ::MessageBeep(MB_OK);
        return;
    }
    const CString subtitle = GetDetailsCaption();
    // On TRUE each living group that shows this record fetches its name again, this one included.
    // The link itself is the same, so m_bChangedByUser is not set.
    if (ShowLinkedRecordDetails(*m_pTarget, m_nRecord, m_dwNewFlags,
                                subtitle.IsEmpty() ? nullptr : subtitle.GetString()))
        RefreshAllShowing(m_pTarget, m_nRecord);
}

void CRefCtrls::AddNewLinked()
{
    if (m_pTarget == nullptr)
        return;
    const CString subtitle = GetNewCaption();
    DWORD nNew = kNoRecord;
    // When no record is added, the old link and m_bChangedByUser stay as they were.
    if (!AddLinkedRecord(*m_pTarget, m_dwNewType, m_dwNewFlags, subtitle.IsEmpty() ? nullptr : subtitle.GetString(),
                         nNew))
        return;
    SetRecord(nNew);
    m_bChangedByUser = TRUE;
}

// Tells the buttons apart by address. FALSE means that the click came from none of this group's
// buttons.
BOOL CRefCtrls::HandleClick(CMyButton* pButton)
{
    if (pButton == &m_selectButton)
        OpenList(0);
    else if (pButton == &m_clearButton)
        Clear();
    else if (pButton == &m_detailsButton)
        ShowDetails();
    else if (pButton == &m_newButton)
        AddNewLinked();
    else
        return FALSE;
    return TRUE;
}

// Draws the frame, then a curve to each connected group. The two connection arrays run in
// parallel, and a connected group must be alive with its own frame measured by Setup, since its
// rectangle is read here.
void CRefCtrls::PaintFrame(CDC* pDC)
{
    if (m_rcFrame.IsRectEmpty())
        return;
    pDC->Draw3dRect(&m_rcFrame, ::GetSysColor(20), ::GetSysColor(16));
    CPen pen(PS_SOLID, 1, ::GetSysColor(16));
    CPen* pOldPen = pDC->SelectObject(&pen);
    for (INT_PTR i = 0; i < m_connectedGroups.GetSize(); ++i) {
        const CRect& rcOther = static_cast<CRefCtrls*>(m_connectedGroups[i])->m_rcFrame;
        const int x1 = rcOther.left, y1 = rcOther.top + rcOther.Height() / 2;
        int x0, y0;
        // Kind 0 starts at the middle of this frame's right edge. Other kinds start halfway
        // between the two left edges, so 100 and 200 give 150, on the bottom edge unless the other
        // frame lies wholly above this one.
        if (m_connectionKinds[i] == 0) {
            x0 = m_rcFrame.right;
            y0 = m_rcFrame.top + m_rcFrame.Height() / 2;
        } else {
            x0 = m_rcFrame.left + (x1 - m_rcFrame.left) / 2;
            y0 = rcOther.bottom >= m_rcFrame.top ? m_rcFrame.bottom : m_rcFrame.top;
        }
        // The control points make the curve leave vertically and arrive horizontally: from (100,
        // 50) to (200, 150) they are (100, 100) and (150, 150).
        const POINT points[4] = {{x0, y0}, {x0, y0 + (y1 - y0) / 2}, {x0 + (x1 - x0) / 2, y1}, {x1, y1}};
        pDC->PolyBezier(points, 4);
    }
    // The old pen must be back before the local one is destroyed, because GDI does not delete a
    // pen that is still selected.
    pDC->SelectObject(pOldPen);
}

// Setting the same number again makes SetRecord fetch the current name; if the record is no longer
// allocated, the group turns empty.
void CRefCtrls::RefreshAllShowing(CReg* pTarget, DWORD nRecord)
{
    for (CRefCtrls* pGroup : LiveGroups())
        if (pGroup->m_selectButton.GetSafeHwnd() != nullptr && pGroup->m_pTarget == pTarget &&
            pGroup->m_nRecord == nRecord)
            pGroup->SetRecord(nRecord);
}

// ---------------------------------------------------------------- animals

CAnimalRefCtrls::CAnimalRefCtrls() : m_bLayout(FALSE), m_rcLayout(0, 0, 0, 0), m_bButtonsBelow(FALSE), m_szButton(0, 0)
{}

void CAnimalRefCtrls::Create(CWnd* pDialog, int nId, CReg* pTarget, DWORD dwOptions, DWORD dwNewType, DWORD dwNewFlags,
                             LPCTSTR pszEmptyText, LPCTSTR pszPrimaryIndex, LPCTSTR pszSecondaryIndex)
{
    // Only a missing or empty name is replaced, and REFCTRLS_MALES wins if both flags are set. The
    // base class looks up no list without a primary name.
    if (pszPrimaryIndex == nullptr || *pszPrimaryIndex == '\0')
        pszPrimaryIndex = (dwOptions & REFCTRLS_MALES)     ? "d-a-male-byname"
                          : (dwOptions & REFCTRLS_FEMALES) ? "d-a-female-byname"
                                                           : "d-uniq";
    CRefCtrls::Create(pDialog, nId, pTarget, dwOptions, dwNewType, dwNewFlags, pszEmptyText, pszPrimaryIndex,
                      pszSecondaryIndex);
}

// With m_bLayout set, the buttons are placed in m_rcLayout before the base class measures them;
// the other way round the frame would enclose their old positions.
void CAnimalRefCtrls::Setup(CWnd* pDialog, int nId, CReg* pTarget, DWORD dwOptions, DWORD dwNewType, DWORD dwNewFlags,
                            LPCTSTR pszEmptyText, LPCTSTR pszPrimaryIndex, LPCTSTR pszSecondaryIndex)
{
    if (m_bLayout) {
        std::vector<CWnd*> buttons;
        for (CWnd* pButton : std::initializer_list<CWnd*>{&m_newButton, &m_detailsButton, &m_clearButton})
            if (pButton->GetSafeHwnd() != nullptr)
                buttons.push_back(pButton);
        int cx = m_szButton.cx, cy = m_szButton.cy;
        // If either dimension is not set, both come from the first button that has a window.
        if (!buttons.empty() && (cx <= 0 || cy <= 0)) {
            CRect rcFirst;
            buttons.front()->GetWindowRect(&rcFirst);
            cx = rcFirst.Width();
            cy = rcFirst.Height();
        }
        // Fills from the right: with a right edge of 300 and three buttons 20 wide, new starts at
        // 280, details at 260 and clear at 240.
        int x = m_rcLayout.right;
        for (CWnd* pButton : buttons) {
            x -= cx;
            pButton->MoveWindow(x, m_rcLayout.bottom - cy, cx, cy);
        }
        if (m_selectButton.GetSafeHwnd() != nullptr) {
            CRect rcSelect = m_rcLayout;
            // With the buttons below, select keeps the full width and gives up one button height.
            // Otherwise it ends where the leftmost button starts, or at the right edge if there
            // are none.
            if (m_bButtonsBelow)
                rcSelect.bottom -= cy;
            else
                rcSelect.right = x;
            m_selectButton.MoveWindow(&rcSelect);
        }
    }
    CRefCtrls::Setup(pDialog, nId, pTarget, dwOptions, dwNewType, dwNewFlags, pszEmptyText, pszPrimaryIndex,
                     pszSecondaryIndex);
}
