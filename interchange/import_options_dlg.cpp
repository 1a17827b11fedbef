/*
 * Binds an options dialog to the options record its owner passes in. The record is read and
 * written through m_pOptions on every exchange, so it must outlive the dialog.
 */
#include "interchange/import_options_dlg.h"

#include "interchange/import_ids.h"
#include "interchange/import_options.h"

CImportOptionsDlg::CImportOptionsDlg(CImportDlg* pImportDlg, CImportOptions* pOptions, UINT nTemplateId, CWnd* pParent)
    : CMyDialog(nTemplateId, pParent), m_pImportDlg(pImportDlg), m_pOptions(pOptions)
{}

void CImportOptionsDlg::DoDataExchange(CDataExchange* pDX)
{
    CMyDialog::DoDataExchange(pDX);
    if (GetDlgItem(IDC_IMPORT_PROMPT_AMBIGUITIES) != nullptr) {
        // Seeding nCheck from the record serves both directions: loading sends it to the box,
        // saving overwrites it.
        int nCheck = m_pOptions->m_bPromptToResolveAmbiguities ? 1 : 0;
        DDX_Check(pDX, IDC_IMPORT_PROMPT_AMBIGUITIES, nCheck);
        m_pOptions->m_bPromptToResolveAmbiguities = nCheck != 0;
    }
    if (GetDlgItem(IDC_IMPORT_REMOVE_ACCENTS) != nullptr) {
        int nCheck = m_pOptions->m_bRemoveDiacriticalMarks ? 1 : 0;
        DDX_Check(pDX, IDC_IMPORT_REMOVE_ACCENTS, nCheck);
        m_pOptions->m_bRemoveDiacriticalMarks = nCheck != 0;
    }
}
