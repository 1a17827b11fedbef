// The import run: the passes through the format, the end of the change period, the
// columns of the imported fields, and the progress windows shown meanwhile.
#include "document/reg_doc.h"
#include "fields/ent_config.h"
#include "foundation/number_text.h"
#include "interchange/import_dlg.h"
#include "interchange/import_ids.h"
#include "interchange/importing_dlg.h"
#include "platform/core/scope_exit.h"
#include "platform/gui/cursor_wait.h"
#include "storage/reg.h"
#include "storage/reg_index_col_item.h"
#include "ui/message_box.h"
#include "ui/progress_wnd.h"

#include <cstring>

namespace {

const char kCloseText[] = "&Close";

const char kNothingImported[] =
    "No data was imported.\n\nPossible reasons for this include:\n- the imported data is empty\n- or, the imported "
    "data is no different to existing records in your database\n- or, the data is not in the expected format\n- or, "
    "you cancelled the import";

// The record changes above which the pass shows the "Linking" progress message.
constexpr int kLinkingMessageItems = 500;
// The lines of the errors and warnings shown in a message box when the program has no
// list to show them in.
constexpr int kMessagesInBox = 20;

} // namespace

CString CImportDlg::GetIndexBuildingNote(int nChanges)
{
    if (nChanges > 20000)
        return "As you have imported a very large amount of data, this step may take many minutes. Please be patient.";
    if (nChanges > 2000)
        return "As you have imported a lot of data, this step may take a few minutes. Please be patient.";
    if (nChanges > 250)
        return "This step may take a few seconds.";
    return CString();
}

void CImportDlg::RunImport()
{
    if (!UpdateData(TRUE))
        return;
    SaveOptions();
    if (CWnd* pCancel = GetDlgItem(IDCANCEL))
        pCancel->SetWindowText(kCloseText);
    m_nRunOutcome = RUN_STAYED_OPEN;
    CRegDocBatchUpdate batch(m_pDocument);
    // One change period for the whole run: a run that does not complete is taken back
    // whole, so that no half-imported record, link or index entry remains.
    m_pDocument->BeginTransaction(1);
    memset(m_fieldCounts, 0, sizeof(m_fieldCounts));
    m_bIgnoreDecodeErrors = FALSE;

    m_runMessages.RemoveAll();
    m_pedigreeCheck.Clear();

    std::vector<BOOL> wasEmpty;
    for (int i = 0; i < m_pDocument->GetRegCount(); ++i)
        wasEmpty.push_back(m_pDocument->GetReg(i)->GetAllocationMap().GetCount() == 0);

    const BOOL bFromClipboard = m_bHasSourceChoice && m_pOptions->m_bFromClipboard;
    const CString strFileName = m_pOptions->m_strFileName;
    LPCTSTR pszSource = bFromClipboard ? nullptr : strFileName.GetString();
    m_bSourceErrorShown = FALSE;
    const CString strError = OpenSource(pszSource);
    if (!strError.IsEmpty()) {
        m_pDocument->EndTransaction(FALSE);
        if (!m_bSourceErrorShown)
            ShowWarning(nullptr, 0, "%s", strError.GetString());
        return;
    }

    // A run left by an exception releases its source too: nothing reading it (the
    // interchange import reads on a thread of its own) outlives the run.
    ScopeExit closeSourceOnThrow([this, pszSource] { CloseSource(pszSource); });
    m_bSomethingImported = FALSE;
    BOOL bGoOn = TRUE;
    for (int nPass = 0; bGoOn && SelectPass(nPass); ++nPass) {
        CImportingDlg pass(this);
        BOOL bError = FALSE;
        if (!pass.ReadFirstRecord(bError)) {
            bGoOn = !bError;
            continue;
        }
        pass.ShowWindow(SW_SHOW);
        EnableWindow(FALSE);
        pass.ShowCurrentRecord();
        WaitForPassEnd(pass);
        CloseAddAllProgress();
        if (pass.QueuedCount() > kLinkingMessageItems)
            ShowImportProgress("Linking", "Please wait", TRUE);
        bGoOn = pass.IsCompleted() ? pass.ProcessQueues(m_pProgressMessage.get()) : FALSE;
        if (pass.HasChanges())
            m_bSomethingImported = TRUE;
        CloseImportProgress();
        EnableWindow(TRUE);
    }
    closeSourceOnThrow.Dismiss();
    CloseSource(pszSource);

    if (!m_bSomethingImported) {
        m_pDocument->EndTransaction(FALSE);
        ShowWarning("EmptyImportError", 0, "%s", kNothingImported);
        CloseSource(pszSource);
        AddClosingRunMessages();
        ShowRunMessages();
        return;
    }

    if (CWnd* pCancel = GetDlgItem(IDCANCEL))
        pCancel->SetFocus();
    UpdateWindow();
    EnableWindow(TRUE);
    ShowImportProgress(bGoOn ? "Building record indexes" : "Cancelling operation",
                       GetIndexBuildingNote(m_pDocument->GetChangeCount()), TRUE);
    // Columns for what a taken-back run imported would show fields that hold nothing.
    if (bGoOn)
        AddImportedColumns(wasEmpty);
    m_pDocument->EndTransaction(bGoOn, m_pProgressMessage.get());
    AddClosingRunMessages();
    // The pedigree is looked at as it was committed: a run taken back brought nothing.
    if (bGoOn)
        m_pedigreeCheck.Report(*m_pDocument, m_runMessages);
    CloseImportProgress();
    if (bGoOn)
        m_pDocument->SetModifiedFlag(TRUE);
    m_pDocument->UpdateAllViewsAndRecordHistory();
    if (bGoOn) {
        m_nRunOutcome = RUN_COMPLETED;
        EndDialog(IDOK);
    }
    ShowRunMessages();
}

CString CImportDlg::GetRunMessagesCaption()
{
    CString strCaption;
    if (GetSafeHwnd() != nullptr)
        GetWindowText(strCaption);
    return strCaption;
}

void CImportDlg::ShowRunMessages()
{
    if (m_runMessages.GetSize() == 0)
        return;
    if (CRegDoc::s_pfnShowErrorsAndWarnings != nullptr) {
        CRegDoc::s_pfnShowErrorsAndWarnings(m_pDocument, GetRunMessagesCaption(), 0, m_runMessages);
        return;
    }
    // Without the program's list, the first lines and the last one in a message.
    CString strText;
    for (INT_PTR i = 0; i < m_runMessages.GetSize() && i < kMessagesInBox; ++i)
        strText += m_runMessages[i].Mid(1) + "\n";
    if (m_runMessages.GetSize() > kMessagesInBox)
        strText += "...\n" + m_runMessages[m_runMessages.GetSize() - 1].Mid(1);
    ShowWarning(nullptr, 0, "%s", strText.GetString());
}

void CImportDlg::WaitForPassEnd(CImportingDlg& dlg)
{
    while (!dlg.IsFinished()) {
        if (m_bAutomatic && dlg.AreCommandsEnabled())
            dlg.PostMessage(WM_COMMAND, IDC_IMPORTING_ADD_ALL, 0);
        if (!AfxGetThread()->PumpMessage()) {
            // The program is asked to end: the pass ends as cancelled.
            dlg.SendMessage(WM_COMMAND, IDCANCEL, 0);
            break;
        }
    }
}

void CImportDlg::CollectImportedFields(int nRegister, std::vector<EField>& fields) const
{
    fields.clear();
    const CEntConfig* pConfig = m_pDocument->GetReg(nRegister)->GetConfig();
    if (pConfig == nullptr)
        return;
    for (INT_PTR i = 0; i < pConfig->m_allFields.GetSize(); ++i) {
        const EField nField = pConfig->m_allFields.GetAt(i);
        if (GetFieldCount(nRegister, nField) > 0)
            fields.push_back(nField);
    }
}

void CImportDlg::AddImportedColumns(const std::vector<BOOL>& wasEmpty)
{
    BOOL bAsked = FALSE;
    const int nRegisters = std::min(m_pDocument->GetRegCount(), COUNTED_REGISTERS);
    for (int nRegister = 0; nRegister < nRegisters; ++nRegister) {
        std::vector<EField> imported;
        CollectImportedFields(nRegister, imported);
        if (imported.empty())
            continue;
        if (!bAsked && m_nRegisterIndex == 1) {
            if (!AskYesNoWithCaption("PromptDisplayImportColumns", "Display Imported Columns", "%s",
                                     "Would you like to include columns for the imported fields in the main window?"))
                return;
        }
        bAsked = TRUE;
        CReg* pReg = m_pDocument->GetReg(nRegister);
        CRegIndexColItemArray columns;
        if (!wasEmpty[size_t(nRegister)])
            columns = pReg->m_typicalColumns;
        BOOL bAppended = FALSE;
        for (EField nField : imported)
            if (columns.FindByField(nField) < 0) {
                columns.Add(CRegIndexColItem(nField));
                bAppended = TRUE;
            }
        if (!bAppended)
            continue;
        // The record type's standard columns lead, in their order.
        CRegIndexColItemArray ordered;
        for (INT_PTR i = 0; i < pReg->m_builtInTypicalColumns.GetSize(); ++i) {
            const int nAt = columns.Find(pReg->m_builtInTypicalColumns[i]);
            if (nAt >= 0 && ordered.Find(columns[nAt]) < 0)
                ordered.Add(columns[nAt]);
        }
        for (INT_PTR i = 0; i < columns.GetSize(); ++i)
            if (ordered.Find(columns[i]) < 0)
                ordered.Add(columns[i]);
        pReg->SetDefaultIndexColumns(ordered);
        pReg->RefreshSearchColumns();
        if (nRegister == 1 && wasEmpty[size_t(nRegister)]) {
            CRegIndexColItemArray popup;
            for (INT_PTR i = 0; i < pReg->m_popupColumns.GetSize(); ++i) {
                const CRegIndexColItem& item = pReg->m_popupColumns[i];
                if (item.m_nField == field_none || GetFieldCount(nRegister, item.m_nField) > 0)
                    popup.Add(item);
            }
            pReg->SetPopupColumnItems(popup);
        }
    }
}

// ---- progress

void CImportDlg::ShowImportProgress(LPCTSTR pszText, LPCTSTR pszNote, BOOL bBar)
{
    CloseImportProgress();
    const CString strText = pszText != nullptr ? pszText : "";
    const CString strNote = pszNote != nullptr ? pszNote : "";
    if (strNote.IsEmpty()) {
        m_pWaitCursor = std::make_unique<CWaitCursor>();
        return;
    }
    CWnd* pOwner = m_pImportingDlg != nullptr ? static_cast<CWnd*>(m_pImportingDlg) : static_cast<CWnd*>(this);
    const CString strMessage = strText.IsEmpty() ? strNote : strText + "...\n\n" + strNote;
    m_pProgressMessage = std::make_unique<CProgressWnd>();
    // A large run's long steps say how far they are.
    m_pProgressMessage->Show(pOwner, 0xFFFF, nullptr, strMessage, PWF_ICON | (bBar ? PWF_PROGRESS | PWF_SMOOTH : 0));
    m_pProgressMessage->PumpMessages();
}

void CImportDlg::CloseImportProgress()
{
    m_pWaitCursor.reset();
    if (m_pProgressMessage != nullptr) {
        m_pProgressMessage->DestroyWindow();
        m_pProgressMessage.reset();
    }
}

BOOL CImportDlg::ShowAddAllProgress(int nProcessed, BOOL bShowCount, BOOL bPump)
{
    if (m_pAddAllProgress == nullptr) {
        m_pAddAllProgress = std::make_unique<CProgressWnd>();
        CWnd* pOwner = m_pImportingDlg != nullptr ? static_cast<CWnd*>(m_pImportingDlg) : static_cast<CWnd*>(this);
        // A source that knows how far it has been read moves a bar too.
        const BOOL bBar = GetPercentRead() >= 0;
        m_pAddAllProgress->Show(pOwner, 0xFFFF, "Importing", "Importing records...",
                                PWF_TITLE | PWF_BUTTON | PWF_ICON | PWF_STATUS |
                                    (bBar ? PWF_PROGRESS | PWF_SMOOTH : 0));
        if (bBar)
            m_pAddAllProgress->SetRange(0, 100);
    }
    if (bShowCount) {
        const CString strStatus =
            FormatCountWithNoun(0, "import record processed", "import records processed", nProcessed);
        m_pAddAllProgress->SetStatusTextF("%s", strStatus.GetString());
    }
    if (bPump) {
        // Moving the bar lets messages through as well.
        const int nPercent = GetPercentRead();
        if (nPercent >= 0 && m_pAddAllProgress->m_progress.GetSafeHwnd() != nullptr)
            m_pAddAllProgress->SetPos(nPercent);
        else
            m_pAddAllProgress->PumpMessages();
    }
    return m_pAddAllProgress->m_bCancelled;
}

void CImportDlg::CloseAddAllProgress()
{
    if (m_pAddAllProgress != nullptr) {
        m_pAddAllProgress->DestroyWindow();
        m_pAddAllProgress.reset();
    }
}
