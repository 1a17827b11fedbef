// The registers document's share of a database file's life: new, open, the save
// command's choice of path and the idle step.
#include "document/archive_with_progress_dlg.h"
#include "document/reg_doc.h"

#include "document/reg_doc_config_object_map_mgr.h"
#include "platform/core/file_system.h"
#include "platform/core/system_time.h"
#include "storage/reg.h"
#include "storage/reg_transient_state.h"
#include "ui/message_box.h"

#include <algorithm>

BOOL CRegDoc::s_bDontPromptToSave = FALSE;
BOOL CRegDoc::s_bResetPrinters = FALSE;

BOOL CRegDoc::OnNewDocument()
{
    DeleteContents();
    SetModifiedFlag(FALSE);
    UpdateAllViews(nullptr);
    if (!CDocument::OnNewDocument())
        return FALSE;
    m_history.ResetHistory();
    NotifyLoaded();
    InitRegistersByEntityType();
    SetModifiedFlag(FALSE);
    return TRUE;
}

BOOL CRegDoc::OnOpenDocument(LPCTSTR lpszPathName)
{
    DeleteContents();
    UpdateAllViews(nullptr);
    BOOL bLoaded = FALSE;
    CFile file;
    CFileException openError;
    if (!file.Open(lpszPathName, CFile::modeRead | CFile::shareDenyWrite, &openError)) {
        ReportSaveLoadException(lpszPathName, &openError, FALSE, AFX_IDP_FAILED_TO_OPEN_DOC);
    } else {
        DeleteContents();
        SetModifiedFlag(TRUE);
        try {
            CArchive ar(&file, CArchive::load | CArchive::bNoFlushOnDelete);
            ar.m_pDocument = this;
            if (file.GetLength() != 0)
                Serialize(ar);
            ar.Close();
            file.Close();
            SetModifiedFlag(FALSE);
            bLoaded = TRUE;
        } catch (CException* pException) {
            file.Abort();
            DeleteContents();
            ReportSaveLoadException(lpszPathName, pException, FALSE, AFX_IDP_FAILED_TO_OPEN_DOC);
            pException->Delete();
        }
    }
    if (!bLoaded) {
        DeleteContents();
        UpdateAllViews(nullptr);
    }
    m_history.ResetHistory();
    if (!IsImportSourceMode()) {
        // Printer and paper configurations are checked against this computer's printers
        // by the output layer when it is installed.
        if (bLoaded && s_bResetPrinters)
            m_pPrinterConfigs->RemoveAll();
        NotifyLoaded();
        InitRegistersByEntityType();
    }
    if (bLoaded && IsRebuildNeeded())
        SetModifiedFlag(TRUE);
    return bLoaded;
}

BOOL CRegDoc::DoFileSave()
{
    const CString strPath = GetPathName();
    const DWORD dwAttributes = strPath.IsEmpty() ? INVALID_FILE_ATTRIBUTES : ::GetFileAttributes(strPath);
    const BOOL bReadOnly = dwAttributes != INVALID_FILE_ATTRIBUTES && (dwAttributes & FILE_ATTRIBUTE_READONLY) != 0;
    if (strPath.IsEmpty() || bReadOnly)
        return DoSave(nullptr);
    return DoSave(strPath);
}

BOOL CRegDoc::SaveModified()
{
    if (!IsModified())
        return TRUE;
    const CString strName = AfxDocumentDisplayName(this);
    int nAnswer = IDYES;
    if (!IsSavePromptSkipped())
        nAnswer = AskYesNoCancel(nullptr, 0, "Save changes to %s?", LPCTSTR(strName));
    if (nAnswer == IDNO && HasExtensiveChanges())
        nAnswer = AskYesNoCancel(nullptr, 0,
                                 "You appear to have made extensive changes. In case you just clicked 'No' by mistake, "
                                 "please confirm your selection.\n\nDo you want to save the changes to %s?",
                                 LPCTSTR(strName));
    if (nAnswer == IDCANCEL)
        return FALSE;
    return nAnswer == IDYES ? DoFileSave() : TRUE;
}

BOOL CRegDoc::OnIdle(LONG lCount)
{
    const LONGLONG nNow = LONGLONG(AfxGetCurrentTime());
    if (lCount > 0 && nNow == m_nLastIdleSecond)
        return FALSE;
    m_nLastIdleSecond = nNow;
    for (CReg* pReg : m_registers) {
        if (CRegTransientState* pState = pReg->GetTransientState())
            pState->OnIdle();
    }
    return FALSE;
}

BOOL CRegDoc::OnIdleAll(LONG lCount)
{
    BOOL bMore = FALSE;
    // A document may go away while another one's idle step runs.
    const std::vector<CRegDoc*> documents = GetDocuments();
    for (CRegDoc* pDoc : documents) {
        const auto& current = GetDocuments();
        if (std::find(current.begin(), current.end(), pDoc) != current.end())
            bMore |= pDoc->OnIdle(lCount);
    }
    return bMore;
}
