#include "platform/gui/dialog.h"

#include <algorithm>

#include "platform/gui/data_exchange.h"
#include "platform/gui/font_engine_qt.h"
#include "platform/gui/gdi_api.h"
#include "platform/gui/menu.h"
#include "platform/gui/win_app.h"
#include "platform/gui/window_table_qt.h"

#include <QLabel>
#include <QMenuBar>

IMPLEMENT_DYNAMIC(CDialog, CWnd)

BEGIN_MESSAGE_MAP(CDialog, CWnd)
    ON_MESSAGE(WM_INITDIALOG, &CDialog::HandleInitDialog)
    ON_MESSAGE(DM_GETDEFID, &CDialog::OnGetDefID)
    ON_MESSAGE(DM_SETDEFID, &CDialog::OnSetDefID)
    ON_MESSAGE(WM_NEXTDLGCTL, &CDialog::OnNextDlgCtl)
    ON_COMMAND(IDOK, &CDialog::OnCmdOK)
    ON_COMMAND(IDCANCEL, &CDialog::OnCmdCancel)
    ON_MESSAGE_VOID(WM_CLOSE, &CDialog::OnDlgClose)
END_MESSAGE_MAP()

// ---------------------------------------------------------------- base units
void AfxGetFontBaseUnits(HFONT hFont, int* pcx, int* pcy)
{
    LOGFONT lf{};
    int cx = 8, cy = 16;
    if (hFont != nullptr && ::GetObject(hFont, sizeof lf, &lf) != 0) {
        if (auto real = gdi::RealizeFont(lf, 1.0, 1.0, 96)) {
            static const char kLetters[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";
            int width = real->Extent(kLetters, 52);
            cx = (width + 26) / 52;
            cy = real->height;
        }
    }
    *pcx = cx < 1 ? 1 : cx;
    *pcy = cy < 1 ? 1 : cy;
}

void AfxGetDialogBaseUnits(HWND hDlg, int* pcx, int* pcy)
{
    WindowRecord* rec = AfxFindWindowRecord(hDlg);
    if (rec != nullptr && rec->dlgBaseX > 0) {
        *pcx = rec->dlgBaseX;
        *pcy = rec->dlgBaseY;
        return;
    }
    LONG units = ::GetDialogBaseUnits();
    *pcx = LOWORD(units);
    *pcy = HIWORD(units);
}

LONG GetDialogBaseUnits()
{
    // The system font's units, as Windows answers them.
    return MAKELONG(8, 16);
}

BOOL MapDialogRect(HWND hDlg, LPRECT lpRect)
{
    if (lpRect == nullptr)
        return FALSE;
    int bx, by;
    AfxGetDialogBaseUnits(hDlg, &bx, &by);
    lpRect->left = ::MulDiv(lpRect->left, bx, 4);
    lpRect->right = ::MulDiv(lpRect->right, bx, 4);
    lpRect->top = ::MulDiv(lpRect->top, by, 8);
    lpRect->bottom = ::MulDiv(lpRect->bottom, by, 8);
    return TRUE;
}

// ---------------------------------------------------------------- creation from a template
static HFONT CreateDialogFont(const DialogTemplateInfo& info)
{
    LOGFONT lf{};
    const char* face = "MS Shell Dlg";
    int points = 8;
    if (info.hasFont) {
        points = info.pointSize;
        if (!info.faceName.IsEmpty())
            face = info.faceName;
        lf.lfWeight = info.weight;
        lf.lfItalic = info.italic ? 1 : 0;
        lf.lfCharSet = info.charSet;
    } else {
        lf.lfWeight = FW_NORMAL;
    }
    lf.lfHeight = -::MulDiv(points, 96, 72);
    strncpy(lf.lfFaceName, face, LF_FACESIZE - 1);
    return ::CreateFontIndirect(&lf);
}

HWND AfxCreateDialogFromTemplate(CWnd* pDialog, const DialogTemplateInfo& info, HWND hWndParent)
{
    HFONT hFont = CreateDialogFont(info);
    int bx, by;
    AfxGetFontBaseUnits(hFont, &bx, &by);
    RECT rc{info.x, info.y, info.x + info.cx, info.y + info.cy};
    rc.left = ::MulDiv(rc.left, bx, 4);
    rc.right = ::MulDiv(rc.right, bx, 4);
    rc.top = ::MulDiv(rc.top, by, 8);
    rc.bottom = ::MulDiv(rc.bottom, by, 8);
    DWORD style = info.style;
    bool visible = (style & WS_VISIBLE) != 0;
    style &= ~static_cast<DWORD>(WS_VISIBLE);
    // Pop-up dialogs are placed relative to their owner's client area.
    if (!(style & WS_CHILD) && hWndParent != nullptr) {
        POINT o{0, 0};
        ::ClientToScreen(hWndParent, &o);
        ::OffsetRect(&rc, o.x, o.y);
    }
    HMENU hMenu = nullptr;
    if (!(style & WS_CHILD)) {
        if (info.menuOrdinal != 0)
            hMenu = ::LoadMenu(nullptr, MAKEINTRESOURCE(info.menuOrdinal));
        else if (!info.menuName.IsEmpty())
            hMenu = ::LoadMenu(nullptr, info.menuName);
    }
    CREATESTRUCT cs{};
    cs.dwExStyle = info.exStyle;
    cs.lpszClass = "#32770";
    cs.lpszName = info.caption;
    cs.style = static_cast<LONG>(style);
    cs.x = rc.left;
    cs.y = rc.top;
    cs.cx = rc.right - rc.left;
    cs.cy = rc.bottom - rc.top;
    cs.hwndParent = hWndParent;
    cs.hMenu = (style & WS_CHILD) ? nullptr : hMenu;
    HWND hDlg = AfxCreateWindow(pDialog, cs);
    if (hDlg == nullptr) {
        ::DeleteObject(hFont);
        return nullptr;
    }
    WindowRecord* rec = AfxFindWindowRecord(hDlg);
    rec->dlgBaseX = bx;
    rec->dlgBaseY = by;
    rec->dlgFont = hFont;
    if (rec->menuBar != nullptr) {
        // The template's size is the client area: the menu bar comes on top.
        QRect withMenuBar = rec->outer->geometry();
        withMenuBar.setHeight(withMenuBar.height() + rec->menuBar->sizeHint().height());
        AfxSetWindowGeometry(*rec, withMenuBar);
    }
    ::SendMessage(hDlg, WM_SETFONT, reinterpret_cast<WPARAM>(hFont), FALSE);
    for (const DialogItemInfo& item : info.items) {
        RECT r{item.x, item.y, item.x + item.cx, item.y + item.cy};
        ::MapDialogRect(hDlg, &r);
        CString text = item.text;
        if (item.textOrdinal != 0)
            text.Format("#%u", item.textOrdinal);
        DWORD cstyle = (item.style | WS_CHILD) & ~static_cast<DWORD>(WS_POPUP);
        HWND hCtl = ::CreateWindowEx(item.exStyle, item.className, text, cstyle, r.left, r.top, r.right - r.left,
                                     r.bottom - r.top, hDlg, reinterpret_cast<HMENU>(static_cast<uintptr_t>(item.id)),
                                     nullptr, nullptr);
        if (hCtl == nullptr) {
            if (info.style & DS_NOFAILCREATE)
                continue;
            ::DestroyWindow(hDlg);
            return nullptr;
        }
        if (item.textOrdinal != 0) {
            HICON hIcon = ::LoadIcon(nullptr, MAKEINTRESOURCE(item.textOrdinal));
            ::SendMessage(hCtl, STM_SETICON, reinterpret_cast<WPARAM>(hIcon), 0);
        }
        ::SendMessage(hCtl, WM_SETFONT, reinterpret_cast<WPARAM>(hFont), FALSE);
        if (item.style & BS_DEFPUSHBUTTON && (item.className == "BUTTON") &&
            (item.style & BS_TYPEMASK) == BS_DEFPUSHBUTTON)
            rec->defId = item.id;
    }
    // A static text's mnemonic gives the focus to the control after it. The label is its
    // own Qt buddy, so that Qt takes its letter for as long as the label lives; which
    // control that is, is decided when the key comes, from the window order, as Windows
    // decides it: a control that the dialog's code destroys and creates again in its
    // place is still the one the label leads to.
    for (size_t i = 0; i + 1 < rec->children.size(); ++i) {
        WindowRecord* cr = AfxFindWindowRecord(rec->children[i]);
        if (cr == nullptr || cr->className != "STATIC" || (cr->style & SS_NOPREFIX))
            continue;
        if (auto* label = qobject_cast<QLabel*>(cr->outer.data())) {
            label->setBuddy(label);
            cr->control->TextChanged(*cr); // shows the mnemonic now that it leads somewhere
        }
    }
    (void)visible;
    return hDlg;
}

// ---------------------------------------------------------------- CDialog
CDialog::CDialog()
    : m_lpszTemplateName(nullptr), m_nIDHelp(0), m_lpDialogTemplate(nullptr), m_hDialogTemplate(nullptr),
      m_lpDialogInit(nullptr), m_pParentWnd(nullptr), m_hWndTop(nullptr)
{}

CDialog::CDialog(LPCTSTR lpszTemplateName, CWnd* pParentWnd) : CDialog()
{
    m_lpszTemplateName = lpszTemplateName;
    m_pParentWnd = pParentWnd;
    if (IS_INTRESOURCE(lpszTemplateName))
        m_nIDHelp = static_cast<UINT>(reinterpret_cast<uintptr_t>(lpszTemplateName));
}

CDialog::CDialog(UINT nIDTemplate, CWnd* pParentWnd) : CDialog()
{
    m_lpszTemplateName = MAKEINTRESOURCE(nIDTemplate);
    m_nIDHelp = nIDTemplate;
    m_pParentWnd = pParentWnd;
}

CDialog::~CDialog()
{
    if (m_hWnd != nullptr)
        DestroyWindow();
}

static const void* FindDialogTemplate(LPCTSTR name, DWORD* pSize)
{
    HRSRC r = ::FindResource(nullptr, name, RT_DIALOG);
    if (r == nullptr)
        return nullptr;
    *pSize = ::SizeofResource(nullptr, r);
    return ::LockResource(::LoadResource(nullptr, r));
}

BOOL CDialog::CreateDlgIndirect(LPCDLGTEMPLATE lpDialogTemplate, CWnd* pParentWnd, HINSTANCE)
{
    DWORD size = 0;
    const void* bytes = lpDialogTemplate;
    if (bytes == nullptr && m_lpszTemplateName != nullptr)
        bytes = FindDialogTemplate(m_lpszTemplateName, &size);
    DialogTemplateInfo info;
    if (bytes == nullptr || !AfxParseDialogTemplate(bytes, size, info))
        return FALSE;
    HWND hParent = pParentWnd != nullptr ? pParentWnd->GetSafeHwnd() : nullptr;
    HWND h = AfxCreateDialogFromTemplate(this, info, hParent);
    if (h == nullptr)
        return FALSE;
    // Focus goes to the first control that takes it, unless the dialog's
    // initialisation set it (answered FALSE).
    HWND first = ::GetNextDlgTabItem(h, nullptr, FALSE);
    if (::SendMessage(h, WM_INITDIALOG, reinterpret_cast<WPARAM>(first), 0) && ::IsWindow(h)) {
        first = ::GetNextDlgTabItem(h, nullptr, FALSE);
        if (first != nullptr)
            ::SetFocus(first);
    }
    if (!::IsWindow(h))
        return FALSE;
    if (info.style & WS_VISIBLE)
        ShowWindow(SW_SHOWNORMAL);
    return TRUE;
}

BOOL CDialog::Create(LPCTSTR lpszTemplateName, CWnd* pParentWnd)
{
    m_lpszTemplateName = lpszTemplateName;
    if (IS_INTRESOURCE(lpszTemplateName) && m_nIDHelp == 0)
        m_nIDHelp = static_cast<UINT>(reinterpret_cast<uintptr_t>(lpszTemplateName));
    if (pParentWnd == nullptr)
        pParentWnd = AfxGetMainWnd();
    return CreateDlgIndirect(nullptr, pParentWnd, nullptr);
}

BOOL CDialog::Create(UINT nIDTemplate, CWnd* pParentWnd) { return Create(MAKEINTRESOURCE(nIDTemplate), pParentWnd); }

BOOL CDialog::CreateIndirect(LPCDLGTEMPLATE lpDialogTemplate, CWnd* pParentWnd, void* lpDialogInit)
{
    m_lpDialogInit = lpDialogInit;
    if (pParentWnd == nullptr)
        pParentWnd = AfxGetMainWnd();
    return CreateDlgIndirect(lpDialogTemplate, pParentWnd, nullptr);
}

BOOL CDialog::CreateIndirect(HGLOBAL hDialogTemplate, CWnd* pParentWnd)
{
    return CreateIndirect(static_cast<LPCDLGTEMPLATE>(hDialogTemplate), pParentWnd, nullptr);
}

BOOL CDialog::InitModalIndirect(LPCDLGTEMPLATE lpDialogTemplate, CWnd* pParentWnd, void* lpDialogInit)
{
    m_lpDialogTemplate = lpDialogTemplate;
    m_pParentWnd = pParentWnd;
    m_lpDialogInit = lpDialogInit;
    return TRUE;
}

HWND AfxGetModalOwner(CWnd* pParentWnd)
{
    HWND h = pParentWnd != nullptr ? pParentWnd->GetSafeHwnd() : nullptr;
    const bool bOwnParent = h != nullptr;
    if (!bOwnParent) {
        CWnd* pMain = AfxGetMainWnd();
        h = pMain != nullptr ? pMain->GetSafeHwnd() : nullptr;
    }
    if (h != nullptr)
        h = ::GetAncestor(h, GA_ROOT);
    if (!bOwnParent && h != nullptr)
        h = CWnd::FromHandle(h)->GetLastActivePopup()->GetSafeHwnd();
    return h;
}

HWND CDialog::PreModal()
{
    m_hWndTop = AfxGetModalOwner(m_pParentWnd);
    return m_hWndTop;
}

void CDialog::PostModal() { m_hWndTop = nullptr; }

INT_PTR CDialog::DoModal()
{
    HWND hWndParent = PreModal();
    BOOL bEnableParent = FALSE;
    if (hWndParent != nullptr && ::IsWindowEnabled(hWndParent)) {
        ::EnableWindow(hWndParent, FALSE);
        bEnableParent = TRUE;
    }
    m_nModalResult = -1;
    m_nFlags |= WF_CONTINUEMODAL;
    CWnd* pParent = CWnd::FromHandle(hWndParent);
    // Whether the dialog was the active window when it ended: its owner is then activated,
    // not whichever window the desktop would pick once the dialog is hidden.
    bool bWasActive = false;
    if (CreateDlgIndirect(m_lpDialogTemplate, pParent, nullptr)) {
        if (m_nFlags & WF_CONTINUEMODAL) {
            if (!(GetStyle() & WS_VISIBLE))
                ShowWindow(SW_SHOWNORMAL);
            RunModalLoop(0);
        }
        bWasActive = m_hWnd != nullptr && ::GetActiveWindow() == m_hWnd;
        if (m_hWnd != nullptr)
            ::SetWindowPos(m_hWnd, nullptr, 0, 0, 0, 0,
                           SWP_HIDEWINDOW | SWP_NOSIZE | SWP_NOMOVE | SWP_NOACTIVATE | SWP_NOZORDER);
    }
    m_nFlags &= ~WF_CONTINUEMODAL;
    if (bEnableParent)
        ::EnableWindow(hWndParent, TRUE);
    if (hWndParent != nullptr && (bWasActive || ::GetActiveWindow() == m_hWnd))
        ::SetActiveWindow(hWndParent);
    if (m_hWnd != nullptr)
        DestroyWindow();
    PostModal();
    return m_nModalResult;
}

BOOL EndDialog(HWND hDlg, INT_PTR nResult)
{
    CWnd* pWnd = CWnd::FromHandle(hDlg);
    if (pWnd == nullptr)
        return FALSE;
    if (pWnd->m_nFlags & (WF_MODALLOOP | WF_CONTINUEMODAL)) {
        pWnd->EndModalLoop(static_cast<int>(nResult));
        ::ShowWindow(hDlg, SW_HIDE);
    } else {
        pWnd->m_nModalResult = static_cast<int>(nResult);
    }
    return TRUE;
}

void CDialog::EndDialog(int nResult)
{
    if (m_nFlags & (WF_MODALLOOP | WF_CONTINUEMODAL))
        EndModalLoop(nResult);
    ::EndDialog(m_hWnd, nResult);
}

void CDialog::MapDialogRect(LPRECT lpRect) const { ::MapDialogRect(m_hWnd, lpRect); }

void CDialog::NextDlgCtrl() const { const_cast<CDialog*>(this)->SendMessage(WM_NEXTDLGCTL, 0, 0); }
void CDialog::PrevDlgCtrl() const { const_cast<CDialog*>(this)->SendMessage(WM_NEXTDLGCTL, 1, 0); }
void CDialog::GotoDlgCtrl(CWnd* pWndCtrl)
{
    SendMessage(WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(pWndCtrl->GetSafeHwnd()), 1);
}

void CDialog::SetDefID(UINT nID) { SendMessage(DM_SETDEFID, nID, 0); }
DWORD CDialog::GetDefID() const
{
    return static_cast<DWORD>(const_cast<CDialog*>(this)->SendMessage(DM_GETDEFID, 0, 0));
}

LRESULT CDialog::OnGetDefID(WPARAM, LPARAM)
{
    WindowRecord* rec = AfxFindWindowRecord(m_hWnd);
    if (rec == nullptr || rec->defId == 0)
        return 0;
    return MAKELRESULT(rec->defId, DC_HASDEFID);
}

LRESULT CDialog::OnSetDefID(WPARAM wParam, LPARAM)
{
    WindowRecord* rec = AfxFindWindowRecord(m_hWnd);
    if (rec == nullptr)
        return FALSE;
    UINT old = rec->defId;
    rec->defId = static_cast<UINT>(wParam);
    // The default button's look follows.
    if (HWND hOld = ::GetDlgItem(m_hWnd, static_cast<int>(old)))
        if ((::SendMessage(hOld, WM_GETDLGCODE, 0, 0) & DLGC_DEFPUSHBUTTON))
            ::SendMessage(hOld, BM_SETSTYLE, BS_PUSHBUTTON, TRUE);
    if (HWND hNew = ::GetDlgItem(m_hWnd, static_cast<int>(wParam)))
        if ((::SendMessage(hNew, WM_GETDLGCODE, 0, 0) & DLGC_UNDEFPUSHBUTTON))
            ::SendMessage(hNew, BM_SETSTYLE, BS_DEFPUSHBUTTON, TRUE);
    return TRUE;
}

LRESULT CDialog::OnNextDlgCtl(WPARAM wParam, LPARAM lParam)
{
    HWND hTarget = nullptr;
    if (lParam != 0)
        hTarget = reinterpret_cast<HWND>(wParam);
    else
        hTarget = ::GetNextDlgTabItem(m_hWnd, ::GetFocus(), wParam != 0);
    if (hTarget != nullptr) {
        ::SetFocus(hTarget);
        if (::SendMessage(hTarget, WM_GETDLGCODE, 0, 0) & DLGC_HASSETSEL)
            ::SendMessage(hTarget, EM_SETSEL, 0, -1);
    }
    return 0;
}

void CDialog::OnDlgClose()
{
    // The close box means Cancel, as long as a Cancel button is enabled.
    HWND hCancel = ::GetDlgItem(m_hWnd, IDCANCEL);
    if (hCancel == nullptr || ::IsWindowEnabled(hCancel))
        SendMessage(WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), reinterpret_cast<LPARAM>(hCancel));
}

namespace {

// The push buttons in the hidden Help button's row, left of it, move right by the room it
// leaves, so that OK and Cancel keep to the dialog's edge instead of leaving a gap.
void CloseUpHiddenHelp(HWND hDialog, HWND hHelp)
{
    CRect help;
    ::GetWindowRect(hHelp, &help);
    std::vector<std::pair<HWND, CRect>> row;
    int nRight = help.left;
    for (HWND c = ::GetWindow(hDialog, GW_CHILD); c != nullptr; c = ::GetWindow(c, GW_HWNDNEXT)) {
        TCHAR szClass[16] = {};
        ::GetClassName(c, szClass, 16);
        const DWORD dwStyle = DWORD(::GetWindowLong(c, GWL_STYLE));
        if (c == hHelp || !(dwStyle & WS_VISIBLE) || CString(szClass).CompareNoCase(_T("Button")) != 0 ||
            (dwStyle & BS_TYPEMASK) > BS_DEFPUSHBUTTON)
            continue;
        CRect rc;
        ::GetWindowRect(c, &rc);
        if (rc.top != help.top || rc.bottom != help.bottom || rc.right > help.left)
            continue;
        row.emplace_back(c, rc);
        nRight = row.size() == 1 ? rc.right : std::max(nRight, rc.right);
    }
    const int nShift = help.right - nRight;
    if (row.empty() || nShift <= 0)
        return;
    for (auto& [c, rc] : row) {
        POINT topLeft{rc.left + nShift, rc.top};
        ::ScreenToClient(hDialog, &topLeft);
        ::SetWindowPos(c, nullptr, topLeft.x, topLeft.y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    }
}

} // namespace

// Help is there when the main window or the application answers the help command.
BOOL CDialog::HelpEnabled()
{
    CWinApp* app = AfxGetApp();
    if (app == nullptr)
        return FALSE;
    AFX_CMDHANDLERINFO info{nullptr, nullptr};
    CWnd* main = AfxGetMainWnd();
    if (main != nullptr && main->GetSafeHwnd() != nullptr && main->OnCmdMsg(ID_HELP, CN_COMMAND, nullptr, &info))
        return TRUE;
    return app->OnCmdMsg(ID_HELP, CN_COMMAND, nullptr, &info);
}

LRESULT CDialog::HandleInitDialog(WPARAM, LPARAM)
{
    PreInitDialog();
    return OnInitDialog();
}

BOOL CDialog::OnInitDialog()
{
    // Texts written with terminology tokens are expanded before the
    // dialog's own initialisation sees them: direct children in window
    // order, then the caption.
    std::vector<HWND> targets;
    for (HWND c = ::GetWindow(m_hWnd, GW_CHILD); c != nullptr; c = ::GetWindow(c, GW_HWNDNEXT))
        targets.push_back(c);
    targets.push_back(m_hWnd);
    for (HWND h : targets) {
        CString text;
        CWnd::FromHandle(h)->GetWindowText(text);
        if (text.Find('~') >= 0)
            ::SetWindowText(h, AfxApplyResourceTextHook(text));
    }
    if (!UpdateData(FALSE)) {
        EndDialog(-1);
        return FALSE;
    }
    if (CWnd* pHelp = GetDlgItem(ID_HELP)) {
        const BOOL bWasShown = (pHelp->GetStyle() & WS_VISIBLE) != 0;
        const BOOL bShow = OffersHelp();
        pHelp->ShowWindow(bShow ? SW_SHOW : SW_HIDE);
        if (bWasShown && !bShow)
            CloseUpHiddenHelp(m_hWnd, pHelp->m_hWnd);
    }
    return TRUE;
}

void CDialog::OnSetFont(CFont*) {}

void CDialog::OnOK()
{
    if (!UpdateData(TRUE))
        return;
    EndDialog(IDOK);
}

void CDialog::OnCancel() { EndDialog(IDCANCEL); }

BOOL CDialog::PreTranslateMessage(MSG* pMsg)
{
    if (pMsg->message >= WM_KEYFIRST && pMsg->message <= WM_KEYLAST)
        return ::IsDialogMessage(m_hWnd, pMsg);
    return FALSE;
}

BOOL CDialog::OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo)
{
    if (CWnd::OnCmdMsg(nID, nCode, pExtra, pHandlerInfo))
        return TRUE;
    // Only commands (ids from 0x8000 below the system commands) that a dialog does not
    // handle go on to its owner and the application. The ids below are the dialog's own
    // controls: OK, Cancel and the rest of a question belong to the question, and the
    // idle update of its buttons must not ask an owner that uses the same id (the
    // Importing dialog's Add is IDOK) whether they are enabled.
    if ((nCode != CN_COMMAND && nCode != CN_UPDATE_COMMAND_UI) || nID < 0x8000 || nID >= 0xF000)
        return FALSE;
    CWnd* pOwner = GetParent();
    if (pOwner != nullptr && pOwner->OnCmdMsg(nID, nCode, pExtra, pHandlerInfo))
        return TRUE;
    CWinApp* app = AfxGetApp();
    return app != nullptr && app->OnCmdMsg(nID, nCode, pExtra, pHandlerInfo);
}

// ---------------------------------------------------------------- dialog keyboard
namespace {

// A child dialog (a property page, DS_CONTROL) whose controls take part in
// its parent's keyboard handling, as if they were the parent's own.
bool IsControlParent(HWND h)
{
    WindowRecord* rec = AfxFindWindowRecord(h);
    return rec != nullptr && ((rec->exStyle & WS_EX_CONTROLPARENT) ||
                              (rec->className == "#32770" && (rec->style & DS_CONTROL) && (rec->style & WS_CHILD)));
}

bool Usable(HWND h)
{
    DWORD style = static_cast<DWORD>(::GetWindowLong(h, GWL_STYLE));
    return (style & WS_VISIBLE) && !(style & WS_DISABLED);
}

// The controls of a dialog in window order, those of its visible control
// parents (property pages) in their place.
void CollectControls(HWND hParent, std::vector<HWND>& out)
{
    WindowRecord* rec = AfxFindWindowRecord(hParent);
    if (rec == nullptr)
        return;
    for (HWND c : rec->children) {
        if (IsControlParent(c)) {
            if (Usable(c))
                CollectControls(c, out);
        } else {
            out.push_back(c);
        }
    }
}

} // namespace

HWND GetNextDlgTabItem(HWND hDlg, HWND hCtl, BOOL bPrevious)
{
    std::vector<HWND> controls;
    CollectControls(hDlg, controls);
    std::vector<HWND> stops;
    for (HWND c : controls)
        if (Usable(c) && (::GetWindowLong(c, GWL_STYLE) & WS_TABSTOP))
            stops.push_back(c);
    if (stops.empty())
        return nullptr;
    auto it = std::find(stops.begin(), stops.end(), hCtl);
    if (it == stops.end()) {
        // From a control that is no tab stop, the next one after it in window order.
        auto at = std::find(controls.begin(), controls.end(), hCtl);
        if (at != controls.end()) {
            size_t i = static_cast<size_t>(at - controls.begin()), n = controls.size();
            for (size_t step = 1; step < n; ++step) {
                HWND c = controls[bPrevious ? (i + n - step) % n : (i + step) % n];
                if (std::find(stops.begin(), stops.end(), c) != stops.end())
                    return c;
            }
        }
        return bPrevious ? stops.back() : stops.front();
    }
    if (bPrevious)
        return it == stops.begin() ? stops.back() : *(it - 1);
    return (it + 1) == stops.end() ? stops.front() : *(it + 1);
}

void AfxDlgGroupRange(const std::vector<HWND>& kids, size_t i, size_t& start, size_t& end)
{
    start = i;
    while (start > 0 && !(::GetWindowLong(kids[start], GWL_STYLE) & WS_GROUP))
        --start;
    end = i + 1;
    while (end < kids.size() && !(::GetWindowLong(kids[end], GWL_STYLE) & WS_GROUP))
        ++end;
}

HWND GetNextDlgGroupItem(HWND hDlg, HWND hCtl, BOOL bPrevious)
{
    WindowRecord* rec = AfxFindWindowRecord(hDlg);
    if (rec == nullptr || rec->children.empty())
        return nullptr;
    auto& kids = rec->children;
    auto it = std::find(kids.begin(), kids.end(), hCtl);
    if (it == kids.end())
        return kids.front();
    size_t i = static_cast<size_t>(it - kids.begin());
    size_t start = 0, end = 0;
    AfxDlgGroupRange(kids, i, start, end);
    size_t n = end - start;
    for (size_t step = 1; step < n; ++step) {
        size_t j = bPrevious ? start + (i - start + n - step) % n : start + (i - start + step) % n;
        DWORD st = static_cast<DWORD>(::GetWindowLong(kids[j], GWL_STYLE));
        if ((st & WS_VISIBLE) && !(st & WS_DISABLED))
            return kids[j];
    }
    return hCtl;
}

// Arrow keys move the focus to the next control of the group (statics
// passed over); an automatic radio button that gets the focus this way is
// chosen, as if clicked.
static BOOL MoveInGroup(HWND hCtl, BOOL bPrevious)
{
    HWND hParent = ::GetParent(hCtl);
    if (hParent == nullptr)
        return FALSE;
    HWND hNext = hCtl, hFirstStatic = nullptr;
    for (;;) {
        hNext = ::GetNextDlgGroupItem(hParent, hNext, bPrevious);
        if (hNext == nullptr || hNext == hCtl || hNext == hFirstStatic)
            return TRUE;
        if (!(::SendMessage(hNext, WM_GETDLGCODE, 0, 0) & DLGC_STATIC))
            break;
        if (hFirstStatic == nullptr)
            hFirstStatic = hNext;
    }
    ::SetFocus(hNext);
    UINT code = static_cast<UINT>(::SendMessage(hNext, WM_GETDLGCODE, 0, 0));
    if ((code & DLGC_RADIOBUTTON) && (::GetWindowLong(hNext, GWL_STYLE) & BS_TYPEMASK) == BS_AUTORADIOBUTTON &&
        ::SendMessage(hNext, BM_GETCHECK, 0, 0) != BST_CHECKED)
        ::SendMessage(hNext, BM_CLICK, 0, 0);
    return TRUE;
}

// The letter a control's text marks as its mnemonic ("&N"; "&&" shows an
// ampersand); 0 for none.
static char MnemonicOf(HWND hCtl)
{
    CString text;
    CWnd::FromHandle(hCtl)->GetWindowText(text);
    for (int i = 0; i + 1 < text.GetLength(); ++i) {
        if (text[i] != '&')
            continue;
        if (text[i + 1] != '&')
            return text[i + 1];
        ++i;
    }
    return 0;
}

// The control whose text marks `ch` as its mnemonic ("&N"), searched in
// window order after the focus and round; nullptr for none.
static HWND FindMnemonic(HWND hDlg, HWND hFocus, char ch)
{
    std::vector<HWND> controls;
    CollectControls(hDlg, controls);
    if (controls.empty())
        return nullptr;
    auto at = std::find(controls.begin(), controls.end(), hFocus);
    size_t start = at == controls.end() ? controls.size() - 1 : static_cast<size_t>(at - controls.begin());
    char wanted = static_cast<char>(toupper(static_cast<unsigned char>(ch)));
    for (size_t step = 1; step <= controls.size(); ++step) {
        HWND c = controls[(start + step) % controls.size()];
        if (!Usable(c))
            continue;
        UINT kind = static_cast<UINT>(::SendMessage(c, WM_GETDLGCODE, 0, 0));
        if (!(kind & (DLGC_BUTTON | DLGC_STATIC)))
            continue;
        if ((kind & DLGC_STATIC) && (::GetWindowLong(c, GWL_STYLE) & SS_NOPREFIX))
            continue;
        if (toupper(static_cast<unsigned char>(MnemonicOf(c))) == wanted)
            return c;
    }
    return nullptr;
}

// A mnemonic chosen: a label or group box gives the focus to the control
// after it; a button is clicked (a check box or radio button takes the focus too).
static void ActOnMnemonic(HWND hDlg, HWND hCtl)
{
    UINT kind = static_cast<UINT>(::SendMessage(hCtl, WM_GETDLGCODE, 0, 0));
    if (kind & DLGC_STATIC) {
        std::vector<HWND> controls;
        CollectControls(hDlg, controls);
        auto at = std::find(controls.begin(), controls.end(), hCtl);
        for (auto it = at == controls.end() ? at : at + 1; it != controls.end(); ++it) {
            if (!Usable(*it) || (::SendMessage(*it, WM_GETDLGCODE, 0, 0) & DLGC_STATIC))
                continue;
            // A group of choices is entered at the one chosen, as Tab enters it.
            HWND hTarget = *it;
            for (auto choice = it; choice != controls.end(); ++choice) {
                if (choice != it && (::GetWindowLong(*choice, GWL_STYLE) & WS_GROUP))
                    break;
                if (!(::SendMessage(*choice, WM_GETDLGCODE, 0, 0) & DLGC_RADIOBUTTON))
                    break;
                if (Usable(*choice) && ::SendMessage(*choice, BM_GETCHECK, 0, 0) == BST_CHECKED) {
                    hTarget = *choice;
                    break;
                }
            }
            ::SetFocus(hTarget);
            if (::SendMessage(hTarget, WM_GETDLGCODE, 0, 0) & DLGC_HASSETSEL)
                ::SendMessage(hTarget, EM_SETSEL, 0, -1);
            return;
        }
        return;
    }
    if (!(kind & (DLGC_DEFPUSHBUTTON | DLGC_UNDEFPUSHBUTTON)))
        ::SetFocus(hCtl);
    ::SendMessage(hCtl, BM_CLICK, 0, 0);
}

void AfxActOnLabelMnemonic(HWND hLabel)
{
    // The dialog whose keys these are: the controls of a child dialog (a property
    // page) count as its parent's.
    HWND hDlg = ::GetParent(hLabel);
    while (hDlg != nullptr && IsControlParent(hDlg) && ::GetParent(hDlg) != nullptr)
        hDlg = ::GetParent(hDlg);
    if (hDlg == nullptr)
        return;
    // A letter that several labels share goes to the first of them after the focus, as
    // Windows takes it, whichever of them the key reached first.
    HWND hChosen = hLabel;
    if (const char letter = MnemonicOf(hLabel); letter != 0)
        if (HWND hFound = FindMnemonic(hDlg, ::GetFocus(), letter))
            hChosen = hFound;
    ActOnMnemonic(hDlg, hChosen);
}

BOOL IsDialogMessage(HWND hDlg, LPMSG lpMsg)
{
    if (lpMsg == nullptr)
        return FALSE;
    if (lpMsg->hwnd != hDlg && !::IsChild(hDlg, lpMsg->hwnd))
        return FALSE;
    if (lpMsg->message == WM_CHAR || lpMsg->message == WM_SYSCHAR) {
        // Alt and a mnemonic letter act on its control; so does the letter
        // alone while the focus is on a control that takes no characters.
        UINT wants = static_cast<UINT>(
            ::SendMessage(lpMsg->hwnd, WM_GETDLGCODE, lpMsg->wParam, reinterpret_cast<LPARAM>(lpMsg)));
        if (lpMsg->message == WM_CHAR && (wants & (DLGC_WANTCHARS | DLGC_WANTALLKEYS | DLGC_WANTMESSAGE)))
            return FALSE;
        if (lpMsg->wParam <= ' ')
            return FALSE;
        HWND hCtl = FindMnemonic(hDlg, lpMsg->hwnd, static_cast<char>(lpMsg->wParam));
        if (hCtl == nullptr)
            return FALSE;
        ActOnMnemonic(hDlg, hCtl);
        return TRUE;
    }
    if (lpMsg->message != WM_KEYDOWN)
        return FALSE;
    UINT code =
        static_cast<UINT>(::SendMessage(lpMsg->hwnd, WM_GETDLGCODE, lpMsg->wParam, reinterpret_cast<LPARAM>(lpMsg)));
    if (code & DLGC_WANTMESSAGE)
        return FALSE;
    // A control that wants all keys (a multi-line edit taking Return) still
    // leaves Tab to the dialog unless it wants Tab itself.
    if ((code & DLGC_WANTALLKEYS) && lpMsg->wParam != VK_TAB)
        return FALSE;
    switch (lpMsg->wParam) {
        case VK_TAB: {
            // The cycle of tab stops; the dialog itself never takes the focus.
            if ((code & DLGC_WANTTAB) || ::GetKeyState(VK_CONTROL) < 0)
                return FALSE;
            HWND hNext = ::GetNextDlgTabItem(hDlg, ::GetFocus(), ::GetKeyState(VK_SHIFT) < 0);
            if (hNext != nullptr) {
                ::SetFocus(hNext);
                if (::SendMessage(hNext, WM_GETDLGCODE, 0, 0) & DLGC_HASSETSEL)
                    ::SendMessage(hNext, EM_SETSEL, 0, -1);
            }
            return TRUE;
        }
        case VK_ESCAPE: {
            HWND hCancel = ::GetDlgItem(hDlg, IDCANCEL);
            if (hCancel != nullptr && !::IsWindowEnabled(hCancel))
                return TRUE;
            ::SendMessage(hDlg, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), reinterpret_cast<LPARAM>(hCancel));
            return TRUE;
        }
        case VK_RETURN: {
            HWND hFocus = ::GetFocus();
            if (hFocus != nullptr &&
                (::SendMessage(hFocus, WM_GETDLGCODE, 0, 0) & (DLGC_DEFPUSHBUTTON | DLGC_UNDEFPUSHBUTTON))) {
                ::SendMessage(hDlg, WM_COMMAND, MAKEWPARAM(::GetDlgCtrlID(hFocus), BN_CLICKED),
                              reinterpret_cast<LPARAM>(hFocus));
                return TRUE;
            }
            LRESULT def = ::SendMessage(hDlg, DM_GETDEFID, 0, 0);
            UINT id = HIWORD(def) == DC_HASDEFID ? LOWORD(def) : IDOK;
            HWND hDef = ::GetDlgItem(hDlg, static_cast<int>(id));
            if (hDef != nullptr && !::IsWindowEnabled(hDef))
                return TRUE;
            ::SendMessage(hDlg, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), reinterpret_cast<LPARAM>(hDef));
            return TRUE;
        }
        case VK_LEFT:
        case VK_UP:
        case VK_RIGHT:
        case VK_DOWN:
            if (code & DLGC_WANTARROWS)
                return FALSE;
            return MoveInGroup(lpMsg->hwnd, lpMsg->wParam == VK_LEFT || lpMsg->wParam == VK_UP);
        default: return FALSE;
    }
}
