// The import dialog's run: the run over its own format with the passes shown in the
// "Importing" dialog, and the run's questions and progress as boxes, dialogs and
// progress windows.
#include "document/document_hooks.h"
#include "document/reg_doc.h"
#include "foundation/number_text.h"
#include "interchange/import_clash_dlg.h"
#include "interchange/import_dlg.h"
#include "interchange/import_ids.h"
#include "interchange/import_pass.h"
#include "interchange/importing_dlg.h"
#include "platform/gui/cursor_wait.h"
#include "record_ui/ent_no_select_dlg.h"
#include "ui/keyboard_letters.h"
#include "ui/message_box.h"
#include "ui/progress_wnd.h"
#include "ui/radio_question_dlg.h"

namespace {

const char kCloseText[] = "&Close";

// The lines of the errors and warnings shown in a message box when the program has no
// list to show them in.
constexpr int kMessagesInBox = 20;

} // namespace

void CImportDlg::RunImport()
{
    if (!UpdateData(TRUE))
        return;
    SaveOptions();
    if (CWnd* pCancel = GetDlgItem(IDCANCEL)) {
        pCancel->SetWindowText(kCloseText);
        // Close takes a letter no other control has (Contacts keeps C).
        GiveControlsLetters(this);
    }
    const BOOL bFromClipboard = m_bHasSourceChoice && m_run.m_pOptions->m_bFromClipboard;
    const CString strFileName = m_run.m_pOptions->m_strFileName;
    m_run.Run(bFromClipboard ? nullptr : strFileName.GetString());
}

// ---- the passes

std::unique_ptr<CImportPass> CImportDlg::MakePass(CImportRun& run)
{
    auto pPass = std::make_unique<CImportPass>(run);
    pPass->SetDisplay(std::make_unique<CImportingDlg>(this, *pPass));
    return pPass;
}

void CImportDlg::RunPass(CImportPass& pass)
{
    // The pass made by MakePass, shown in its dialog; one made otherwise has none.
    CImportingDlg* pDlg = m_pImportingDlg;
    if (pDlg == nullptr || &pDlg->GetPass() != &pass) {
        CImportDecisions::RunPass(pass);
        return;
    }
    pDlg->ShowWindow(SW_SHOW);
    EnableWindow(FALSE);
    pDlg->ShowCurrentRecord();
    WaitForPassEnd(*pDlg);
}

void CImportDlg::OnPassDone() { EnableWindow(TRUE); }

void CImportDlg::OnBeforeCommit()
{
    if (CWnd* pCancel = GetDlgItem(IDCANCEL))
        pCancel->SetFocus();
    UpdateWindow();
    EnableWindow(TRUE);
}

void CImportDlg::OnRunCompleted() { EndDialog(IDOK); }

CString CImportDlg::GetRunMessagesCaption(const CString& strSourceCaption)
{
    CString strCaption = strSourceCaption;
    if (strCaption.IsEmpty() && GetSafeHwnd() != nullptr)
        GetWindowText(strCaption);
    return strCaption;
}

void CImportDlg::WaitForPassEnd(CImportingDlg& dlg)
{
    while (!dlg.GetPass().IsFinished()) {
        if (m_run.m_bAutomatic && dlg.AreCommandsEnabled())
            dlg.PostMessage(WM_COMMAND, IDC_IMPORTING_ADD_ALL, 0);
        if (!AfxGetThread()->PumpMessage()) {
            // The program is asked to end: the pass ends as cancelled.
            dlg.SendMessage(WM_COMMAND, IDCANCEL, 0);
            break;
        }
    }
}

// ---- the decisions

int CImportDlg::ResolveAmbiguousRecord(const CString& strQuestion)
{
    return AskQuestionWithCaptionEx(nullptr, "Resolve Ambiguity", "%s", strQuestion.GetString());
}

int CImportDlg::ResolveAmbiguousLink(const CString& strQuestion)
{
    return AskYesNoCancelDefaultCancelWithCaption(nullptr, "Resolve Ambiguous Link", "%s", strQuestion.GetString());
}

BOOL CImportDlg::ResolveSameWayAgain(const CString& strQuestion)
{
    return AskYesNo(nullptr, 0, "%s", strQuestion.GetString());
}

DWORD CImportDlg::ChooseRecord(const CImportRecordChoice& choice)
{
    CEntNoSelectDlg select(IDD_ENT_NO_SELECT_HELP, m_pImportingDlg);
    select.m_pIndex = choice.pIndex;
    select.m_nInitialRecord = choice.nInitialRecord;
    select.m_excluded = choice.excluded;
    select.m_strTitle = choice.strTitle;
    select.m_strPrompt = choice.strPrompt;
    if (select.DoModal() != IDOK)
        return NO_RECORD;
    return select.m_nSelectedRecord;
}

BOOL CImportDlg::ResolveClash(const CString& strPrompt, int& nChoice, BOOL& bSameForAll)
{
    CImportClashDlg clash(m_pImportingDlg);
    clash.m_strPrompt = strPrompt;
    clash.m_nChoice = nChoice;
    if (clash.DoModal() != IDOK)
        return FALSE;
    nChoice = clash.m_nChoice;
    bSameForAll = clash.m_bSameForAll;
    return TRUE;
}

int CImportDlg::ResolveDecodeError(const CString& strQuestion, BOOL bStepping)
{
    CRadioQuestionDlg question(IDD_IMPORT_FIELD_ERROR, m_pImportingDlg != nullptr ? static_cast<CWnd*>(m_pImportingDlg)
                                                                                  : static_cast<CWnd*>(this));
    question.m_strQuestion = strQuestion;
    question.m_nAnswer = IMPORT_DECODE_EXAMINE;
    if (bStepping)
        question.m_dwDisabled = (1u << IMPORT_DECODE_IGNORE_ONCE) | (1u << IMPORT_DECODE_IGNORE_ALL);
    return question.DoModal() == IDOK ? question.m_nAnswer : IMPORT_DECODE_EXAMINE;
}

BOOL CImportDlg::DisplayImportedColumns()
{
    return AskYesNoWithCaption("PromptDisplayImportColumns", "Display Imported Columns", "%s",
                               "Would you like to include columns for the imported fields in the main window?");
}

void CImportDlg::Warn(const char* pszPromptKey, const CString& strText)
{
    ShowWarning(pszPromptKey, 0, "%s", strText.GetString());
}

void CImportDlg::Inform(const char* pszPromptKey, const CString& strText)
{
    ShowInfo(pszPromptKey, 0, "%s", strText.GetString());
}

void CImportDlg::ReportFailure(const CException& exception) { exception.ReportError(); }

void CImportDlg::ShowRunMessages(CRegDocBase& doc, const CString& strCaption, const CStringArray& messages)
{
    // The list's Help and F1 tell of the report; a window whose help is turned off
    // offers none in its list either.
    if (GetDocumentOutputLayer().ShowErrorsAndWarnings(dynamic_cast<CRegDoc*>(&doc), strCaption,
                                                       GetHelpContext() != 0 ? IDH_IMPORT_REPORT : 0, messages))
        return;
    // Without the program's list, the first lines and the last one in a message.
    CString strText;
    for (INT_PTR i = 0; i < messages.GetSize() && i < kMessagesInBox; ++i)
        strText += messages[i].Mid(1) + "\n";
    if (messages.GetSize() > kMessagesInBox)
        strText += "...\n" + messages[messages.GetSize() - 1].Mid(1);
    ShowWarning(nullptr, 0, "%s", strText.GetString());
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
    m_pProgressMessage->AddBuiltInPicture();
    m_pProgressMessage->Register();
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

CProgressReport* CImportDlg::GetImportProgressReport() { return m_pProgressMessage.get(); }

BOOL CImportDlg::ShowAddAllProgress(int nProcessed, BOOL bShowCount, BOOL bPump)
{
    if (m_pAddAllProgress == nullptr) {
        m_pAddAllProgress = std::make_unique<CProgressWnd>();
        m_pAddAllProgress->AddBuiltInPicture();
        m_pAddAllProgress->Register();
        CWnd* pOwner = m_pImportingDlg != nullptr ? static_cast<CWnd*>(m_pImportingDlg) : static_cast<CWnd*>(this);
        // A source that knows how far it has been read moves a bar too.
        const BOOL bBar = m_run.GetSource().GetPercentRead() >= 0;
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
        const int nPercent = m_run.GetSource().GetPercentRead();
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
