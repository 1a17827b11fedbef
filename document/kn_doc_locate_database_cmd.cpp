#include "document/kn_doc_locate_database_cmd.h"

#include "document/document_program.h"
#include "document/kn_doc.h"
#include "document/locate_database_dlg.h"
#include "platform/gui/win_app.h"

CKnDocLocateDatabase::CKnDocLocateDatabase(CKnDoc* pDoc, UINT nId, int nKind) : CCmd<CKnDoc>(pDoc, nId, nKind) {}

void CKnDocLocateDatabase::Execute()
{
    CWinApp* pApp = AfxGetApp();
    CLocateDatabaseDlg dialog(m_pTarget, pApp != nullptr ? pApp->m_pRecentFileList : nullptr, nullptr);
    if (dialog.DoModal() != IDOK || dialog.m_strSelectedPath.IsEmpty())
        return;
    // Opened once this command has ended: the open replaces the document
    // that runs it.
    GetDocumentProgram().OpenDatabaseLater(dialog.m_strSelectedPath);
}
