/*
 * Gives dialogs a common base for placement, icon, caption, help, accelerators, background
 * pictures and menus. The constructors set defaults; OnInitDialog then binds list windows, lets
 * the base class exchange data, applies the notice and help requests, and last restores the stored
 * placement or centres the window. While the dialog runs, each message is offered to the tool tip,
 * then the accelerators, then the base class. Two globals reach across dialogs: one suppresses new
 * modal dialogs once the session is ending, the other counts context-help mode and lets OnHelpInfo
 * show its popups.
 */
#include "ui/my_dialog.h"

#include "foundation/registry_key.h"
#include "foundation/term_expansion.h"
#include "platform/gui/context_help_mode.h"
#include "ui/help_popup_wnd.h"
#include "ui/keyboard_letters.h"
#include "ui/list_wnd.h"
#include "ui/message_box.h"
#include "ui/my_button.h"
#include "ui/my_menu.h"
#include "ui/toolkit_command_ids.h"
#include "ui/toolkit_layers.h"
#include "ui/ui_globals.h"

#include <cstdarg>

// Set when Windows asks to end the session; from then on DoModal returns IDCANCEL without showing
// the dialog.
BOOL g_bSuppressDialogs = FALSE;
// Used by dialogs that have set no icon of their own; 0 means there is no default.
UINT g_nDefaultDialogIconId = 0;
// Above zero just while a dialog handles SC_CONTEXTHELP; a counter rather than a flag, so nested
// use unwinds correctly.
int g_nContextHelpMode = 0;

// ------------------------------------------------------------------ shared mixin

CMyDlgOrSheetMixin::~CMyDlgOrSheetMixin()
{
    if (m_haccel != nullptr)
        ::DestroyAcceleratorTable(m_haccel);
}

BOOL CMyDlgOrSheetMixin::LoadAccelerators(UINT id)
{
    // The mixin owns its table, so an earlier one is destroyed before it is replaced; clearing the
    // handle keeps the destructor from destroying it twice if loading fails.
    if (m_haccel != nullptr) {
        ::DestroyAcceleratorTable(m_haccel);
        m_haccel = nullptr;
    }
    m_haccel = ::LoadAccelerators(AfxGetResourceHandle(), MAKEINTRESOURCE(id));
    return m_haccel != nullptr;
}

BOOL CMyDlgOrSheetMixin::TranslateAccelerators(CWnd* window, MSG* message)
{
    if (message->message >= WM_KEYFIRST && message->message <= 0x109 && m_haccel != nullptr &&
        ::TranslateAccelerator(window->GetSafeHwnd(), m_haccel, message))
        return TRUE;
    // Bit 30 is set when the key was already down, so holding F1 asks for help once. GetKeyState
    // is negative for a pressed key, so F1 with Shift, Ctrl or Alt is left to others.
    if (message->message == WM_KEYDOWN && message->wParam == VK_F1 && (message->lParam & (1 << 30)) == 0 &&
        ::GetKeyState(VK_SHIFT) >= 0 && ::GetKeyState(VK_CONTROL) >= 0 && ::GetKeyState(VK_MENU) >= 0) {
        // A first use asks its questions before the main window is the program's: the
        // program then finds the help of the window in front itself.
        if (CWnd* main = AfxGetMainWnd())
            main->SendMessage(WM_COMMAND, ID_HELP);
        else if (CWinApp* program = AfxGetApp())
            program->OnHelp();
        return TRUE;
    }
    return FALSE;
}

void CMyDlgOrSheetMixin::ApplyInitialState(CWnd* window)
{
    // The notice is posted, so it appears after initialisation has finished, and the caption is
    // kept now for that moment. Help is sent instead and runs before this method returns.
    if (!m_strNotice.IsEmpty()) {
        window->GetWindowText(m_strNoticeCaption);
        window->PostMessage(WM_COMMAND, ID_SHOW_NOTICE);
    }
    if (m_bHelpOnOpen)
        window->SendMessage(WM_COMMAND, ID_HELP);
}

// ------------------------------------------------------------------ background

void CBackgroundImageMixin::AddImage(CImage* image, int anchor, int tiling, BOOL fit, int marginX, int marginY,
                                     double fraction)
{
    // There is room for four pictures; further ones are dropped without a sign.
    if (m_nPictures >= 4)
        return;
    Picture& picture = m_pictures[m_nPictures++];
    // Just the pointer is kept, so the image must live as long as the background can be painted.
    picture.image = image;
    picture.anchor = anchor;
    picture.tiling = tiling;
    picture.fit = fit;
    picture.marginX = marginX;
    picture.marginY = marginY;
    picture.fraction = fraction;
    // Before the window exists the picture is merely stored, and the first erase paints it.
    if (m_pBackgroundOwner != nullptr && m_pBackgroundOwner->GetSafeHwnd() != nullptr) {
        m_pBackgroundOwner->InvalidateRect(nullptr, TRUE);
        m_pBackgroundOwner->UpdateWindow();
    }
}

BOOL CBackgroundImageMixin::PaintBackground(CDC* pDC)
{
    CRect clip;
    pDC->GetClipBox(&clip);
    // Grey goes down first and the pictures follow in the order they were added, so a later one
    // covers an earlier one where they overlap.
    pDC->FillSolidRect(&clip, ::GetSysColor(COLOR_BTNFACE));
    CRect client;
    m_pBackgroundOwner->GetClientRect(&client);
    for (int i = 0; i < m_nPictures; ++i) {
        const Picture& picture = m_pictures[i];
        // Adding 0.5 rounds to the nearest pixel: half of a 301-pixel client is 150.5, which gives
        // 151.
        int width = static_cast<int>(client.Width() * picture.fraction + 0.5);
        int height = static_cast<int>(client.Height() * picture.fraction + 0.5);
        CRect box = AlignRectInRect(width, height, client, picture.marginX, picture.marginY, picture.anchor);
        if (picture.image != nullptr)
            GetToolkitOutputLayer().DrawPictureAligned(picture.image, pDC, box, picture.anchor, picture.tiling,
                                                       picture.fit);
    }
    return TRUE;
}

// ------------------------------------------------------------------ CMyDialog

BEGIN_MESSAGE_MAP(CMyDialog, CDialog)
    ON_WM_CREATE()
    ON_WM_DESTROY()
    ON_WM_SIZE()
    ON_WM_GETMINMAXINFO()
    ON_MESSAGE(DM_SETDEFID, &CMyDialog::OnSetDefId)
    ON_WM_CTLCOLOR()
    ON_MESSAGE(WM_COMMANDHELP, &CMyDialog::OnCommandHelp)
    ON_MESSAGE(WM_KICKIDLE, &CMyDialog::OnKickIdle)
    ON_NOTIFY_EX_RANGE(TTN_NEEDTEXTA, 0, 0xFFFF, &CMyDialog::OnToolTipNeedText)
    ON_NOTIFY_EX_RANGE(TTN_NEEDTEXTW, 0, 0xFFFF, &CMyDialog::OnToolTipNeedText)
    ON_COMMAND(ID_SHOW_NOTICE, &CMyDialog::OnShowNotice)
    ON_WM_HELPINFO()
    ON_MESSAGE(WM_QUERYCONTROLHELP, &CMyDialog::OnQueryControlHelp)
    ON_WM_MEASUREITEM()
    ON_WM_DRAWITEM()
    ON_WM_MENUCHAR()
    ON_WM_ERASEBKGND()
    ON_WM_SYSCOMMAND()
    ON_MESSAGE(WM_QUERYENDSESSION, &CMyDialog::OnQueryEndSessionMessage)
    ON_WM_SHOWWINDOW()
END_MESSAGE_MAP()

CMyDialog::CMyDialog(UINT templateId, CWnd* parent)
    : CDialog(templateId, ParentIfNotToolWindow(parent)), CIconControlMixin(this), CResizableControlsMixin(this),
      CBackgroundImageMixin(this), CDestroyOnDlgOrMsgBoxMixin(this)
{
    InitFields(TRUE);
    // The accelerator table shares the template's number. A dialog without such a table simply has
    // no shortcuts, so the result is not checked.
    LoadAccelerators(templateId);
}

CMyDialog::CMyDialog()
    : CIconControlMixin(this), CResizableControlsMixin(this), CBackgroundImageMixin(this),
      CDestroyOnDlgOrMsgBoxMixin(this)
{
    InitFields(FALSE);
    // Must follow InitFields, which sets the flag to FALSE.
    m_bModeless = TRUE;
}

void CMyDialog::InitFields(BOOL hasTemplate)
{
    m_bCentreIfNotPlaced = TRUE;
    m_bQuit = FALSE;
    m_bCancelled = FALSE;
    m_bModeless = FALSE;
    m_bCaptionApplied = FALSE;
    m_pOwnFont = nullptr;
    m_nPlacementFlags = PLACEMENT_POSITION;
    m_bSavePlacementOnDestroy = FALSE;
    m_sizeInitial = CSize(0, 0);
    m_nDataExchangeMode = 0;
    m_nIconId = 0;
    CRect work = GetDesktopWorkArea();
    memset(&m_minMaxInfo, 0, sizeof(m_minMaxInfo));
    // The limits start as the desktop's work area but have no effect until m_bUseMinMaxInfo is
    // set.
    m_minMaxInfo.ptMaxSize = CPoint(work.right - work.left, work.bottom - work.top);
    m_minMaxInfo.ptMaxTrackSize = m_minMaxInfo.ptMaxSize;
    m_minMaxInfo.ptMaxPosition = CPoint(work.left, work.top);
    m_minMaxInfo.ptMinTrackSize = CPoint(0, 0);
    m_bUseMinMaxInfo = FALSE;
    m_nHelpId = 0;
    // A dialog made without a template has no number to derive a help context from, so its help
    // starts switched off.
    m_bNoHelp = !hasTemplate;
    m_toolTip.SetOwnerWnd(this);
}

CMyDialog::~CMyDialog()
{
    if (m_toolTip.GetSafeHwnd() != nullptr)
        m_toolTip.DestroyWindow();
    m_palHandler.HookHwnd(nullptr);
    // The dialog owns this font; it is null unless one was made, and deleting null does nothing.
    delete m_pOwnFont;
    Unregister();
}

INT_PTR CMyDialog::DoModal()
{
    // Tool windows are closed even when the dialog itself is then suppressed.
    DestroyDialogToolWindows();
    if (g_bSuppressDialogs)
        return IDCANCEL;
    return CDialog::DoModal();
}

BOOL CMyDialog::OnInitDialog()
{
    m_pToolTip = &m_toolTip;
    // Before the data exchange, so that it and the derived dialog find the
    // template's list windows as their objects.
    CListWnd::BindPendingControls(this);
    BOOL result = CDialog::OnInitDialog();
    // Follows the base call because the first data exchange there sets the caption, which this
    // step copies for the notice.
    ApplyInitialState(this);
    RecordInitialSize();
    CRect window;
    GetWindowRect(&window);
    // Taken before a stored placement can resize the window, so it holds the size the dialog was
    // created with.
    m_sizeInitial = CSize(window.Width(), window.Height());
    if (m_nIconId == 0 && g_nDefaultDialogIconId != 0)
        SetDialogIcon(g_nDefaultDialogIconId);
    // A dialog without a placement name, or with nothing stored yet, gets FALSE here and is
    // centred.
    if (!ExchangePlacement(FALSE) && m_bCentreIfNotPlaced)
        CenterWindow();
    ApplyIcon();
    for (int id = IDC_NOTE_TEXT_1; id <= IDC_NOTE_TEXT_3; ++id) {
        CWnd* note = GetDlgItem(id);
        if (note != nullptr && g_pSmallFont != nullptr)
            note->SendMessage(WM_SETFONT, reinterpret_cast<WPARAM>(g_pSmallFont->GetSafeHandle()), TRUE);
    }
    return result;
}

void CMyDialog::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    // Just the first exchange sets the caption, so a later UpdateData does not undo a title
    // changed in the meantime.
    if (!m_bCaptionApplied) {
        if (!m_strCaption.IsEmpty())
            SetWindowText(m_strCaption);
        m_bCaptionApplied = TRUE;
    }
}

// The mode is visible to DoDataExchange during this call alone. It returns to 0 even after failed
// validation, since UpdateData reports that by its result.
BOOL CMyDialog::UpdateDataInMode(BOOL save, int mode)
{
    m_nDataExchangeMode = mode;
    BOOL result = UpdateData(save);
    m_nDataExchangeMode = 0;
    return result;
}

// FALSE leaves controls that have no update handler as they are, instead of disabling them.
void CMyDialog::RefreshControls() { UpdateDialogControls(this, FALSE); }

BOOL CMyDialog::ExchangePlacement(BOOL save)
{
    if (m_strPlacementName.IsEmpty())
        return FALSE;
    CRegistryKey key;
    if (!key.Open(m_strPlacementName, FALSE, KEY_READ | KEY_WRITE))
        return FALSE;
    BOOL result;
    if (save) {
        // If the window's placement cannot be captured, nothing is written and the stored one
        // survives.
        result = m_placement.CaptureFromWindow(this, m_nPlacementFlags) &&
                 m_placement.Exchange(TRUE, &key, m_nPlacementFlags);
    } else {
        result = m_placement.Exchange(FALSE, &key, m_nPlacementFlags);
        if (result) {
            // Nothing stored: the caller centres the dialog.
            BOOL full = m_nPlacementFlags != PLACEMENT_POSITION;
            CString probe;
            // The value looked for depends on what is being restored: "TopLeft" for the position
            // alone, "Rect" for more.
            if (!key.ReadString(full ? "Rect" : "TopLeft", probe))
                result = FALSE;
            else
                m_placement.ApplyToWindow(this, m_nPlacementFlags);
        }
    }
    key.Close();
    return result;
}

// Needs an existing window, since it sends to it. An icon that cannot be loaded leaves both the
// window and m_nIconId unchanged; otherwise the result is the previous small icon.
LRESULT CMyDialog::SetDialogIcon(UINT iconId)
{
    if (iconId == 0)
        return 0;
    HICON icon = ::LoadIcon(AfxGetResourceHandle(), MAKEINTRESOURCE(iconId));
    if (icon == nullptr)
        return 0;
    m_nIconId = static_cast<int>(iconId);
    return SendMessage(WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(icon));
}

void CMyDialog::SetDialogCaptionF(const char* format, ...)
{
    va_list args;
    va_start(args, format);
    m_strCaption.FormatV(format, args);
    va_end(args);
    // Before the window exists the text waits in m_strCaption, and the first data exchange applies
    // it.
    if (GetSafeHwnd() != nullptr)
        SetWindowText(m_strCaption);
}

void CMyDialog::GetCaptionText() { GetWindowText(m_strCaption); }

// Lets long work keep the dialog alive by handling the messages waiting now, without blocking for
// new ones. Returns 0 when there is no window or the program is ending; the caller should also
// look at m_bCancelled.
int CMyDialog::PumpDialogMessages()
{
    if (GetSafeHwnd() == nullptr)
        return 0;
    int result = 1;
    while (!m_bQuit) {
        MSG message;
        // Just a look: the message stays in the queue for PumpMessage to take out and dispatch.
        if (!::PeekMessage(&message, nullptr, 0, 0, PM_NOREMOVE))
            break;
        result = AfxGetThread()->PumpMessage();
        if (!result) {
            // PumpMessage has removed WM_QUIT from the queue, so it is posted again with its exit
            // code, still held in m_msgCur.
            m_bCancelled = TRUE;
            m_bQuit = TRUE;
            // The program is ending: the loops outside this work must still see it.
            ::PostQuitMessage(static_cast<int>(AfxGetThread()->m_msgCur.wParam));
            break;
        }
    }
    return result;
}

void CMyDialog::OnCancel()
{
    m_bCancelled = TRUE;
    // A modeless dialog stays open here: EndDialog would merely hide it, so its owner has to
    // notice m_bCancelled and destroy it.
    if (!m_bModeless)
        EndDialog(IDCANCEL);
}

BOOL CMyDialog::OnQueryEndSession(BOOL* answer)
{
    EndDialog(IDCANCEL);
    g_bSuppressDialogs = TRUE;
    *answer = GetToolkitProgram().MainFrameEndSessionAnswer();
    return TRUE;
}

LRESULT CMyDialog::OnQueryEndSessionMessage(WPARAM, LPARAM)
{
    BOOL answer = TRUE;
    OnQueryEndSession(&answer);
    return answer;
}

void CMyDialog::OnShowWindow(BOOL bShow, UINT nStatus)
{
    // Once the dialog has filled its own texts, before the user first sees it: each label,
    // button and choice gets a letter of its own. A dialog inside another window is that
    // window's to letter.
    if (bShow && !m_bLettersGiven && (GetStyle() & WS_CHILD) == 0) {
        // Later hides and shows keep the letters given the first time.
        m_bLettersGiven = TRUE;
        GiveControlsLetters(this);
    }
    CDialog::OnShowWindow(bShow, nStatus);
}

BOOL CMyDialog::PreTranslateMessage(MSG* pMsg)
{
    m_toolTip.RelayMouseMessage(pMsg);
    // Accelerators go before the base class, whose dialog key handling could otherwise take keys
    // such as Enter or Escape.
    if (TranslateAccelerators(this, pMsg))
        return TRUE;
    return CDialog::PreTranslateMessage(pMsg);
}

int CMyDialog::OnCreate(LPCREATESTRUCT lpCreateStruct)
{
    int result = CDialog::OnCreate(lpCreateStruct);
    if (result != -1)
        m_palHandler.HookWnd(this);
    return result;
}

void CMyDialog::OnDestroy()
{
    // The placement must be saved while the window still has its position, before the base handler
    // continues the teardown.
    if (m_bSavePlacementOnDestroy)
        ExchangePlacement(TRUE);
    CDialog::OnDestroy();
}

void CMyDialog::OnSize(UINT, int, int) { LayoutControls(); }

void CMyDialog::OnGetMinMaxInfo(MINMAXINFO* lpMMI)
{
    if (m_bUseMinMaxInfo)
        *lpMMI = m_minMaxInfo;
    else
        CDialog::OnGetMinMaxInfo(lpMMI);
}

LRESULT CMyDialog::OnSetDefId(WPARAM wParam, LPARAM lParam)
{
    // The default button is asked for before and after the change, because the request itself
    // names just the new one.
    LRESULT before = SendMessage(DM_GETDEFID);
    LRESULT result = CDialog::OnSetDefID(wParam, lParam);
    LRESULT after = SendMessage(DM_GETDEFID);
    auto tell = [this](LRESULT answer, BOOL isDefault) {
        if (HIWORD(answer) != DC_HASDEFID)
            return;
        CWnd* control = GetDlgItem(LOWORD(answer));
        if (control == nullptr)
            return;
        // Only a permanently attached object has its real class; a temporary wrapper would never
        // pass as a CMyButton. Other controls are merely repainted.
        CWnd* permanent = CWnd::FromHandlePermanent(control->GetSafeHwnd());
        if (permanent != nullptr && permanent->IsKindOf(RUNTIME_CLASS(CMyButton)))
            static_cast<CMyButton*>(permanent)->SetDefault(isDefault);
        control->Invalidate();
    };
    // The old button is told first: if the same one is set again, FALSE is followed by TRUE and it
    // ends as the default.
    tell(before, FALSE);
    tell(after, TRUE);
    return result;
}

HBRUSH CMyDialog::OnCtlColor(CDC* pDC, CWnd* pWnd, UINT nCtlColor)
{
    HBRUSH standard = CDialog::OnCtlColor(pDC, pWnd, nCtlColor);
    // Runs second, so text or background colours it sets in the device context are not overwritten
    // by the standard handler.
    HBRUSH grey = CGreyEditControlsMixin::OnCtlColor(pDC, pWnd, nCtlColor);
    return grey != nullptr ? grey : standard;
}

DWORD CMyDialog::GetHelpContext() const
{
    if (m_bNoHelp)
        return 0;
    if (m_nHelpId != 0)
        return m_nHelpId;
    // A template named by a string has no number to build a context from. Template 130, for
    // example, gives 0x20000 + 0x82 = 0x20082 before the mapping.
    if (m_lpszTemplateName == nullptr || !IS_INTRESOURCE(m_lpszTemplateName))
        return 0;
    return GetToolkitProgram().MapHelpContext(0x20000 +
                                              static_cast<DWORD>(reinterpret_cast<ULONG_PTR>(m_lpszTemplateName)));
}

LRESULT CMyDialog::OnCommandHelp(WPARAM, LPARAM lParam)
{
    // TRUE ends the request here, so a dialog without help swallows it; the FALSE further down,
    // for a missing context, lets the search go on elsewhere.
    if (m_bNoHelp)
        return TRUE;
    // A context the request names wins over the template's.
    const DWORD context = m_nHelpId == 0 && lParam != 0 ? static_cast<DWORD>(lParam) : GetHelpContext();
    if (context == 0)
        return FALSE;
    CWinApp* app = AfxGetApp();
    if (app != nullptr)
        app->WinHelp(context, HELP_CONTEXT);
    return TRUE;
}

// The modal loop sends this when its queue runs empty, which is what makes update handlers work in
// a modal dialog. Returning 0 asks for no further idle calls.
LRESULT CMyDialog::OnKickIdle(WPARAM, LPARAM)
{
    RefreshControls();
    return 0;
}

BOOL CMyDialog::OnToolTipNeedText(UINT, NMHDR*, LRESULT*) { return FALSE; }

void CMyDialog::OnShowNotice()
{
    if (m_strNotice.IsEmpty())
        return;
    CString text = ExpandTermsText(m_strNotice);
    // The text goes through "%s" so that percent signs in it are not read as format codes.
    ShowInfoWithCaption(m_strNoticeKey, m_strNoticeCaption, "%s", text.GetString());
}

BOOL CMyDialog::OnHelpInfo(HELPINFO* pHelpInfo)
{
    // Outside context-help mode the request is left unhandled; F1 has its own path through
    // TranslateAccelerators.
    if (g_nContextHelpMode == 0)
        return FALSE;
    if (m_toolTip.GetSafeHwnd() == nullptr)
        return FALSE;
    // Menu items have no tool tip text to show, so the request is taken and nothing happens.
    if (pHelpInfo->iContextType != HELPINFO_WINDOW)
        return TRUE;
    CString text = m_toolTip.GetToolText(static_cast<HWND>(pHelpInfo->hItemHandle));
    if (!text.IsEmpty() && g_pfnShowHelpPopup != nullptr)
        g_pfnShowHelpPopup(this, text, pHelpInfo->MousePos);
    else if (text.IsEmpty())
        ::MessageBeep(0);
    return TRUE;
}

LRESULT CMyDialog::OnQueryControlHelp(WPARAM wParam, LPARAM)
{
    return m_toolTip.GivesHelpFor(reinterpret_cast<HWND>(wParam));
}

void CMyDialog::OnMeasureItem(int nIDCtl, LPMEASUREITEMSTRUCT lpMeasureItemStruct)
{
    // Windows sends this for menu items to the window that owns the menu, so the toolkit's menus
    // get the first chance and controls go on to the base class.
    if (CMyMenu::MeasureOwnItem(lpMeasureItemStruct))
        return;
    CDialog::OnMeasureItem(nIDCtl, lpMeasureItemStruct);
}

void CMyDialog::OnDrawItem(int nIDCtl, LPDRAWITEMSTRUCT lpDrawItemStruct)
{
    // Only for menus can itemData be a toolkit menu item; for a list or button it means something
    // else and must not be looked up as one.
    if (lpDrawItemStruct->CtlType == ODT_MENU) {
        CMyMenuItem* item = CMyMenu::ItemFromData(lpDrawItemStruct->itemData);
        if (item != nullptr) {
            item->m_pOwner->DrawItem(lpDrawItemStruct);
            return;
        }
    }
    CDialog::OnDrawItem(nIDCtl, lpDrawItemStruct);
}

LRESULT CMyDialog::OnMenuChar(UINT nChar, UINT nFlags, CMenu* pMenu)
{
    if (IsMyMenu(pMenu))
        return HandleMenuChar(nChar, nFlags, pMenu);
    return CDialog::OnMenuChar(nChar, nFlags, pMenu);
}

BOOL CMyDialog::OnEraseBkgnd(CDC* pDC)
{
    if (!PaintBackground(pDC))
        CDialog::OnEraseBkgnd(pDC);
    // TRUE tells Windows that the background is done, so it does not erase over the pictures.
    return TRUE;
}

void CMyDialog::OnSysCommand(UINT nID, LPARAM lParam)
{
    // Windows uses the low four bits of the command internally, so they are masked off before
    // comparing.
    if ((nID & 0xFFF0) == SC_CONTEXTHELP) {
        // The count is raised just around the base call, so that OnHelpInfo shows popups for help
        // requests arriving during it and ignores others.
        ++g_nContextHelpMode;
        CDialog::OnSysCommand(nID, lParam);
        --g_nContextHelpMode;
        return;
    }
    CDialog::OnSysCommand(nID, lParam);
}
