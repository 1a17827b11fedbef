/*
 * Runs tabbed sheets and wizards whose pages can grow to a minimum size or to the parent window's
 * size. A page keeps a pointer to its sheet, set when it is added, and uses it to report
 * activation, ask for wizard order, change captions and get resized. Enlarging happens once the
 * sheet's dialog is initialised; after that, activations and tab changes post WM_RESIZE_PAGE so
 * that the newly active page gets the same area. Keys pass through the sheet's and the page's
 * PreTranslateMessage, which handle tab switching, Esc and F1 before the standard dialog handling.
 */
#include "ui/my_property_sheet.h"

#include "foundation/term_expansion.h"
#include "platform/gui/context_help_mode.h"
#include "platform/gui/frame_wnd.h"
#include "platform/gui/tab_ctrl.h"
#include "platform/gui/win_app.h"
#include "platform/gui/window_api.h"
#include "platform/gui/window_styles.h"
#include "ui/control_metrics.h"
#include "ui/date_button.h"
#include "ui/draw_utils.h"
#include "ui/help_popup_wnd.h"
#include "ui/keyboard_letters.h"
#include "ui/list_wnd.h"
#include "ui/message_box.h"
#include "ui/my_button.h"
#include "ui/toolkit_command_ids.h"
#include "ui/toolkit_layers.h"
#include "ui/ui_globals.h"

#include <algorithm>
#include <cstdarg>
#include <cstring>

// Small icon for sheets that have none of their own when OnInitDialog runs; 0 means no default.
UINT g_nDefaultSheetIconId = 0;

namespace {

CMyToolTipCtrl* PageToolTips(CWnd* window)
{
    if (CMyPropertyPage* page = dynamic_cast<CMyPropertyPage*>(window))
        return &page->m_toolTip;
    return nullptr;
}

// Date buttons and help popups on pages find the page's tooltips.
struct PageToolTipsInstaller {
    // The constructor runs during static initialisation, so the hook is in place before any page
    // opens.
    PageToolTipsInstaller() { g_pfnPageToolTips = PageToolTips; }
} g_pageToolTipsInstaller;

// GetKeyState sets the top bit of its 16-bit result while the key is down, which makes the value
// negative. It reflects the state belonging to the message being processed, not the keyboard at
// this instant.
BOOL IsKeyDown(int key) { return ::GetKeyState(key) < 0; }

} // namespace

// Both answers are DM_GETDEFID results, with the control id in the low word and DC_HASDEFID in the
// high word if there is a default. The caller must fetch `before` ahead of the change, as the old
// id cannot be read afterwards.
void RedrawDefaultButtons(CWnd* window, LRESULT before, LRESULT after)
{
    auto tell = [window](LRESULT answer, BOOL isDefault) {
        if (HIWORD(answer) != DC_HASDEFID)
            return;
        HWND control = ::GetDlgItem(window->GetSafeHwnd(), LOWORD(answer));
        if (control == nullptr)
            return;
        // Only controls with a permanent toolkit object can be a CMyButton; a plain Windows button
        // is merely repainted.
        CWnd* permanent = CWnd::FromHandlePermanent(control);
        if (permanent != nullptr && permanent->IsKindOf(RUNTIME_CLASS(CMyButton)))
            static_cast<CMyButton*>(permanent)->SetDefault(isDefault);
        ::InvalidateRect(control, nullptr, TRUE);
    };
    // The old button is cleared first, so that a button which is both old and new default ends up
    // marked as default.
    tell(before, FALSE);
    tell(after, TRUE);
}

void SetSingleLineTabs(CPropertySheet* sheet)
{
    if (sheet == nullptr || sheet->GetSafeHwnd() == nullptr)
        return;
    HWND tab = reinterpret_cast<HWND>(sheet->SendMessage(PSM_GETTABCONTROL));
    if (tab != nullptr)
        CWnd::ModifyStyle(tab, TCS_MULTILINE, 0, 0);
}

// The template pointer holds a resource number, not an address, for pages built from an id. The
// result means nothing for a page built from a template name.
UINT GetPropertyPageResourceId(CPropertyPage* page)
{
    return static_cast<UINT>(reinterpret_cast<uintptr_t>(page->m_psp.pszTemplate));
}

// ---------------------------------------------------------- CMyPropertySheet

CMyPropertySheet::CMyPropertySheet(UINT captionId, CWnd* parent, UINT firstPage)
    : CPropertySheet(captionId, ParentIfNotToolWindow(parent), firstPage), CDestroyOnDlgOrMsgBoxMixin(this)
{
    Init();
}

CMyPropertySheet::CMyPropertySheet(const char* caption, CWnd* parent, UINT firstPage)
    : CPropertySheet(caption, ParentIfNotToolWindow(parent), firstPage), CDestroyOnDlgOrMsgBoxMixin(this)
{
    Init();
}

// Both constructors end here, so a new field needs its start value in one place only.
void CMyPropertySheet::Init()
{
    m_bCentreOnParent = TRUE;
    m_nSmallIconId = 0;
    m_pCurrentPage = nullptr;
    m_ownedPages.SetSize(0, 32);
    m_bOwnPages = FALSE;
    m_bFillParent = FALSE;
    m_bUseMinPageExtent = FALSE;
    m_nMinPageWidth = m_nMinPageHeight = 0;
    m_nParentPageWidth = m_nParentPageHeight = 0;
    m_nPageOriginX = m_nPageOriginY = 0;
    m_bFinishMeansOK = TRUE;
    m_bPagesEnlarged = FALSE;
    // Takes the Apply button off the sheet.
    m_psh.dwFlags |= PSH_NOAPPLYNOW;
}

CMyPropertySheet::~CMyPropertySheet()
{
    // The window goes while the object is still a CMyPropertySheet, so messages sent during
    // destruction still reach this class's WindowProc.
    if (GetSafeHwnd() != nullptr)
        DestroyWindow();
    // The owning array deletes the pages it holds.
}

void CMyPropertySheet::AddPage(CPropertyPage* page)
{
    // Without this link a page cannot answer wizard steps, set the sheet's caption or ask for
    // resizing. Pages of other classes are accepted but take no part in that.
    if (CMyPropertyPage* own = dynamic_cast<CMyPropertyPage*>(page))
        own->m_pSheet = this;
    // The flag is read at each call: a page added before it is set does not join the owned pages.
    if (m_bOwnPages)
        m_ownedPages.Add(page);
    CPropertySheet::AddPage(page);
}

INT_PTR CMyPropertySheet::DoModal()
{
    DestroySheetToolWindows();
    // When dialogs are suppressed, the caller sees a cancelled sheet and no window appears; the
    // tool windows are already gone by then.
    if (g_bSuppressDialogs)
        return IDCANCEL;
    INT_PTR result = CPropertySheet::DoModal();
    // Callers can test for IDOK alone, whether the sheet was a wizard or not. Clearing
    // m_bFinishMeansOK lets ID_WIZFINISH through.
    if (result == ID_WIZFINISH && m_bFinishMeansOK)
        result = IDOK;
    return result;
}

BOOL CMyPropertySheet::OnInitDialog()
{
    BOOL result = CPropertySheet::OnInitDialog();
    if (m_bCentreOnParent)
        CenterWindow();
    // Applies a caption that was set before the window existed.
    if (!m_strStoredCaption.IsEmpty())
        SetWindowText(m_strStoredCaption);
    ApplyInitialState(this);
    if (m_nSmallIconId == 0 && g_nDefaultSheetIconId != 0)
        SetWindowSmallIcon(g_nDefaultSheetIconId);
    // Reset for each showing, since the new window starts at its natural size and ResizeActivePage
    // must stay idle until EnlargePages has done its work.
    m_bPagesEnlarged = FALSE;
    if (m_bFillParent || m_bUseMinPageExtent)
        EnlargePages();
    return result;
}

void CMyPropertySheet::EnlargePages()
{
    // A tabbed sheet's page area is its tab control less the tab borders; a
    // wizard has no tab control, and its page area is as large as its
    // largest page.
    CTabCtrl* tab = GetTabControl();
    BOOL hasTab = tab != nullptr && tab->GetSafeHwnd() != nullptr;
    if (!hasTab && !(m_psh.dwFlags & (PSH_WIZARD | PSH_WIZARD97)))
        return;
    CRect sheet;
    GetWindowRect(&sheet);
    CRect area = hasTab ? GetWindowRectInParent(tab) : m_rectPage;
    CSize border = hasTab ? GetDiscoveredSize() : CSize(0, 0);
    int pageWidth = area.Width() - border.cx, pageHeight = area.Height() - border.cy;
    // The minimum is raised to the natural page size, so enlarging never shrinks a page.
    m_nMinPageWidth = std::max(m_nMinPageWidth, pageWidth);
    m_nMinPageHeight = std::max(m_nMinPageHeight, pageHeight);
    // The page gets what the parent's width leaves after the sheet's own surroundings. With a
    // parent 600 wide, a sheet 420 and a page 392, the page becomes 600 - 420 + 392 = 572. extraW
    // is then 180, and the sheet grows to 420 + 180 = 600, the parent's width.
    if (m_bFillParent && m_pParentWnd != nullptr && m_pParentWnd->GetSafeHwnd() != nullptr) {
        CRect parent;
        m_pParentWnd->GetWindowRect(&parent);
        m_nParentPageWidth = parent.Width() - sheet.Width() + pageWidth;
        m_nParentPageHeight = parent.Height() - sheet.Height() + pageHeight;
    }
    int extraW = std::max(0, std::max(m_nMinPageWidth, m_nParentPageWidth) - pageWidth);
    int extraH = std::max(0, std::max(m_nMinPageHeight, m_nParentPageHeight) - pageHeight);
    if (extraW <= 0 && extraH <= 0)
        return;
    // Walks the sheet's direct children in z-order; the moves keep that order (SWP_NOZORDER), so
    // the walk neither skips nor repeats a window.
    for (HWND child = ::GetWindow(GetSafeHwnd(), GW_CHILD); child != nullptr; child = ::GetWindow(child, GW_HWNDNEXT)) {
        char className[64] = "";
        ::GetClassName(child, className, sizeof(className));
        CString name(className);
        // Window class names ignore case, so the search is done in capitals. It also accepts
        // longer class names that contain the word.
        name.MakeUpper();
        if (name.Find("BUTTON") < 0)
            continue;
        CRect r = GetWindowRectInParent(CWnd::FromHandle(child));
        // Buttons below the page area move right and down. Buttons beside it only move right and
        // keep their height on the sheet.
        int dy = r.top >= area.bottom ? extraH : 0;
        ::SetWindowPos(child, nullptr, r.left + extraW, r.top + dy, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    }
    if (hasTab) {
        tab->SetWindowPos(nullptr, 0, 0, area.Width() + extraW, area.Height() + extraH,
                          SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
        // Pages are placed relative to the sheet, so the origin is the tab control's corner plus
        // its inner offsets.
        m_nPageOriginX = area.left + GetDiscoveredMetricA();
        m_nPageOriginY = area.top + GetDiscoveredMetricB();
    } else {
        // Pages created later start in the enlarged area too.
        m_rectPage.right += extraW;
        m_rectPage.bottom += extraH;
        m_nPageOriginX = area.left;
        m_nPageOriginY = area.top;
    }
    SetWindowPos(nullptr, 0, 0, sheet.Width() + extraW, sheet.Height() + extraH,
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    // Must be set before ResizeActivePage, which returns at once without it.
    m_bPagesEnlarged = TRUE;
    if (m_bCentreOnParent)
        CenterWindow();
    Invalidate();
    ResizeActivePage();
}

// Uses the same larger-of-two size as EnlargePages and adds nothing to it, so repeated calls leave
// the page as it is.
void CMyPropertySheet::ResizeActivePage()
{
    if (!m_bPagesEnlarged)
        return;
    CPropertyPage* page = GetActivePage();
    if (page == nullptr || page->GetSafeHwnd() == nullptr)
        return;
    page->SetWindowPos(nullptr, m_nPageOriginX, m_nPageOriginY, std::max(m_nMinPageWidth, m_nParentPageWidth),
                       std::max(m_nMinPageHeight, m_nParentPageHeight), SWP_NOZORDER | SWP_NOACTIVATE);
}

void CMyPropertySheet::UpdateWizardButtons(CMyPropertyPage* page)
{
    DWORD flags = 0;
    if (page->HasPreviousPage())
        flags |= PSWIZB_BACK;
    // Finish takes the place of Next on a page without a successor. A first page that has a next
    // one yields PSWIZB_NEXT alone, so Back is disabled.
    flags |= page->HasNextPage() ? PSWIZB_NEXT : PSWIZB_FINISH;
    // Posted, not sent, so that it takes effect after the page activation that is still running
    // has set its own buttons.
    PostMessage(PSM_SETWIZBUTTONS, 0, static_cast<LPARAM>(flags));
}

// Zero lets the wizard move to the neighbouring page in the order the pages were added; -1 would
// keep the current page.
LRESULT CMyPropertySheet::GetNextWizardPage(CMyPropertyPage*) { return 0; }

LRESULT CMyPropertySheet::GetPreviousWizardPage(CMyPropertyPage*) { return 0; }

// Closes this sheet as cancelled and suppresses dialogs, so that a later DoModal returns IDCANCEL
// at once while the session ends. The answer to Windows comes from the main frame, not from the
// sheet.
BOOL CMyPropertySheet::OnQueryEndSession(BOOL* answer)
{
    EndDialog(IDCANCEL);
    g_bSuppressDialogs = TRUE;
    *answer = GetToolkitProgram().MainFrameEndSessionAnswer();
    return TRUE;
}

// May be called before the window exists; the text is then kept until OnInitDialog applies it.
void CMyPropertySheet::SetStoredCaptionF(const char* format, ...)
{
    va_list args;
    va_start(args, format);
    m_strStoredCaption.FormatV(format, args);
    va_end(args);
    if (GetSafeHwnd() != nullptr)
        SetWindowText(m_strStoredCaption);
}

void CMyPropertySheet::SetWindowSmallIcon(UINT iconId)
{
    if (iconId == 0)
        return;
    HICON icon = ::LoadIcon(AfxGetResourceHandle(), MAKEINTRESOURCE(iconId));
    if (icon == nullptr)
        return;
    // The id is recorded only after the icon has loaded, so a failed load leaves the earlier
    // choice in force.
    m_nSmallIconId = iconId;
    if (GetSafeHwnd() != nullptr)
        SendMessage(WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(icon));
}

// Acts as a click on Finish, but posted: the wizard closes only after the caller has returned to
// the message loop. Does nothing when there is no Finish button.
void CMyPropertySheet::PressWizardFinish()
{
    HWND finish = ::GetDlgItem(GetSafeHwnd(), ID_WIZFINISH);
    if (finish != nullptr)
        PostMessage(WM_COMMAND, MAKEWPARAM(ID_WIZFINISH, BN_CLICKED), reinterpret_cast<LPARAM>(finish));
}

// While the window exists its current title replaces the stored one, so a title changed directly
// on the window is picked up and remains readable after the window closes.
CString CMyPropertySheet::GetCaptionText()
{
    if (GetSafeHwnd() != nullptr)
        GetWindowText(m_strStoredCaption);
    return m_strStoredCaption;
}

// Returns FALSE when no tab takes the key, so that the message goes on to the standard handling.
BOOL CMyPropertySheet::ActivateTabByKey(UINT key)
{
    CTabCtrl* tab = GetTabControl();
    if (tab == nullptr || tab->GetSafeHwnd() == nullptr)
        return FALSE;
    // The key's virtual code is the capital letter or the digit (other keys' codes fall
    // among the small letters); a caption may mark a small one ("An&cestors").
    if (!((key >= 'A' && key <= 'Z') || (key >= '0' && key <= '9')))
        return FALSE;
    const char wanted = static_cast<char>(key);
    for (int i = 0; i < tab->GetItemCount(); ++i) {
        char text[80] = "";
        TCITEM item = {};
        item.mask = TCIF_TEXT;
        item.pszText = text;
        // One less than the buffer, which keeps room for the closing null; a longer caption is
        // cut.
        item.cchTextMax = 79;
        tab->GetItem(i, &item);
        // The first tab with the letter wins if two captions mark the same one.
        if (MarkedLetter(text) == wanted) {
            SetActivePage(i);
            return TRUE;
        }
    }
    return FALSE;
}

BOOL CMyPropertySheet::SwitchTab(BOOL backwards)
{
    CTabCtrl* tab = GetTabControl();
    int count = tab != nullptr && tab->GetSafeHwnd() != nullptr ? tab->GetItemCount() : 0;
    if (count <= 0)
        return FALSE;
    tab->SetFocus();
    int current = tab->GetCurSel();
    // Wraps around at both ends. With 4 tabs, going back from tab 0 gives (0 + 4 - 1) % 4 = 3, and
    // forward from tab 3 gives 0; adding count keeps the dividend from being negative.
    SetActivePage(backwards ? (current + count - 1) % count : (current + 1) % count);
    return TRUE;
}

BOOL CMyPropertySheet::PreTranslateMessage(MSG* pMsg)
{
    // Accelerators come first and so win over the tab keys below.
    if (TranslateAccelerators(this, pMsg))
        return TRUE;
    // Zero means the key turns no page, and a negative value means backwards. On a sheet without
    // tabs SwitchTab fails and the key goes on.
    if (const int nTurn = AfxPageTurnOfKey(pMsg); nTurn != 0 && SwitchTab(nTurn < 0))
        return TRUE;
    // Alt and a tab's letter choose its page, as on Windows (with Shift too).
    if (pMsg->message == WM_SYSKEYDOWN && pMsg->wParam > VK_SPACE && ActivateTabByKey(static_cast<UINT>(pMsg->wParam)))
        return TRUE;
    return CPropertySheet::PreTranslateMessage(pMsg);
}

BOOL CMyPropertySheet::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult)
{
    const NMHDR* header = reinterpret_cast<const NMHDR*>(lParam);
    CTabCtrl* tab = GetTabControl();
    // Posted, so that the resize runs after the notification has been handled and GetActivePage
    // already returns the new page.
    if (header != nullptr && tab != nullptr && header->hwndFrom == tab->GetSafeHwnd() &&
        header->code == TCN_SELCHANGE && (m_bFillParent || m_bUseMinPageExtent))
        PostMessage(WM_RESIZE_PAGE);
    return CPropertySheet::OnNotify(wParam, lParam, pResult);
}

LRESULT CMyPropertySheet::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
        case DM_SETDEFID: {
            // Asks the base class directly for the default button before the change and again
            // after it; the difference tells which buttons to repaint.
            LRESULT before = CPropertySheet::WindowProc(DM_GETDEFID, 0, 0);
            LRESULT result = CPropertySheet::WindowProc(message, wParam, lParam);
            RedrawDefaultButtons(this, before, CPropertySheet::WindowProc(DM_GETDEFID, 0, 0));
            return result;
        }
        // Goes to the sheet's direct children only; each CMyPropertyPage then refreshes its own
        // controls.
        case WM_KICKIDLE: SendMessageToDescendants(WM_KICKIDLE, wParam, lParam, FALSE, FALSE); return 0;
        case WM_RESIZE_PAGE: ResizeActivePage(); return 0;
        case WM_COMMAND:
            // Without a notice text the command falls through to the standard handling.
            if (LOWORD(wParam) == ID_SHOW_NOTICE && !m_strNotice.IsEmpty()) {
                ShowInfoWithCaption(m_strNoticeKey, m_strNoticeCaption, "%s",
                                    static_cast<const char*>(ExpandTermsText(m_strNotice)));
                return 0;
            }
            break;
        case WM_SYSCOMMAND:
            // Windows uses the low four bits of this parameter itself, so they must be masked off
            // before comparing.
            if ((wParam & 0xFFF0) == SC_CONTEXTHELP) {
                // The base call stays inside the help mode until the user has picked a control or
                // left it. The raised counter is what lets the page's OnHelpInfo answer during
                // that time, and it must be lowered again on the way out.
                ++g_nContextHelpMode;
                LRESULT result = CPropertySheet::WindowProc(message, wParam, lParam);
                --g_nContextHelpMode;
                return result;
            }
            break;
        case WM_QUERYENDSESSION: {
            BOOL answer = TRUE;
            OnQueryEndSession(&answer);
            return answer;
        }
        default: break;
    }
    return CPropertySheet::WindowProc(message, wParam, lParam);
}

// ----------------------------------------------------------- CMyPropertyPage

BEGIN_MESSAGE_MAP(CMyPropertyPage, CPropertyPage)
    ON_WM_SIZE()
    ON_MESSAGE(DM_SETDEFID, &CMyPropertyPage::OnSetDefId)
    ON_WM_CTLCOLOR()
    ON_MESSAGE(WM_COMMANDHELP, &CMyPropertyPage::OnCommandHelp)
    ON_MESSAGE(WM_KICKIDLE, &CMyPropertyPage::OnKickIdle)
    ON_WM_CLOSE()
    ON_WM_ERASEBKGND()
    ON_WM_HELPINFO()
    ON_MESSAGE(WM_QUERYCONTROLHELP, &CMyPropertyPage::OnQueryControlHelp)
    ON_WM_SHOWWINDOW()
END_MESSAGE_MAP()

CMyPropertyPage::CMyPropertyPage(UINT templateId, UINT captionId)
    : CPropertyPage(templateId), CIconControlMixin(this), CResizableControlsMixin(this), CBackgroundImageMixin(this),
      m_pSheet(nullptr), m_bHasPrevious(TRUE), m_bHasNext(TRUE), m_nHelpId(0), m_bNoHelp(templateId == 0)
{
    if (captionId != 0) {
        CString caption;
        if (caption.LoadString(captionId)) {
            m_strCaption = caption;
            // pszTitle points into m_strCaption's own buffer, so whoever changes that string must
            // set the pointer again.
            m_psp.pszTitle = m_strCaption;
            m_psp.dwFlags |= PSP_USETITLE;
        }
    }
    m_psp.pszTemplate = MAKEINTRESOURCE(templateId);
    // The page's controls register their help texts here: hover hints and context help.
    m_toolTip.SetOwnerWnd(this);
}

CMyPropertyPage::~CMyPropertyPage()
{
    if (m_toolTip.GetSafeHwnd() != nullptr)
        m_toolTip.DestroyWindow();
}

void CMyPropertyPage::DoDataExchange(CDataExchange*) {}

// The default has no text for any control; it empties the output so that no old text is left in
// it.
BOOL CMyPropertyPage::QueryControlText(UINT, CString& text)
{
    text.Empty();
    return FALSE;
}

BOOL CMyPropertyPage::OnInitDialog()
{
    // Comes before the base call, which already transfers data to the controls through
    // DoDataExchange.
    CListWnd::BindPendingControls(this);
    BOOL result = CPropertyPage::OnInitDialog();
    RecordInitialSize();
    ApplyIcon();
    // Relies on the note ids being consecutive; a page may have any of them or none.
    for (int id = IDC_NOTE_TEXT_1; id <= IDC_NOTE_TEXT_3; ++id) {
        CWnd* note = GetDlgItem(id);
        if (note != nullptr && g_pSmallFont != nullptr)
            note->SendMessage(WM_SETFONT, reinterpret_cast<WPARAM>(g_pSmallFont->GetSafeHandle()), TRUE);
    }
    return result;
}

BOOL CMyPropertyPage::PreTranslateMessage(MSG* pMsg)
{
    m_toolTip.RelayMouseMessage(pMsg);
    if (pMsg->message == WM_KEYDOWN && (pMsg->wParam == VK_ESCAPE || pMsg->wParam == VK_CANCEL)) {
        char className[32] = "";
        ::GetClassName(pMsg->hwnd, className, sizeof(className));
        // Only multi-line edit fields need this detour; for other controls Esc goes on to the
        // standard handling.
        if (CString(className).CompareNoCase("Edit") == 0 && (::GetWindowLong(pMsg->hwnd, GWL_STYLE) & ES_MULTILINE)) {
            // The page's own Cancel button, else the sheet's.
            CWnd* owner = GetOwningFrameOrDialog(this);
            CWnd* cancel = GetDlgItem(IDCANCEL);
            if (cancel == nullptr && owner != nullptr)
                cancel = owner->GetDlgItem(IDCANCEL);
            // A disabled Cancel button blocks the key, while a missing one does not. Either way
            // the key is used up.
            if (owner != nullptr && (cancel == nullptr || cancel->IsWindowEnabled()))
                owner->SendMessage(WM_COMMAND, IDCANCEL);
            return TRUE;
        }
    }
    // Bit 30 of lParam is set while a key repeats, so holding F1 asks for help once. F1 with
    // Shift, Ctrl or Alt is left to others.
    if (pMsg->message == WM_KEYDOWN && pMsg->wParam == VK_F1 && !(pMsg->lParam & 0x40000000) && !IsKeyDown(VK_SHIFT) &&
        !IsKeyDown(VK_CONTROL) && !IsKeyDown(VK_MENU)) {
        // Before the main window is the program's (a first use), the program finds the help.
        if (CWnd* main = AfxGetMainWnd())
            main->SendMessage(WM_COMMAND, ID_HELP);
        else if (CWinApp* program = AfxGetApp())
            program->OnHelp();
        return TRUE;
    }
    return CPropertyPage::PreTranslateMessage(pMsg);
}

BOOL CMyPropertyPage::OnSetActive()
{
    if (m_pSheet != nullptr)
        m_pSheet->m_pCurrentPage = this;
    BOOL result = CPropertyPage::OnSetActive();
    // However the page was reached, it gets the enlarged page area.
    if (m_pSheet != nullptr && (m_pSheet->m_bFillParent || m_pSheet->m_bUseMinPageExtent) &&
        m_pSheet->GetSafeHwnd() != nullptr)
        m_pSheet->PostMessage(WM_RESIZE_PAGE);
    // Done on each activation, because Back, Next and Finish depend on the page now shown.
    if (m_pSheet != nullptr && (m_pSheet->m_psh.dwFlags & (PSH_WIZARD | PSH_WIZARD97)))
        m_pSheet->UpdateWizardButtons(this);
    return result;
}

void CMyPropertyPage::OnShowWindow(BOOL bShow, UINT nStatus)
{
    // The first time the page shows, once it has filled its own texts: its labels, buttons
    // and choices get letters of their own, apart from those of the sheet's tabs and buttons.
    if (bShow && !m_bLettersGiven) {
        // Set before the call, so that a further show message arriving meanwhile does not hand out
        // letters twice.
        m_bLettersGiven = TRUE;
        GiveControlsLetters(this, GetParent());
    }
    CPropertyPage::OnShowWindow(bShow, nStatus);
}

BOOL CMyPropertyPage::OnKillActive() { return CPropertyPage::OnKillActive(); }

BOOL CMyPropertyPage::OnApply()
{
    if (!CPropertyPage::OnApply())
        return FALSE;
    CWnd* parent = GetParent();
    // The sheet's own fields are checked too, and a failure there refuses the apply. A page
    // without a parent has nothing more to check.
    return parent != nullptr ? parent->UpdateData(TRUE) : TRUE;
}

// The sheet decides the order, so one override there can steer all its pages; a page without a
// sheet follows the plain order.
LRESULT CMyPropertyPage::OnWizardBack() { return m_pSheet != nullptr ? m_pSheet->GetPreviousWizardPage(this) : 0; }

LRESULT CMyPropertyPage::OnWizardNext() { return m_pSheet != nullptr ? m_pSheet->GetNextWizardPage(this) : 0; }

BOOL CMyPropertyPage::OnWizardFinish()
{
    // Invalid input keeps the wizard open on this page.
    if (!UpdateData(TRUE))
        return FALSE;
    return CPropertyPage::OnWizardFinish();
}

// FALSE leaves controls without a command handler enabled instead of greying them.
void CMyPropertyPage::RefreshControls() { UpdateDialogControls(this, FALSE); }

// The target depends on the state: the page's title field before its window exists, the window
// title in a wizard, and the page's tab label otherwise.
void CMyPropertyPage::SetSheetCaptionF(const char* format, ...)
{
    CString caption;
    va_list args;
    va_start(args, format);
    caption.FormatV(format, args);
    va_end(args);
    if (GetSafeHwnd() == nullptr) {
        m_strCaption = caption;
        m_psp.pszTitle = m_strCaption;
        m_psp.dwFlags |= PSP_USETITLE;
        return;
    }
    if (m_pSheet == nullptr)
        return;
    if (m_pSheet->m_psh.dwFlags & PSH_WIZARD) {
        m_pSheet->SetStoredCaptionF("%s", static_cast<const char*>(caption));
        return;
    }
    // The label belongs to this page's tab, which need not be the selected one.
    int index = m_pSheet->GetPageIndex(this);
    CTabCtrl* tab = m_pSheet->GetTabControl();
    if (index < 0 || tab == nullptr || tab->GetSafeHwnd() == nullptr)
        return;
    TCITEM item = {};
    item.mask = TCIF_TEXT;
    item.pszText = const_cast<char*>(static_cast<const char*>(caption));
    tab->SetItem(index, &item);
}

void CMyPropertyPage::OnSize(UINT nType, int cx, int cy)
{
    CPropertyPage::OnSize(nType, cx, cy);
    LayoutControls();
}

LRESULT CMyPropertyPage::OnSetDefId(WPARAM wParam, LPARAM lParam)
{
    // Same before-and-after pattern as the sheet's DM_SETDEFID, here for default buttons on the
    // page itself.
    LRESULT before = SendMessage(DM_GETDEFID);
    LRESULT result = CDialog::OnSetDefID(wParam, lParam);
    RedrawDefaultButtons(this, before, SendMessage(DM_GETDEFID));
    return result;
}

HBRUSH CMyPropertyPage::OnCtlColor(CDC* pDC, CWnd* pWnd, UINT nCtlColor)
{
    HBRUSH standard = CPropertyPage::OnCtlColor(pDC, pWnd, nCtlColor);
    // Runs after the standard handling, so that text and background colours it sets in the device
    // context are the ones that stay. Its brush is used only when it returns one.
    HBRUSH grey = CGreyEditControlsMixin::OnCtlColor(pDC, pWnd, nCtlColor);
    return grey != nullptr ? grey : standard;
}

LRESULT CMyPropertyPage::OnCommandHelp(WPARAM, LPARAM)
{
    // TRUE marks the request as handled, so that it does not travel on to the parent.
    if (m_bNoHelp)
        return TRUE;
    // Without a topic of its own, the page's template names it.
    DWORD context = m_nHelpId;
    // IS_INTRESOURCE tells a template number from a pointer to a name; only a number can be turned
    // into a topic.
    if (context == 0 && m_psp.pszTemplate != nullptr && IS_INTRESOURCE(m_psp.pszTemplate)) {
        // Template 1200 gives 131072 + 1200 = 132272, which the program may map to another topic,
        // or to 0 for none. Zero passes the request on to the default handling.
        context = 0x20000 + static_cast<DWORD>(reinterpret_cast<ULONG_PTR>(m_psp.pszTemplate));
        context = GetToolkitProgram().MapHelpContext(context);
    }
    if (context == 0)
        return Default();
    if (CWinApp* app = AfxGetApp())
        app->WinHelp(context, HELP_CONTEXT);
    return TRUE;
}

LRESULT CMyPropertyPage::OnKickIdle(WPARAM, LPARAM)
{
    RefreshControls();
    return 0;
}

LRESULT CMyPropertyPage::OnQueryControlHelp(WPARAM wParam, LPARAM)
{
    return m_toolTip.GivesHelpFor(reinterpret_cast<HWND>(wParam));
}

void CMyPropertyPage::OnClose()
{
    // A close request that reaches the page is meant for the whole sheet; it is posted so that the
    // page's handler finishes first.
    if (CWnd* parent = GetParent())
        parent->PostMessage(WM_CLOSE);
    CPropertyPage::OnClose();
}

BOOL CMyPropertyPage::OnEraseBkgnd(CDC* pDC)
{
    if (PaintBackground(pDC))
        return TRUE;
    return CPropertyPage::OnEraseBkgnd(pDC);
}

BOOL CMyPropertyPage::OnHelpInfo(HELPINFO* pHelpInfo)
{
    // Outside the context-help mode, or without a tooltip window, the request is declined.
    if (g_nContextHelpMode == 0 || m_toolTip.GetSafeHwnd() == nullptr)
        return FALSE;
    // Help on menu items is swallowed here, as the tooltips only know texts for windows.
    if (pHelpInfo->iContextType != HELPINFO_WINDOW)
        return TRUE;
    CString text = m_toolTip.GetToolText(static_cast<HWND>(pHelpInfo->hItemHandle));
    // A beep tells the user that the control has no help text. If there is a text but no popup
    // function is installed, nothing happens.
    if (!text.IsEmpty() && g_pfnShowHelpPopup != nullptr)
        g_pfnShowHelpPopup(this, text, pHelpInfo->MousePos);
    else if (text.IsEmpty())
        ::MessageBeep(0);
    return TRUE;
}
