/*
 * Runs a dialog whose controls come from the mixin's item list. OnInitDialog creates the controls,
 * lays them out and fits the window around them; afterwards OnCommand feeds control notifications
 * to the mixin, whose posted message comes back through OnItemChangedMessage as one OnItemChanged
 * call per changed item. Items must therefore be added before the dialog opens.
 */
#include "ui/dyn_data_dlg.h"

#include "platform/gui/paint_dc.h"
#include "ui/toolkit_command_ids.h"

#include <algorithm>

BEGIN_MESSAGE_MAP(CDynDataDlg, CMyDialog)
    ON_MESSAGE(WM_DYN_ITEM_CHANGED, &CDynDataDlg::OnItemChangedMessage)
    ON_WM_PAINT()
    ON_COMMAND_RANGE(ID_DYN_PUSH_BUTTON_MENU_FIRST, ID_DYN_PUSH_BUTTON_MENU_LAST, &CDynDataDlg::OnPushButtonMenuCmd)
END_MESSAGE_MAP()

CDynDataDlg::CDynDataDlg(CWnd* pParent)
    : CMyDialog(IDD_DYN_DATA_PROTOTYPES, pParent), CDynDataDlgOrPageMixin(this, FALSE), m_bInitialised(FALSE)
{}

CDynDataDlg::~CDynDataDlg() = default;

BOOL CDynDataDlg::OnInitDialog()
{
    // The controls come before the base class's initialisation because ExchangeItems works on
    // their windows.
    if (!CreateItemControls()) {
        EndDialog(IDABORT);
        return FALSE;
    }
    CMyDialog::OnInitDialog();
    CDynDataDlgOrPageMixin::m_pToolTip = &m_toolTip;
    LayOut();
    if (m_bUseMinMaxInfo &&
        (m_minMaxInfo.ptMinTrackSize.x > m_sizeLayout.cx || m_minMaxInfo.ptMinTrackSize.y > m_sizeLayout.cy)) {
        m_sizeLayout.cx = std::max(static_cast<int>(m_sizeLayout.cx), static_cast<int>(m_minMaxInfo.ptMinTrackSize.x));
        m_sizeLayout.cy = std::max(static_cast<int>(m_sizeLayout.cy), static_cast<int>(m_minMaxInfo.ptMinTrackSize.y));
        int bw = m_sizeButton.cx, bh = m_sizeButton.cy;
        // Both buttons move to the enlarged corner. For a width of 300, a unit of 8 and buttons 75
        // wide, Cancel lands at 217 and OK at 134.
        int x = m_sizeLayout.cx - m_nUnitX - bw, y = m_sizeLayout.cy - m_nUnitY - bh;
        if (CWnd* cancel = GetDlgItem(IDCANCEL))
            cancel->MoveWindow(x, y, bw, bh);
        if (CWnd* ok = GetDlgItem(IDOK))
            ok->MoveWindow(x - m_nUnitX - bw, y, bw, bh);
    }
    CRect rcWindow, rcClient;
    GetWindowRect(&rcWindow);
    GetClientRect(&rcClient);
    // Window size minus client size is the border and caption, so the client area comes out
    // exactly as large as m_sizeLayout.
    SetWindowPos(nullptr, 0, 0, rcWindow.Width() - rcClient.Width() + m_sizeLayout.cx,
                 rcWindow.Height() - rcClient.Height() + m_sizeLayout.cy, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    CenterWindow();
    CWnd::Invalidate(TRUE);
    m_bInitialised = TRUE;
    // FALSE keeps the focus that LayOut has given to an item.
    return FALSE;
}

void CDynDataDlg::OnItemChanged(int) {}

void CDynDataDlg::DoDataExchange(CDataExchange* pDX)
{
    CMyDialog::DoDataExchange(pDX);
    ExchangeItems(pDX);
}

BOOL CDynDataDlg::OnCommand(WPARAM wParam, LPARAM lParam)
{
    NoteCommand(wParam, lParam);
    return CMyDialog::OnCommand(wParam, lParam);
}

LRESULT CDynDataDlg::OnItemChangedMessage(WPARAM, LPARAM)
{
    // The changed marks are cleared before the first handler runs, so a change made inside
    // OnItemChanged is recorded afresh.
    for (int item : TakeChangedItems())
        OnItemChanged(item);
    return 0;
}

void CDynDataDlg::OnPaint()
{
    CPaintDC dc(this);
    PaintSeparators(&dc);
}

void CDynDataDlg::OnPushButtonMenuCmd(UINT) {}
