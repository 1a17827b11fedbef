/*
 * Fills a dialog with three read-out texts about a database. OnInitDialog asks two static
 * functions for the name and details, which need just a document and no dialog window, and takes
 * the folder from a static string that must be set before the dialog opens.
 */
#include "document/reg_doc_properties_dlg.h"

#include "document/reg_doc.h"
#include "fields/ent_config.h"
#include "foundation/number_text.h"
#include "storage/reg.h"

CString CRegDocPropertiesDlg::s_strDataFolder;

CRegDocPropertiesDlg::CRegDocPropertiesDlg(CRegDoc* pDoc, CWnd* pParent)
    : CMyDialog(IDD_DATABASE_PROPERTIES, pParent), m_pDoc(pDoc)
{}

// A database without a path, such as one not yet saved, is shown by its title.
CString CRegDocPropertiesDlg::FormatName(CRegDoc* pDoc)
{
    return pDoc->GetPathName().IsEmpty() ? pDoc->GetTitle() : pDoc->GetPathName();
}

CString CRegDocPropertiesDlg::FormatDetails(CRegDoc* pDoc)
{
    CString strDetails;
    const DWORD dwSize = pDoc->GetFileSize();
    // With a size of 0 the whole size line is left out, and the register counts come first.
    if (dwSize > 0) {
        CString strPerRecord;
        const int nRecords = pDoc->GetRecordCount();
        if (nRecords > 999) {
            // Rounds up: 2,500,001 bytes over 1,000 records give 2,501. The sum is made in 64 bits
            // because a size near the DWORD limit would wrap, and the test above also rules out a
            // division by zero.
            const int nBytes = int((ULONGLONG(dwSize) + ULONGLONG(nRecords) - 1) / ULONGLONG(nRecords));
            strPerRecord.Format(" (%s bytes per record)", LPCTSTR(FormatCountNumber(0, nBytes)));
        }
        strDetails.Format(" File size was %s when last written%s\r\n\r\n", LPCTSTR(FormatFileSize(dwSize)),
                          LPCTSTR(strPerRecord));
    }
    for (int i = 0; i < pDoc->GetRegCount(); ++i) {
        CReg* pReg = pDoc->GetReg(i);
        const CEntConfig* pConfig = pReg->GetConfig();
        const CString strSingular = pConfig != nullptr ? pConfig->m_strSingular : CString("record");
        const CString strPlural = pConfig != nullptr ? pConfig->m_strPlural : CString("records");
        strDetails += " " +
                      FormatCountWithNoun(CNT_NOEXPAND, strSingular, strPlural, pReg->GetAllocationMap().GetCount()) +
                      "\r\n";
    }
    return strDetails;
}

BOOL CRegDocPropertiesDlg::OnInitDialog()
{
    CMyDialog::OnInitDialog();
    SetDlgItemText(IDC_DATABASE_PROPERTIES_NAME, FormatName(m_pDoc));
    SetDlgItemText(IDC_DATABASE_PROPERTIES_DETAILS, FormatDetails(m_pDoc));
    SetDlgItemText(IDC_DATABASE_PROPERTIES_FOLDER, s_strDataFolder);
    // TRUE lets Windows give the focus to the dialog's first control.
    return TRUE;
}
