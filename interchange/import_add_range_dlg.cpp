/*
 * Moves the two record numbers between dialog and members and refuses an end that lies before the
 * start.
 */
#include "interchange/import_add_range_dlg.h"

#include "interchange/import_ids.h"
#include "ui/message_box.h"

CImportAddRangeDlg::CImportAddRangeDlg(CWnd* pParent) : CMyDialog(IDD_IMPORT_ADD_RANGE, pParent), m_nStart(1), m_nEnd(0)
{}

void CImportAddRangeDlg::DoDataExchange(CDataExchange* pDX)
{
    CMyDialog::DoDataExchange(pDX);
    DDX_Text(pDX, IDC_IMPORT_RANGE_START, m_nStart);
    DDV_MinMaxInt(pDX, m_nStart, 1, MAX_RECORD_NUMBER);
    DDX_Text(pDX, IDC_IMPORT_RANGE_END, m_nEnd);
    DDV_MinMaxInt(pDX, m_nEnd, 0, MAX_RECORD_NUMBER);
    // An end of 0 is exempt, as it sets no limit. From 10 to 5 is refused, from 5 to 5 passes.
    if (pDX->m_bSaveAndValidate && m_nStart >= 1 && m_nEnd > 0 && m_nEnd < m_nStart) {
        ShowWarning(nullptr, 0, "%s", "Ending record number may not be less than the starting record number.");
        pDX->PrepareEditCtrl(IDC_IMPORT_RANGE_END);
        pDX->Fail();
    }
}
