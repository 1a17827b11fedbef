/*
 * Shows an index's records in a dialog and keeps the chosen row readable after the window is gone.
 * OnInitDialog binds the list, gives it the index, fits columns and dialog to the values, and only
 * then lets the base class run the data exchange that selects the starting row. On OK the exchange
 * stores the current row in m_nRow, from which GetSelectedRecordNo finds the record once the list
 * window no longer exists.
 */
#include "record_ui/reg_index_dlg.h"

#include "platform/gui/data_exchange.h"
#include "platform/gui/work_area.h"
#include "storage/reg_index.h"

#include <algorithm>

BEGIN_MESSAGE_MAP(CRegIndexDlg, CMyDialog)
    ON_NOTIFY(LWN_ACTIVATE, IDC_REG_INDEX_LIST, &CRegIndexDlg::OnListActivate)
END_MESSAGE_MAP()

CRegIndexDlg::CRegIndexDlg(UINT nTemplateId, CWnd* pParent)
    : CMyDialog(nTemplateId, pParent), m_pIndex(nullptr), m_nRow(-1)
{
    m_wndList.RegisterWindowClass(IDC_REG_INDEX_LIST);
}

BOOL CRegIndexDlg::OnInitDialog()
{
    // An empty list would leave nothing to choose, so the dialog ends before any control is set
    // up.
    if (m_pIndex == nullptr || m_pIndex->GetCount() == 0) {
        EndDialog(3);
        return FALSE;
    }
    // The list is given its index before the data exchange selects a row in it.
    CListWnd::BindPendingControls(this);
    m_wndList.SetFont(GetFont());
    m_wndList.SetIndex(m_pIndex, m_strSettingsName);
    // The dialog's few rows show whole: its columns fit their values, side by side as far
    // as the screen allows.
    m_wndList.FitColumnsToValues();
    WidenToTheList();
    m_wndList.SyncToIndex(FALSE);
    CMyDialog::OnInitDialog();
    GotoDlgCtrl(&m_wndList);
    // FALSE tells the dialog manager that the focus was already set, here to the list; TRUE would
    // move it to the default control.
    return FALSE;
}

void CRegIndexDlg::DoDataExchange(CDataExchange* pDX)
{
    CMyDialog::DoDataExchange(pDX);
    if (m_wndList.GetSafeHwnd() == nullptr)
        return;
    if (pDX->m_bSaveAndValidate) {
        m_nRow = m_wndList.GetCurSel();
        return;
    }
    if (m_nRow < 0 && m_wndList.GetRowCount() > 0)
        m_nRow = 0;
    // A starting row beyond the end of the list is ignored and leaves the list's own selection in
    // place.
    if (m_nRow >= 0 && m_nRow < m_wndList.GetRowCount()) {
        m_wndList.SetCurSel(m_nRow);
        m_wndList.ScrollToSelection(TRUE);
    }
    m_wndList.Invalidate();
}

void CRegIndexDlg::WidenToTheList()
{
    CRect list, window, area;
    m_wndList.GetClientRect(&list);
    GetWindowRect(&window);
    if (!::SystemParametersInfo(SPI_GETWORKAREA, 0, &area, 0))
        return;
    // The smaller of what the columns lack and what the screen still allows. With content 700 wide
    // in a list of 500, and a window of 1150 on a work area of 1280, the dialog grows by 130, not
    // 200.
    const int dx = std::min(m_wndList.m_cxContent - list.Width(), area.Width() - window.Width());
    if (dx <= 0)
        return;
    CRect listRect;
    m_wndList.GetWindowRect(&listRect);
    ScreenToClient(&listRect);
    // The list and what spans its width grow; what stands right of its middle (the
    // buttons) moves along.
    for (CWnd* pChild = GetWindow(GW_CHILD); pChild != nullptr; pChild = pChild->GetWindow(GW_HWNDNEXT)) {
        CRect rect;
        pChild->GetWindowRect(&rect);
        ScreenToClient(&rect);
        if (rect.left > listRect.CenterPoint().x)
            rect.OffsetRect(dx, 0);
        else if (rect.right >= listRect.right)
            rect.right += dx;
        else
            continue;
        pChild->SetWindowPos(nullptr, rect.left, rect.top, rect.Width(), rect.Height(), SWP_NOZORDER | SWP_NOACTIVATE);
    }
    SetWindowPos(nullptr, 0, 0, window.Width() + dx, window.Height(), SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

DWORD CRegIndexDlg::GetSelectedRecordNo() const
{
    // The live row counts while the list window exists, the stored one afterwards.
    const int nRow = m_wndList.GetSafeHwnd() != nullptr ? m_wndList.GetCurSel() : m_nRow;
    return m_wndList.GetRecordNoAt(nRow);
}

void CRegIndexDlg::OnListActivate(NMHDR*, LRESULT* pResult)
{
    *pResult = 0;
    // Posted rather than sent, so the list finishes its notification before the dialog starts to
    // close.
    PostMessage(WM_COMMAND, IDOK);
}
