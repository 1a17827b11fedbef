// The registers document's share of a database file's life: new, open, the save
// command's choice of path and the idle step.
#include "document/archive_with_progress_dlg.h"
#include "document/reg_doc.h"

#include "document/reg_doc_config_object_map_mgr.h"
#include "foundation/printer_names.h"
#include "foundation/term_expansion.h"
#include "platform/core/file_system.h"
#include "platform/core/scope_exit.h"
#include "platform/core/system_time.h"
#include "platform/gui/wnd.h"
#include "storage/index_rebuild.h"
#include "storage/reg.h"
#include "storage/reg_transient_state.h"
#include "ui/message_box.h"
#include "ui/progress_wnd.h"

#include <algorithm>
#include <memory>
#include <vector>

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
    // An open that has cleared the document already (the program's document does) reads
    // the file into it as it is: one clear, and the views told once.
    const BOOL bCleared = m_bClearedForReading;
    ScopeExit notCleared([this] { m_bClearedForReading = FALSE; });
    if (!bCleared) {
        DeleteContents();
        UpdateAllViews(nullptr);
    }
    BOOL bLoaded = FALSE;
    BOOL bEmptyFile = FALSE;
    CFile file;
    CFileException openError;
    if (!file.Open(lpszPathName, CFile::modeRead | CFile::shareDenyWrite, &openError)) {
        ReportSaveLoadException(lpszPathName, &openError, FALSE, AFX_IDP_FAILED_TO_OPEN_DOC);
    } else {
        SetModifiedFlag(TRUE);
        m_bClearedForReading = TRUE;
        try {
            CArchive ar(&file, CArchive::load | CArchive::bNoFlushOnDelete);
            ar.m_pDocument = this;
            bEmptyFile = file.GetLength() == 0;
            if (!bEmptyFile)
                Serialize(ar);
            ar.Close();
            file.Close();
            SetModifiedFlag(FALSE);
            bLoaded = TRUE;
        } catch (CException* pException) {
            file.Abort();
            m_bClearedForReading = FALSE;
            DeleteContents();
            ReportSaveLoadException(lpszPathName, pException, FALSE, AFX_IDP_FAILED_TO_OPEN_DOC);
            pException->Delete();
        }
        m_bClearedForReading = FALSE;
    }
    if (!bLoaded && !bCleared) {
        DeleteContents();
        UpdateAllViews(nullptr);
    }
    m_history.ResetHistory();
    if (!IsImportSourceMode()) {
        if (bLoaded && s_bResetPrinters)
            m_pPrinterConfigs->RemoveAll();
        else if (bLoaded && GetDefaultPrinterSpec(nullptr, nullptr, nullptr))
            ResetUnusablePrinterConfigs();
        NotifyLoaded();
        InitRegistersByEntityType();
    }
    if (bLoaded)
        TakeUpLoadRequests();
    if (bLoaded && IsRebuildNeeded())
        SetModifiedFlag(TRUE);
    // An empty file opens as an empty database with nothing to save yet.
    if (bLoaded && bEmptyFile)
        SetModifiedFlag(FALSE);
    return bLoaded;
}

void CRegDoc::ResetUnusablePrinterConfigs()
{
    CStringArray names;
    m_pPrinterConfigs->ResetUnusableObjects(names);
    if (names.GetSize() == 0)
        return;
    CString strNames;
    for (INT_PTR i = 0; i < names.GetSize(); ++i)
        strNames += (i == 0 ? "" : "\n- ") + names[i];
    // The names go in after the terms are expanded: a name is the user's own text.
    const CString strFormat = ExpandTermsText(
        "The following printer/paper configuration(s) were found to be invalid:\n- %s.\n\nIf you are seeing this error "
        "message after transferring your database to a new computer, or after reinstalling Windows, probably what has "
        "happened is that your printer settings within ~AppName~ were specifically configured for the printer you were "
        "previously using.\n\nThe invalid printer configurations have all been reset to use the system default "
        "printer.");
    CString strText;
    strText.Format(strFormat, LPCTSTR(strNames));
    ShowInfo(nullptr, 0, "%s", LPCTSTR(strText));
}

void CRegDoc::TakeUpLoadRequests()
{
    // An import reads the records in index order and asks the user nothing: the indexes
    // are rebuilt without the check.
    if (IsAutomaticCheckRequested() && !IsImportSourceMode()) {
        CheckAndRepair(TRUE);
    } else if (IsAutomaticCheckRequested() || IsIndexRebuildRequested()) {
        std::unique_ptr<CProgressWnd> pProgress;
        if (CWnd* pMainWnd = AfxGetMainWnd(); pMainWnd != nullptr && pMainWnd->m_hWnd != nullptr) {
            pProgress = std::make_unique<CProgressWnd>();
            pProgress->Show(pMainWnd, 0xFFFF, nullptr, "Rebuilding indexes...", PWF_ICON | PWF_STATUS | PWF_PROGRESS);
            pProgress->SetRange(0, CountRecords());
        }
        CRegDocBatchUpdate batch(this);
        for (CReg* pReg : m_registers) {
            std::vector<CRegIndex*> indexes;
            for (int i = 0; i < pReg->GetIndexCount(); ++i)
                indexes.push_back(pReg->GetIndex(i));
            if (!indexes.empty())
                RebuildIndexes(indexes, pProgress.get());
        }
    }
    m_bAutomaticCheckRequested = FALSE;
    m_bIndexRebuildRequested = FALSE;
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
