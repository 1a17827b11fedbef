/*
 * Runs tabbed property sheets and wizards on top of the dialog template machinery. The sheet
 * measures the pages' templates, builds its own frame, buttons and tabs in memory, and creates a
 * page's window when that page is first activated. Page changes made by tab click, key, wizard
 * button or message ask the old page through OnKillActive before the new one gets OnSetActive, and
 * m_nActive holds the index of the page shown, or -1 before there is one. OK and Apply check the
 * active page first and then call OnApply on the pages that have a window. DoModal runs the sheet
 * in a modal loop with its owner disabled, while Create leaves it modeless and EndDialog then
 * destroys it.
 */
#include "platform/gui/property_sheet.h"

#include "platform/gui/modal_answers.h"
#include "platform/gui/win_app.h"
#include "platform/gui/window_table_qt.h"
#include "platform/gui/work_area.h"

#include <algorithm>

IMPLEMENT_DYNAMIC(CPropertyPage, CDialog)
IMPLEMENT_DYNAMIC(CPropertySheet, CWnd)

namespace {
const UINT kIdTab = 0x3020;
const UINT kIdWizardLine = 0x3026; // the etched line above a wizard's buttons

// Loads and parses a page's dialog template by its number. It answers false when the resource is
// missing or does not parse, and both BuildSheet and CreatePage then give up. The parser also gets
// the size of the resource along with its data.
bool PageTemplate(UINT nIDTemplate, DialogTemplateInfo& info)
{
    HRSRC r = ::FindResource(nullptr, MAKEINTRESOURCE(nIDTemplate), RT_DIALOG);
    if (r == nullptr)
        return false;
    return AfxParseDialogTemplate(::LockResource(::LoadResource(nullptr, r)), ::SizeofResource(nullptr, r), info) !=
           FALSE;
}
} // namespace

// ---------------------------------------------------------------- CPropertyPage
CPropertyPage::CPropertyPage(UINT nIDTemplate, LPCTSTR lpszCaption)
    : CDialog(nIDTemplate), m_psp{}, m_bFirstSetActive(TRUE), m_bModified(FALSE)
{
    m_psp.dwSize = sizeof m_psp;
    m_psp.pszTemplate = MAKEINTRESOURCE(nIDTemplate);
    // A page asks its sheet for a Help button when the program has help to give.
    if (HelpEnabled())
        m_psp.dwFlags |= PSP_HASHELP;
    // A caption given here overrides the template's: PSP_USETITLE makes GetTabText answer
    // m_strCaption. pszTitle points at the text held by m_strCaption, so whoever changes that
    // string must set the pointer again.
    if (lpszCaption != nullptr) {
        m_strCaption = AfxApplyResourceTextHook(lpszCaption);
        m_psp.dwFlags |= PSP_USETITLE;
        m_psp.pszTitle = m_strCaption;
    }
}

CPropertyPage::~CPropertyPage() = default;

// The sheet is found through the window parent, because CreatePage makes the page a child of the
// sheet. The answer is null when the parent is no CPropertySheet, so callers have to test it.
CPropertySheet* CPropertyPage::GetSheet() const
{
    CWnd* p = GetParent();
    return p != nullptr && p->IsKindOf(RUNTIME_CLASS(CPropertySheet)) ? static_cast<CPropertySheet*>(p) : nullptr;
}

// Without a caption of its own the page is labelled with its template's caption. The template name
// is read as a number here, so pages have to be built from a numeric template id; a template that
// cannot be read gives an empty label.
CString CPropertyPage::GetTabText() const
{
    if (m_psp.dwFlags & PSP_USETITLE)
        return m_strCaption;
    DialogTemplateInfo info;
    UINT id = static_cast<UINT>(reinterpret_cast<uintptr_t>(m_lpszTemplateName));
    return PageTemplate(id, info) ? AfxApplyResourceTextHook(info.caption) : CString();
}

void CPropertyPage::CancelToClose()
{
    if (CPropertySheet* pSheet = GetSheet())
        pSheet->SendMessage(PSM_CANCELTOCLOSE);
}

// The page keeps its own flag and also tells the sheet, whose PSM_CHANGED handler enables Apply.
// Without a sheet just the flag changes.
void CPropertyPage::SetModified(BOOL bChanged)
{
    m_bModified = bChanged;
    if (CPropertySheet* pSheet = GetSheet())
        pSheet->SendMessage(bChanged ? PSM_CHANGED : PSM_UNCHANGED, reinterpret_cast<WPARAM>(m_hWnd));
}

// Passes the question to the other pages in page order and stops at the first answer that is not
// 0. Pages not yet visited have no window and are skipped, so 0 can also mean that the page
// concerned was not there to ask.
LRESULT CPropertyPage::QuerySiblings(WPARAM wParam, LPARAM lParam)
{
    CPropertySheet* pSheet = GetSheet();
    if (pSheet == nullptr)
        return 0;
    for (int i = 0; i < pSheet->GetPageCount(); ++i) {
        CPropertyPage* p = pSheet->GetPage(i);
        if (p != this && p->m_hWnd != nullptr) {
            LRESULT r = p->SendMessage(0x046C /* PSM_QUERYSIBLINGS */, wParam, lParam);
            if (r != 0)
                return r;
        }
    }
    return 0;
}

// The first activation follows directly on CreatePage's WM_INITDIALOG, where a dialog loads its
// controls, so the members are copied to the controls again from the second activation on.
// Answering FALSE in an override makes the sheet stay on the old page.
BOOL CPropertyPage::OnSetActive()
{
    if (m_bFirstSetActive)
        m_bFirstSetActive = FALSE;
    else
        UpdateData(FALSE);
    return TRUE;
}

// Copies the controls to the members; a failed validation answers FALSE, which holds the user on
// this page for a page change as well as for OK and Apply.
BOOL CPropertyPage::OnKillActive() { return UpdateData(TRUE); }

// The sheet calls this for OK and Apply alike. An override that answers FALSE stops the sheet from
// closing, and OnOK clears the modified flag.
BOOL CPropertyPage::OnApply()
{
    OnOK();
    return TRUE;
}

void CPropertyPage::OnReset() { OnCancel(); }
BOOL CPropertyPage::OnQueryCancel() { return TRUE; }
// The wizard handlers share one convention, read by OnButtonBack and OnButtonNext: 0 moves to the
// neighbouring page, -1 stays, and another value is the template id of the page to go to.
LRESULT CPropertyPage::OnWizardBack() { return 0; }
LRESULT CPropertyPage::OnWizardNext() { return 0; }
BOOL CPropertyPage::OnWizardFinish() { return TRUE; }
void CPropertyPage::OnOK() { m_bModified = FALSE; }
void CPropertyPage::OnCancel() {}

BOOL CPropertyPage::PreTranslateMessage(MSG*)
{
    // Keys are the sheet's to handle (Enter, Esc, tab switching).
    return FALSE;
}

// ---------------------------------------------------------------- CPropertySheet
CPropertySheet::CPropertySheet() : m_psh{}, m_pParentWnd(nullptr), m_bModeless(FALSE), m_nActive(-1), m_nStartPage(0)
{
    m_psh.dwSize = sizeof m_psh;
}

CPropertySheet::CPropertySheet(UINT nIDCaption, CWnd* pParentWnd, UINT iSelectPage) : CPropertySheet()
{
    CString caption;
    caption.LoadString(nIDCaption);
    Construct(caption, pParentWnd, iSelectPage);
}

CPropertySheet::CPropertySheet(LPCTSTR pszCaption, CWnd* pParentWnd, UINT iSelectPage) : CPropertySheet()
{
    Construct(pszCaption, pParentWnd, iSelectPage);
}

// The pages are not deleted here: the sheet holds plain pointers, and the pages belong to whoever
// added them.
CPropertySheet::~CPropertySheet()
{
    if (m_hWnd != nullptr)
        DestroyWindow();
}

// pszCaption points at the text of m_strCaption, so both are set together, here and in SetTitle.
// The start page is not checked against the page count yet, since pages are added later;
// BuildSheet clamps it.
void CPropertySheet::Construct(LPCTSTR pszCaption, CWnd* pParentWnd, UINT iSelectPage)
{
    m_strCaption = pszCaption != nullptr ? pszCaption : "";
    m_psh.pszCaption = m_strCaption;
    m_pParentWnd = pParentWnd;
    m_nStartPage = static_cast<int>(iSelectPage);
    m_psh.nStartPage = iSelectPage;
}

// The sheet keeps the pointer, so the page must live as long as the sheet uses it. On an open
// sheet with tabs the new page gets its tab at once, but its window waits for the first activation
// and takes the page area measured when the sheet was built.
void CPropertySheet::AddPage(CPropertyPage* pPage)
{
    m_pages.push_back(pPage);
    m_psh.nPages = static_cast<UINT>(m_pages.size());
    if (m_hWnd != nullptr && !IsWizard())
        m_tab.InsertItem(GetPageCount() - 1, pPage->GetTabText());
}

void CPropertySheet::RemovePage(CPropertyPage* pPage) { RemovePage(GetPageIndex(pPage)); }

void CPropertySheet::RemovePage(int nPage)
{
    if (nPage < 0 || nPage >= GetPageCount())
        return;
    CPropertyPage* pPage = m_pages[static_cast<size_t>(nPage)];
    if (m_hWnd != nullptr) {
        // The active page is replaced before it goes. Setting m_nActive to -1 first means
        // SetActivePage sees no old page, so the page being removed is not asked for OnKillActive
        // and cannot refuse.
        if (nPage == m_nActive) {
            m_nActive = -1;
            if (GetPageCount() > 1)
                SetActivePage(nPage == 0 ? 1 : 0);
        }
        if (!IsWizard())
            m_tab.DeleteItem(nPage);
        if (pPage->m_hWnd != nullptr)
            pPage->DestroyWindow();
    }
    m_pages.erase(m_pages.begin() + nPage);
    // Pages behind the removed one move down by one. Removing active page 0 of 3, for example,
    // first activates page 1, and after the erase that same page has index 0.
    if (m_nActive > nPage)
        --m_nActive;
    m_psh.nPages = static_cast<UINT>(m_pages.size());
}

CPropertyPage* CPropertySheet::GetPage(int nPage) const
{
    return nPage >= 0 && nPage < GetPageCount() ? m_pages[static_cast<size_t>(nPage)] : nullptr;
}

int CPropertySheet::GetPageIndex(CPropertyPage* pPage)
{
    auto it = std::find(m_pages.begin(), m_pages.end(), pPage);
    return it == m_pages.end() ? -1 : static_cast<int>(it - m_pages.begin());
}

// Before a page has been activated this answers the start page, which may have no window yet, or
// null when the start index is out of range. That is why callers test both the pointer and its
// m_hWnd.
CPropertyPage* CPropertySheet::GetActivePage() const
{
    return m_nActive >= 0 ? GetPage(m_nActive) : (GetPageCount() > 0 ? GetPage(m_nStartPage) : nullptr);
}

CTabCtrl* CPropertySheet::GetTabControl() const
{
    return m_tab.m_hWnd != nullptr ? const_cast<CTabCtrl*>(&m_tab) : nullptr;
}

void CPropertySheet::SetWizardMode() { m_psh.dwFlags |= PSH_WIZARD; }

void CPropertySheet::SetTitle(LPCTSTR lpszText, UINT)
{
    m_strCaption = lpszText != nullptr ? lpszText : "";
    m_psh.pszCaption = m_strCaption;
    if (m_hWnd != nullptr)
        SetWindowText(m_strCaption);
}

// Creates the page's window on first use; a page that already has one is kept, with whatever the
// user entered in it. m_rectPage must be set before the first call.
BOOL CPropertySheet::CreatePage(CPropertyPage* pPage)
{
    if (pPage->m_hWnd != nullptr)
        return TRUE;
    DialogTemplateInfo info;
    UINT id = static_cast<UINT>(reinterpret_cast<uintptr_t>(pPage->m_lpszTemplateName));
    if (!PageTemplate(id, info))
        return FALSE;
    // A page template may be written as a popup with a caption. Here it must be a borderless
    // child, and hidden, since SetActivePage shows it after OnSetActive has agreed. DS_CONTROL
    // lets the keyboard navigation of the sheet include the page's controls.
    info.style = (info.style & ~static_cast<DWORD>(WS_POPUP | WS_CAPTION | WS_VISIBLE | WS_SYSMENU | DS_MODALFRAME |
                                                   WS_THICKFRAME | WS_BORDER)) |
                 WS_CHILD | DS_CONTROL;
    info.x = 0;
    info.y = 0;
    HWND h = AfxCreateDialogFromTemplate(pPage, info, m_hWnd);
    if (h == nullptr)
        return FALSE;
    ::SetWindowLong(h, GWL_ID, static_cast<LONG>(0x3100 + GetPageIndex(pPage)));
    // The page gets its final size before WM_INITDIALOG, so that an init handler which lays out
    // controls sees the real area.
    pPage->MoveWindow(&m_rectPage, FALSE);
    ::SendMessage(h, WM_INITDIALOG, 0, 0);
    // The init handler may have destroyed the window, so its handle is tested once more before the
    // page counts as created.
    return ::IsWindow(h);
}

BOOL CPropertySheet::SetActivePage(CPropertyPage* pPage) { return SetActivePage(GetPageIndex(pPage)); }

// The steps are ordered so that a refusal leaves the old page showing: the old page is asked, the
// new one is created and asked, and windows and m_nActive change after that. Before the sheet has
// a window the call just records the start page. Activating the page already shown answers TRUE
// without calling its handlers.
BOOL CPropertySheet::SetActivePage(int nPage)
{
    if (nPage < 0 || nPage >= GetPageCount())
        return FALSE;
    if (m_hWnd == nullptr) {
        m_nStartPage = nPage;
        return TRUE;
    }
    CPropertyPage* pOld = m_nActive >= 0 ? GetPage(m_nActive) : nullptr;
    CPropertyPage* pNew = GetPage(nPage);
    if (pOld == pNew)
        return TRUE;
    if (pOld != nullptr && pOld->m_hWnd != nullptr && !pOld->OnKillActive())
        return FALSE;
    if (!CreatePage(pNew))
        return FALSE;
    // The old page has already been through OnKillActive, so when the new one refuses it is told
    // that it is active again.
    if (!pNew->OnSetActive()) {
        if (pOld != nullptr)
            pOld->OnSetActive();
        return FALSE;
    }
    // The keyboard goes with the page: a focus in the page that is put away, or on a
    // button the new page hid, moves to the new page's first control.
    const HWND hFocus = ::GetFocus();
    // This is worked out before the old page is hidden, because hiding a window can take the focus
    // away from it.
    const bool bFocusInOld = hFocus != nullptr && pOld != nullptr && pOld->m_hWnd != nullptr &&
                             (hFocus == pOld->m_hWnd || ::IsChild(pOld->m_hWnd, hFocus));
    if (pOld != nullptr && pOld->m_hWnd != nullptr)
        pOld->ShowWindow(SW_HIDE);
    m_nActive = nPage;
    pNew->ShowWindow(SW_SHOW);
    if (m_tab.m_hWnd != nullptr)
        m_tab.SetCurSel(nPage);
    const bool bFocusHidden = hFocus != nullptr && ::IsChild(m_hWnd, hFocus) && !::IsWindowVisible(hFocus);
    if (bFocusInOld || bFocusHidden) {
        if (HWND hFirst = ::GetNextDlgTabItem(pNew->m_hWnd, nullptr, FALSE)) {
            ::SetFocus(hFirst);
            // Controls that report DLGC_HASSETSEL, such as edit fields, get their whole text
            // selected, as when the user tabs into them.
            if (::SendMessage(hFirst, WM_GETDLGCODE, 0, 0) & DLGC_HASSETSEL)
                ::SendMessage(hFirst, EM_SETSEL, 0, -1);
        }
    }
    return TRUE;
}

// Sets which wizard buttons are enabled, which of Next and Finish shows, and which one Enter
// presses. PSWIZB_BACK with PSWIZB_FINISH, for example, hides Next and shows an enabled Finish in
// its place; PSWIZB_DISABLEDFINISH shows Finish greyed. It needs the sheet's window and does
// nothing without it.
void CPropertySheet::SetWizardButtons(DWORD dwFlags)
{
    if (m_hWnd == nullptr)
        return;
    HWND hBack = ::GetDlgItem(m_hWnd, ID_WIZBACK);
    HWND hNext = ::GetDlgItem(m_hWnd, ID_WIZNEXT);
    HWND hFinish = ::GetDlgItem(m_hWnd, ID_WIZFINISH);
    ::EnableWindow(hBack, (dwFlags & PSWIZB_BACK) != 0);
    ::EnableWindow(hNext, (dwFlags & PSWIZB_NEXT) != 0);
    ::EnableWindow(hFinish, (dwFlags & PSWIZB_FINISH) != 0 && !(dwFlags & PSWIZB_DISABLEDFINISH));
    if (m_psh.dwFlags & PSH_WIZARDHASFINISH) {
        // Asked for both: Next and Finish stand side by side on every page.
        ::ShowWindow(hNext, SW_SHOWNA);
        ::ShowWindow(hFinish, SW_SHOWNA);
        // Next stays the default while it is enabled, and also when Finish is disabled, so Enter
        // goes to Finish just when that is the one button of the two that can be pressed.
        SendMessage(DM_SETDEFID, (dwFlags & PSWIZB_NEXT) || !::IsWindowEnabled(hFinish) ? ID_WIZNEXT : ID_WIZFINISH);
        return;
    }
    // Finish shows in Next's place on the last page, as on Windows.
    bool finish = (dwFlags & (PSWIZB_FINISH | PSWIZB_DISABLEDFINISH)) != 0;
    HWND hShown = finish ? hFinish : hNext, hHidden = finish ? hNext : hFinish;
    ::ShowWindow(hShown, SW_SHOWNA);
    // The focus moves before the button is hidden, or the keyboard would stay with an invisible
    // window. A disabled button cannot take it, so Cancel does in that case.
    if (hHidden != nullptr && ::GetFocus() == hHidden)
        ::SetFocus(::IsWindowEnabled(hShown) ? hShown : ::GetDlgItem(m_hWnd, IDCANCEL));
    ::ShowWindow(hHidden, SW_HIDE);
    SendMessage(DM_SETDEFID, finish ? ID_WIZFINISH : ID_WIZNEXT);
}

void CPropertySheet::SetFinishText(LPCTSTR lpszText)
{
    if (m_hWnd == nullptr)
        return;
    // Finish, with the text, takes Next's place; Back stays as the page set it, so that
    // the user can still go back.
    HWND hFinish = ::GetDlgItem(m_hWnd, ID_WIZFINISH);
    HWND hNext = ::GetDlgItem(m_hWnd, ID_WIZNEXT);
    ::SetWindowText(hFinish, lpszText);
    ::EnableWindow(hFinish, TRUE);
    ::ShowWindow(hFinish, SW_SHOWNA);
    if (hNext != nullptr && ::GetFocus() == hNext)
        ::SetFocus(hFinish);
    ::ShowWindow(hNext, SW_HIDE);
    SendMessage(DM_SETDEFID, ID_WIZFINISH);
}

// The index follows the PSBTN_ order: 0 Back, 1 Next, 2 Finish, 3 OK, 4 Apply, 5 Cancel, 6 Help.
// The command is posted, so a page may press a button from inside its own handler and the sheet
// acts after that handler has returned.
BOOL CPropertySheet::PressButton(int nButton)
{
    static const UINT ids[] = {ID_WIZBACK, ID_WIZNEXT, ID_WIZFINISH, IDOK, ID_APPLY_NOW, IDCANCEL, IDHELP};
    if (nButton < 0 || nButton > 6 || m_hWnd == nullptr)
        return FALSE;
    PostMessage(WM_COMMAND, MAKEWPARAM(ids[nButton], BN_CLICKED), 0);
    return TRUE;
}

// In a modal sheet this ends the loop and DoModal destroys the window afterwards; a modeless sheet
// has no such caller and destroys itself here.
void CPropertySheet::EndDialog(int nEndID)
{
    if (m_nFlags & (WF_MODALLOOP | WF_CONTINUEMODAL))
        EndModalLoop(nEndID);
    else
        m_nModalResult = nEndID;
    if (m_bModeless && m_hWnd != nullptr)
        DestroyWindow();
}

// Lays out the sheet in dialog units, creates it and activates the start page. The templates are
// all read first, so an unreadable one answers FALSE before a window exists.
BOOL CPropertySheet::BuildSheet(CWnd* pParentWnd, BOOL bModal)
{
    // The page area is as large as the largest page; the sheet's font and
    // base units are the first page's.
    DialogTemplateInfo first;
    int maxCx = 0, maxCy = 0;
    for (size_t i = 0; i < m_pages.size(); ++i) {
        DialogTemplateInfo info;
        UINT id = static_cast<UINT>(reinterpret_cast<uintptr_t>(m_pages[i]->m_lpszTemplateName));
        if (!PageTemplate(id, info))
            return FALSE;
        if (i == 0)
            first = info;
        maxCx = std::max(maxCx, info.cx);
        maxCy = std::max(maxCy, info.cy);
    }
    bool wizard = IsWizard();
    DialogTemplateInfo sheet;
    sheet.style = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_SETFONT;
    sheet.hasFont = true;
    sheet.pointSize = first.hasFont ? first.pointSize : 8;
    sheet.faceName = first.hasFont ? first.faceName : CString("MS Shell Dlg");
    sheet.caption = m_strCaption;
    const int m = 7, bw = 50, bh = 14, gap = 4;
    int tabExtra = wizard ? 0 : 14 + 4;
    // With a largest page of 200 by 150, a tabbed sheet becomes 200 + 14 + 4 = 218 wide and 7 + 18
    // + 150 + 4 + 28 = 207 high. A wizard has neither tabs nor side margins and becomes 200 by
    // 178.
    sheet.cx = maxCx + (wizard ? 0 : 2 * m + 4);
    sheet.cy = (wizard ? maxCy : m + tabExtra + maxCy + 4) + m + bh + m;
    // A wizard's Finish takes the place of Next: only one of them shows, unless the wizard
    // asks for both.
    const bool finishApart = wizard && (m_psh.dwFlags & PSH_WIZARDHASFINISH) != 0;
    std::vector<std::pair<UINT, const char*>> buttons;
    if (finishApart) {
        buttons = {{ID_WIZBACK, "< &Back"}, {ID_WIZNEXT, "&Next >"}, {ID_WIZFINISH, "Finish"}, {IDCANCEL, "Cancel"}};
    } else if (wizard) {
        buttons = {{ID_WIZBACK, "< &Back"}, {ID_WIZNEXT, "&Next >"}, {IDCANCEL, "Cancel"}};
    } else {
        buttons = {{IDOK, "OK"}, {IDCANCEL, "Cancel"}};
        if (!(m_psh.dwFlags & PSH_NOAPPLYNOW))
            buttons.push_back({ID_APPLY_NOW, "&Apply"});
    }
    // One page with PSP_HASHELP is enough to give the whole sheet a Help button.
    bool help = (m_psh.dwFlags & PSH_HASHELP) != 0;
    for (const CPropertyPage* page : m_pages)
        help = help || (page->m_psp.dwFlags & PSP_HASHELP) != 0;
    if (help)
        buttons.push_back({IDHELP, "&Help"});
    // The row is aligned to the right. OK, Cancel and Apply need 3 * 54 + 7 = 169, so in a sheet
    // 218 wide they start at x = 53, 107 and 161, and the last ends at 211, one margin from the
    // edge. A wizard needs one gap less, because Back and Next touch.
    int needed = static_cast<int>(buttons.size()) * (bw + gap) + m - (wizard ? gap : 0);
    sheet.cx = std::max(sheet.cx, needed);
    int x = sheet.cx - needed + gap;
    for (auto& b : buttons) {
        DialogItemInfo item;
        item.className = "BUTTON";
        item.style = WS_CHILD | WS_VISIBLE | WS_TABSTOP |
                     ((b.first == IDOK || b.first == ID_WIZNEXT) ? BS_DEFPUSHBUTTON : BS_PUSHBUTTON);
        item.x = x;
        item.y = sheet.cy - m - bh;
        item.cx = bw;
        item.cy = bh;
        item.id = b.first;
        item.text = b.second;
        sheet.items.push_back(item);
        // Finish is created hidden in exactly the place of Next; SetWizardButtons and
        // SetFinishText then swap the two.
        if (b.first == ID_WIZNEXT && !finishApart) {
            item.style = WS_CHILD | WS_TABSTOP | BS_PUSHBUTTON;
            item.id = ID_WIZFINISH;
            item.text = "Finish";
            sheet.items.push_back(item);
        }
        // Back and Next stand side by side, as a pair.
        x += bw + (b.first == ID_WIZBACK ? 0 : gap);
    }
    if (wizard) {
        DialogItemInfo line;
        line.className = "STATIC";
        line.style = WS_CHILD | WS_VISIBLE | SS_ETCHEDHORZ;
        line.x = 0;
        line.y = maxCy + 3;
        line.cx = sheet.cx;
        line.cy = 1;
        line.id = kIdWizardLine;
        sheet.items.push_back(line);
    }
    // A modal sheet is created hidden and shown by DoModal once its pages are ready; a modeless
    // one is visible from the start.
    HWND hParent = pParentWnd != nullptr ? pParentWnd->GetSafeHwnd() : nullptr;
    if (!bModal)
        sheet.style |= WS_VISIBLE;
    if (AfxCreateDialogFromTemplate(this, sheet, hParent) == nullptr)
        return FALSE;
    // Nothing has changed yet, so Apply stays grey until a page reports PSM_CHANGED.
    if (!(m_psh.dwFlags & PSH_NOAPPLYNOW) && !wizard)
        ::EnableWindow(::GetDlgItem(m_hWnd, ID_APPLY_NOW), FALSE);
    RECT pageDU{wizard ? 0 : m + 2, wizard ? 0 : m + tabExtra, (wizard ? 0 : m + 2) + maxCx,
                (wizard ? 0 : m + tabExtra) + maxCy};
    ::MapDialogRect(m_hWnd, &pageDU);
    // CreatePage places pages by this rectangle, so it has to be set, and widened by WidenForTabs
    // where needed, before SetActivePage below creates the first page.
    m_rectPage = pageDU;
    if (!wizard) {
        // The tab control encloses the page area with 2 units to spare at the left, right and
        // bottom: for a 200 by 150 page it spans 7 to 211 across, the page 9 to 209. It therefore
        // goes to the bottom of the sibling order, beneath the pages it surrounds.
        RECT tabDU{m, m, m + maxCx + 4, m + tabExtra + maxCy + 2};
        ::MapDialogRect(m_hWnd, &tabDU);
        m_tab.Create(WS_CHILD | WS_VISIBLE | WS_TABSTOP, tabDU, this, kIdTab);
        ::SetWindowPos(m_tab.m_hWnd, HWND_BOTTOM, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
        for (int i = 0; i < GetPageCount(); ++i)
            m_tab.InsertItem(i, GetPage(i)->GetTabText());
        WidenForTabs();
    }
    OnInitDialog();
    // Brings the start index into range: 5 with three pages becomes 2, and a negative one becomes
    // 0.
    int start = std::min(std::max(0, m_nStartPage), std::max(0, GetPageCount() - 1));
    if (GetPageCount() > 0)
        SetActivePage(start);
    if (wizard)
        SetWizardButtons(PSWIZB_NEXT);
    // The sheet opens with the first tab stop of its page focused, else the
    // first of its own (the tabs or a button).
    CPropertyPage* active = GetActivePage();
    HWND focus =
        active != nullptr && active->m_hWnd != nullptr ? ::GetNextDlgTabItem(active->m_hWnd, nullptr, FALSE) : nullptr;
    if (focus == nullptr)
        focus = ::GetNextDlgTabItem(m_hWnd, nullptr, FALSE);
    if (focus != nullptr) {
        ::SetFocus(focus);
        if (::SendMessage(focus, WM_GETDLGCODE, 0, 0) & DLGC_HASSETSEL)
            ::SendMessage(focus, EM_SETSEL, 0, -1);
    }
    return TRUE;
}

// Runs before the first page window exists, so m_rectPage is all that must grow for the pages to
// follow.
void CPropertySheet::WidenForTabs()
{
    // Windows stacks tabs that do not fit in rows of tabs; here the sheet widens instead,
    // so that no tab hides behind scroll arrows.
    const int count = static_cast<int>(m_tab.SendMessage(TCM_GETITEMCOUNT));
    RECT last{};
    if (count <= 0 ||
        !m_tab.SendMessage(TCM_GETITEMRECT, static_cast<WPARAM>(count - 1), reinterpret_cast<LPARAM>(&last)))
        return;
    CRect tab;
    m_tab.GetWindowRect(&tab);
    ScreenToClient(&tab);
    CRect window;
    GetWindowRect(&window);
    RECT work = {0, 0, 1024, 768};
    ::SystemParametersInfo(SPI_GETWORKAREA, 0, &work, 0);
    // The growth is what the last tab lacks, limited by the room on the screen. If the last tab
    // ends at 460 in a control 400 wide, the sheet grows by 64, unless the work area leaves less.
    // Zero or less means that the tabs fit or there is no room.
    const int grow = std::min(static_cast<int>(last.right) + 4 - tab.Width(),
                              static_cast<int>(work.right - work.left) - window.Width());
    if (grow <= 0)
        return;
    // The buttons under the tabs keep their places at the right-hand edge.
    for (HWND child = ::GetWindow(m_hWnd, GW_CHILD); child != nullptr; child = ::GetWindow(child, GW_HWNDNEXT)) {
        CWnd* control = CWnd::FromHandle(child);
        CRect rect;
        control->GetWindowRect(&rect);
        ScreenToClient(&rect);
        // The tab control is stretched, controls below it are shifted, and others stay where they
        // are. Positions are compared in client coordinates of the sheet, hence the conversions.
        if (child == m_tab.m_hWnd)
            rect.right += grow;
        else if (rect.top >= tab.bottom)
            rect.OffsetRect(grow, 0);
        else
            continue;
        control->MoveWindow(&rect, FALSE);
    }
    m_rectPage.right += grow;
    SetWindowPos(nullptr, 0, 0, window.Width() + grow, window.Height(), SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    CenterWindow();
}

BOOL CPropertySheet::OnInitDialog()
{
    // Tokens in the caption are expanded as in dialogs.
    CString caption;
    GetWindowText(caption);
    if (caption.Find('~') >= 0)
        SetWindowText(AfxApplyResourceTextHook(caption));
    return TRUE;
}

// Answers the id given to EndDialog, or -1 when the sheet could not be built. The sheet's window
// is destroyed before returning, but the page list stays.
INT_PTR CPropertySheet::DoModal()
{
    const HWND hWndParent = AfxGetModalOwner(m_pParentWnd);
    BOOL bEnableParent = FALSE;
    // The owner is enabled again below just when it was disabled here; one that was already
    // disabled, say by an outer dialog, is left that way.
    if (hWndParent != nullptr && ::IsWindowEnabled(hWndParent)) {
        ::EnableWindow(hWndParent, FALSE);
        bEnableParent = TRUE;
    }
    m_bModeless = FALSE;
    m_nModalResult = IDCANCEL;
    // The flag is set before the build so that a page calling EndDialog while it initializes
    // reaches EndModalLoop. The test after BuildSheet then skips showing the sheet and running the
    // loop if the flag has been cleared.
    m_nFlags |= WF_CONTINUEMODAL;
    m_nActive = -1;
    if (BuildSheet(CWnd::FromHandle(hWndParent), TRUE)) {
        if (m_nFlags & WF_CONTINUEMODAL) {
            ShowWindow(SW_SHOWNORMAL);
            RunModalLoop(0);
        }
    } else {
        m_nModalResult = -1;
    }
    m_nFlags &= ~WF_CONTINUEMODAL;
    // Read while the sheet still has its window. The owner is then enabled and activated before
    // the sheet is destroyed, since a disabled owner could not take the activation and another
    // window might come to the front.
    const bool bWasActive = m_hWnd != nullptr && ::GetActiveWindow() == m_hWnd;
    if (bEnableParent)
        ::EnableWindow(hWndParent, TRUE);
    // The owner takes the activation back, as it gave it.
    if (hWndParent != nullptr && bWasActive)
        ::SetActiveWindow(hWndParent);
    if (m_hWnd != nullptr)
        DestroyWindow();
    m_nActive = -1;
    return m_nModalResult;
}

// The style arguments are not used. m_bModeless has to be set before the build, because it tells
// EndDialog to destroy the window.
BOOL CPropertySheet::Create(CWnd* pParentWnd, DWORD, DWORD)
{
    m_bModeless = TRUE;
    m_nActive = -1;
    return BuildSheet(pParentWnd != nullptr ? pParentWnd : AfxGetMainWnd(), FALSE);
}

// Answers 1 for the next page, -1 for the previous and 0 for other keys. GetKeyState is negative
// while a key is down, so without Ctrl the answer is 0; Ctrl+Shift+Tab and Ctrl+Page Up give -1.
int AfxPageTurnOfKey(const MSG* pMsg)
{
    if (pMsg == nullptr || pMsg->message != WM_KEYDOWN || ::GetKeyState(VK_CONTROL) >= 0)
        return 0;
    switch (pMsg->wParam) {
        case VK_TAB: return ::GetKeyState(VK_SHIFT) < 0 ? -1 : 1;
        case VK_NEXT: return 1;
        case VK_PRIOR: return -1;
        default: return 0;
    }
}

BOOL CPropertySheet::PreTranslateMessage(MSG* pMsg)
{
    // The sheet sees the keys that turn its pages before the focused control of a page
    // (a combo box or a list would take Page Down as its own).
    if (const int nTurn = AfxPageTurnOfKey(pMsg); nTurn != 0 && !IsWizard() && GetPageCount() > 1) {
        int n = GetPageCount();
        // Adding n keeps the left side of the remainder from going negative when turning back:
        // with three pages, going back from page 0 gives (0 + 3 - 1) % 3 = 2, and going on from
        // page 2 gives 0. The key counts as handled even when the page refuses to be left.
        SetActivePage((m_nActive + n + nTurn) % n);
        return TRUE;
    }
    if (pMsg->message >= WM_KEYFIRST && pMsg->message <= WM_KEYLAST)
        return ::IsDialogMessage(m_hWnd, pMsg);
    return FALSE;
}

// The active page is validated first, as its controls may hold entries not yet copied. Pages
// without a window were not visited and are skipped.
void CPropertySheet::OnButtonOK()
{
    CPropertyPage* pActive = GetActivePage();
    if (pActive != nullptr && pActive->m_hWnd != nullptr && !pActive->OnKillActive())
        return;
    for (CPropertyPage* p : m_pages)
        if (p->m_hWnd != nullptr && !p->OnApply()) {
            // The page that refused is brought to the front so the user can correct it. Pages
            // before it have already been applied.
            SetActivePage(p);
            return;
        }
    EndDialog(IDOK);
}

// Works like OK but leaves the sheet open. When a page refuses, Apply stays enabled so the user
// can try again.
void CPropertySheet::OnButtonApply()
{
    CPropertyPage* pActive = GetActivePage();
    if (pActive != nullptr && pActive->m_hWnd != nullptr && !pActive->OnKillActive())
        return;
    for (CPropertyPage* p : m_pages)
        if (p->m_hWnd != nullptr && !p->OnApply())
            return;
    ::EnableWindow(::GetDlgItem(m_hWnd, ID_APPLY_NOW), FALSE);
}

// Just the active page may refuse the cancel; after that the pages with a window are told to
// reset. Closing the window by WM_CLOSE comes through here too.
void CPropertySheet::OnButtonCancel()
{
    CPropertyPage* pActive = GetActivePage();
    if (pActive != nullptr && pActive->m_hWnd != nullptr && !pActive->OnQueryCancel())
        return;
    for (CPropertyPage* p : m_pages)
        if (p->m_hWnd != nullptr)
            p->OnReset();
    EndDialog(IDCANCEL);
}

void CPropertySheet::OnButtonBack()
{
    CPropertyPage* pActive = GetActivePage();
    if (pActive == nullptr)
        return;
    LRESULT r = pActive->OnWizardBack();
    if (r == -1)
        return;
    // On the first page there is nothing to go back to, so the press has no effect.
    if (r == 0) {
        if (m_nActive > 0)
            SetActivePage(m_nActive - 1);
        return;
    }
    for (int i = 0; i < GetPageCount(); ++i)
        if (reinterpret_cast<LRESULT>(GetPage(i)->m_lpszTemplateName) == r)
            SetActivePage(i);
}

void CPropertySheet::OnButtonNext()
{
    CPropertyPage* pActive = GetActivePage();
    if (pActive == nullptr)
        return;
    LRESULT r = pActive->OnWizardNext();
    if (r == -1)
        return;
    if (r == 0) {
        if (m_nActive + 1 < GetPageCount())
            SetActivePage(m_nActive + 1);
        return;
    }
    // The page handler named a target: an answer of 130 goes to the page built from template 130.
    // An id that matches no page leaves the wizard where it is.
    for (int i = 0; i < GetPageCount(); ++i)
        if (reinterpret_cast<LRESULT>(GetPage(i)->m_lpszTemplateName) == r)
            SetActivePage(i);
}

// The sheet ends with ID_WIZFINISH, not IDOK, so callers must compare with that. The pages get no
// OnApply on this path; work to be done at the end belongs in OnWizardFinish.
void CPropertySheet::OnButtonFinish()
{
    CPropertyPage* pActive = GetActivePage();
    if (pActive != nullptr && !pActive->OnWizardFinish())
        return;
    EndDialog(ID_WIZFINISH);
}

BOOL CPropertySheet::OnCommand(WPARAM wParam, LPARAM lParam)
{
    // A command from a control is taken as a sheet button when that control sits directly on the
    // sheet, so a page's control with the same id is not mistaken for one. PressButton posts its
    // commands with lParam 0, which also passes.
    if (lParam == 0 || ::GetParent(reinterpret_cast<HWND>(lParam)) == m_hWnd) {
        switch (LOWORD(wParam)) {
            case IDOK: OnButtonOK(); return TRUE;
            case IDCANCEL: OnButtonCancel(); return TRUE;
            case ID_APPLY_NOW: OnButtonApply(); return TRUE;
            case ID_WIZBACK: OnButtonBack(); return TRUE;
            case ID_WIZNEXT: OnButtonNext(); return TRUE;
            case ID_WIZFINISH: OnButtonFinish(); return TRUE;
            case IDHELP:
                if (CPropertyPage* p = GetActivePage())
                    p->SendMessage(WM_COMMANDHELP);
                return TRUE;
            default: break;
        }
    }
    return CWnd::OnCommand(wParam, lParam);
}

BOOL CPropertySheet::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult)
{
    auto* hdr = reinterpret_cast<NMHDR*>(lParam);
    // A wizard has no tab control, and the second test keeps a notification with a null sender
    // from matching its null handle.
    if (hdr->hwndFrom == m_tab.m_hWnd && m_tab.m_hWnd != nullptr) {
        // A result other than 0 makes the tab control keep its selection, so a page that fails
        // validation stays in front.
        if (hdr->code == TCN_SELCHANGING) {
            CPropertyPage* pActive = GetActivePage();
            *pResult = pActive != nullptr && pActive->m_hWnd != nullptr && !pActive->OnKillActive();
            if (*pResult == 0)
                m_tabSwitching = TRUE;
            return TRUE;
        }
        if (hdr->code == TCN_SELCHANGE) {
            int sel = m_tab.GetCurSel();
            // The old page was checked when the change was asked for.
            CPropertyPage* pOld = GetActivePage();
            CPropertyPage* pNew = GetPage(sel);
            // Does the work of SetActivePage without OnKillActive, which has already run for
            // TCN_SELCHANGING. The tab control has moved its selection by now, so when the new
            // page cannot be created or refuses, the selection is set back to m_nActive.
            if (pNew != nullptr && pNew != pOld && CreatePage(pNew) && pNew->OnSetActive()) {
                if (pOld != nullptr && pOld->m_hWnd != nullptr)
                    pOld->ShowWindow(SW_HIDE);
                m_nActive = sel;
                pNew->ShowWindow(SW_SHOW);
            } else {
                m_tab.SetCurSel(m_nActive);
            }
            m_tabSwitching = FALSE;
            *pResult = 0;
            return TRUE;
        }
    }
    return CWnd::OnNotify(wParam, lParam, pResult);
}

LRESULT CPropertySheet::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
        case PSM_SETCURSEL: return SetActivePage(static_cast<int>(wParam));
        // Sent by SetModified(TRUE) of a page. A wizard has no Apply button for it to find.
        case PSM_CHANGED: ::EnableWindow(::GetDlgItem(m_hWnd, ID_APPLY_NOW), TRUE); return 0;
        case PSM_UNCHANGED: return 0;
        // A page sends this once it has done something that Cancel can no longer undo.
        case PSM_CANCELTOCLOSE:
            ::SetWindowText(::GetDlgItem(m_hWnd, IDOK), "Close");
            ::EnableWindow(::GetDlgItem(m_hWnd, IDCANCEL), FALSE);
            return 0;
        case PSM_SETTITLE: SetTitle(reinterpret_cast<LPCTSTR>(lParam)); return 0;
        case PSM_SETWIZBUTTONS: SetWizardButtons(static_cast<DWORD>(lParam)); return 0;
        case PSM_PRESSBUTTON: return PressButton(static_cast<int>(wParam));
        case PSM_SETFINISHTEXT: SetFinishText(reinterpret_cast<LPCTSTR>(lParam)); return 0;
        case PSM_GETTABCONTROL: return reinterpret_cast<LRESULT>(m_tab.m_hWnd);
        case PSM_GETCURRENTPAGEHWND: {
            CPropertyPage* p = GetActivePage();
            return reinterpret_cast<LRESULT>(p != nullptr ? p->m_hWnd : nullptr);
        }
        case WM_CLOSE: OnButtonCancel(); return 0;
        // Help asked of the sheet (F1 on its tabs or buttons) is its page's, as its Help
        // button's is.
        case WM_COMMANDHELP: {
            CPropertyPage* p = GetActivePage();
            return p != nullptr && p->m_hWnd != nullptr ? p->SendMessage(WM_COMMANDHELP, wParam, lParam) : 0;
        }
        case DM_GETDEFID:
        case DM_SETDEFID: {
            // The id of the default button lives in the window's record. SetWizardButtons and
            // SetFinishText store it by DM_SETDEFID, and DM_GETDEFID answers it in the low word
            // with DC_HASDEFID in the high word, or 0 when none is set.
            WindowRecord* rec = AfxFindWindowRecord(m_hWnd);
            if (rec == nullptr)
                return 0;
            if (message == DM_SETDEFID) {
                rec->defId = static_cast<UINT>(wParam);
                return TRUE;
            }
            return rec->defId != 0 ? MAKELRESULT(rec->defId, DC_HASDEFID) : 0;
        }
        default: return CWnd::WindowProc(message, wParam, lParam);
    }
}
