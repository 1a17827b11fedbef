// The database check and repair as the document runs it: the questions before it, the
// progress window and the batch of record changes around the registers' five phases,
// and the report after it; and the clearing of every record's History field.
#include "document/reg_doc.h"

#include "document/document_hooks.h"
#include "document/document_program.h"
#include "foundation/term_expansion.h"
#include "platform/gui/wnd.h"
#include "storage/reg.h"
#include "ui/message_box.h"
#include "ui/progress_wnd.h"


namespace {

constexpr int kRecordsForLongRun = 1000;
constexpr UINT kRepairsHelpId = 717;
// Lines a message box shows of a log when the errors and warnings list is missing.
constexpr int kLinesInBox = 30;

void ShowLogInBox(const CStringArray& lines)
{
    CString strText;
    for (INT_PTR i = 0; i < lines.GetSize() && i < kLinesInBox; ++i) {
        const CString& strLine = lines[i];
        const char cKind = strLine.IsEmpty() ? ' ' : strLine[0];
        strText += (cKind == 'E' ? "Error:\t" : cKind == 'W' ? "Warning:\t" : "") + strLine.Mid(1) + "\n";
    }
    if (lines.GetSize() > kLinesInBox)
        strText.AppendFormat("... and %d more", int(lines.GetSize() - kLinesInBox));
    ShowInfoWithCaption(nullptr, "Database Repairs", "%s", LPCTSTR(strText));
}

} // namespace

BOOL CRegDoc::CheckAndRepair(BOOL bAutomatic)
{
    const int nRecords = CountRecords();
    const char* pszTitle = "Repairing Database...";
    if (bAutomatic) {
        if (nRecords > kRecordsForLongRun &&
            !AskYesNo(nullptr, 0, "%s",
                      LPCTSTR(ExpandTermsText(
                          "~AppName~ needs to run internal checks on this database before continuing. This operation "
                          "could take a long time. The exact time taken depends on the size of your database, the "
                          "speed of your computer, and the amount of memory available.\n\nDo you wish to proceed?")))) {
            // Ending the program would lose the changes not yet saved: then the check
            // waits for another time (the background verification stops until the
            // next change).
            if (IsModified()) {
                m_nVerifyRegister = GetRegCount();
                return FALSE;
            }
            ShowInfo(nullptr, 0, "%s", LPCTSTR(ExpandTermsText("~AppName~ will now close.")));
            GetDocumentProgram().EndProgramAtOnce(0);
            // Still here (a test's program): the check waits as above.
            m_nVerifyRegister = GetRegCount();
            return FALSE;
        }
        pszTitle = "Checking Database...";
    } else {
        if (!AskYesNoDefaultNo(nullptr, 0,
                               "This operation will attempt to detect and fix data errors within the database. This "
                               "may result in records being permanently deleted from your database. You are STRONGLY "
                               "recommended to make a backup before doing this.\n\nAre you sure you want to continue?"))
            return FALSE;
        if (nRecords > kRecordsForLongRun &&
            !AskYesNoDefaultNo(nullptr, 0,
                               "This operation could take a long time.\n\nAre you sure you want to continue?"))
            return FALSE;
    }
    CStringArray log;
    {
        // No Cancel button: a run stopped half way would leave the links and indexes
        // half rebuilt.
        CProgressWnd progress;
        progress.AddBuiltInPicture();
        progress.Register();
        progress.Show(AfxGetMainWnd(), 0xFFFF, pszTitle, "", PWF_TITLE | PWF_PROGRESS | PWF_ICON);
        progress.SetRange(0, nRecords);
        CRegDocBatchUpdate batch(this);
        RunCheckAndRepair(&progress, log);
        progress.DestroyWindow();
    }
    UpdateAllViewsAndRecordHistory();
    // The repairs are saved with the next save (the command that asked for a run by
    // the user marks the database modified too).
    SetModifiedFlag();
    if (log.GetSize() == 0)
        ShowInfo(nullptr, 0, "No errors found. Indexes rebuilt.");
    else if (!GetDocumentOutputLayer().ShowErrorsAndWarnings(this, "Database Repairs", kRepairsHelpId, log))
        ShowLogInBox(log);
    return TRUE;
}

void CRegDoc::ClearHistoryFields()
{
    const int nRecords = CountRecords();
    if (!AskYesNoDefaultNo(nullptr, 0, "%s",
                           "This will clear the history field for every record in the database.\n\nAre you sure you "
                           "want to continue?"))
        return;
    {
        // Without a main window the work runs without a progress window.
        std::unique_ptr<CProgressWnd> pProgress;
        if (CWnd* pMainWnd = AfxGetMainWnd(); pMainWnd != nullptr && pMainWnd->m_hWnd != nullptr) {
            pProgress = std::make_unique<CProgressWnd>();
            pProgress->AddBuiltInPicture();
            pProgress->Register();
            pProgress->Show(pMainWnd, 0xFFFF, "Clearing History Fields...", "",
                            PWF_TITLE | PWF_BUTTON | PWF_PROGRESS | PWF_ICON);
            pProgress->SetRange(0, nRecords);
        }
        CRegDocBatchUpdate batch(this);
        for (CReg* pReg : m_registers) {
            // A register that holds history text marks the database modified itself.
            if (!pReg->ClearHistoryFields(pProgress.get()))
                break;
        }
    }
    UpdateAllViewsAndRecordHistory();
}
