/*
 * Opens the import dialog that fits a command and reports whether its run completed.
 */
#include "interchange/import_commands.h"

#include "document/kn_doc.h"
#include "document/kn_doc_import_cmds.h"
#include "interchange/import_gedcom_dlg.h"
#include "interchange/import_kn_dlg.h"
#include "interchange/import_text_file_dlg.h"

#include <memory>

BOOL RunKnDocImport(CKnDoc* pDoc, int nImport)
{
    std::unique_ptr<CImportDlg> pDlg;
    switch (nImport) {
        case KNDOC_IMPORT_TEXT_ANIMALS:
        case KNDOC_IMPORT_TEXT_CONTACTS:
            // One dialog serves both text imports; 1 selects animals, 0 contacts.
            pDlg = std::make_unique<CNewImportTextFileDlg>(pDoc, nImport == KNDOC_IMPORT_TEXT_ANIMALS ? 1 : 0);
            break;
        case KNDOC_IMPORT_KN_DATABASE: pDlg = std::make_unique<CImportKnDlg>(pDoc); break;
        case KNDOC_IMPORT_GEDCOM: pDlg = std::make_unique<CImportGedcomDlg>(pDoc); break;
        default: return FALSE;
    }
    pDlg->DoModal();
    // The dialog object outlives its window, so the run can still be asked; its outcome counts,
    // not what DoModal returns.
    return pDlg->GetRun().GetRunOutcome() == CImportRun::RUN_COMPLETED;
}

BOOL ImportFromDatabase(CKnDoc* pDoc, const char* pszPath, CWnd* pParent)
{
    CImportKnDlg dlg(pDoc, pParent);
    // Must be set before DoModal for the dialog to start with it; a null path becomes an empty
    // name.
    dlg.m_options.m_strFileName = pszPath != nullptr ? pszPath : "";
    dlg.DoModal();
    return dlg.GetRun().GetRunOutcome() == CImportRun::RUN_COMPLETED;
}
