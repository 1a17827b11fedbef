// The first question of a new database: begin by importing text/CSV data (with the
// offer of the importing tutorial), with the sample kennel, or empty.
#include "document/document_hooks.h"
#include "document/first_use.h"
#include "document/kn_doc.h"
#include "foundation/path_utils.h"
#include "foundation/shell_open.h"
#include "foundation/term_expansion.h"
#include "platform/core/system_time.h"
#include "platform/gui/win_app.h"
#include "ui/message_box.h"
#include "ui/radio_question_dlg.h"

#include <strings.h>

BOOL CKnDoc::s_bImportingTutorialShown = FALSE;
BOOL CKnDoc::s_bTutorialOffered = FALSE;
CString CKnDoc::s_strImportingTutorialPath;

namespace {

// The tutorial as PDF, or as the help file of the same name when the user prefers it.
void OpenImportingTutorial(const CString& strPath)
{
    CString strChosen = strPath;
    if (strPath.GetLength() > 4 && strcasecmp(strPath.Right(4), ".pdf") == 0) {
        const CString strHelp = strPath.Left(strPath.GetLength() - 4) + ".chm";
        if (FileExists(strHelp) &&
            !AskYesNo(nullptr, 0, "%s",
                      "There are both PDF and 'Windows Help' versions of this tutorial.\n\nWould you like to see the "
                      "PDF version?\n\nWould you like to display the PDF version?\n\nClick 'Yes' for the PDF, or 'No' "
                      "to display as a Help file."))
            strChosen = strHelp;
    }
    OpenDocumentWithProgram(strChosen);
}

// The question of a new database. Its Help opens the program's help for the question,
// which without a help file is the user guide that starts with the "First Steps"
// tutorial its note points to; the program says where it looked when there is none.
class CNewDatabaseQuestionDlg : public CRadioQuestionDlg {
public:
    explicit CNewDatabaseQuestionDlg(CWnd* pParent) : CRadioQuestionDlg(IDD_NEW_DATABASE, pParent) {}

protected:
    BOOL OffersHelp() override { return TRUE; }
    afx_msg void OnHelp()
    {
        if (CWinApp* pApp = AfxGetApp())
            pApp->WinHelp(IDD_NEW_DATABASE); // a context: the question's own help
    }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CNewDatabaseQuestionDlg, CRadioQuestionDlg)
    ON_COMMAND(ID_HELP, &CNewDatabaseQuestionDlg::OnHelp)
END_MESSAGE_MAP()

} // namespace

int CKnDoc::AskHowToStart(BOOL& bImportContacts, BOOL& bTutorialOffered)
{
    bImportContacts = FALSE;
    for (;;) {
        CNewDatabaseQuestionDlg question(AfxGetMainWnd());
        question.m_nAnswer = FIRST_USE_SAMPLE;
        const int nStart = question.DoModal() == IDOK ? question.m_nAnswer : FIRST_USE_EMPTY;
        if (nStart != FIRST_USE_IMPORT)
            return nStart;
        if (!IsDocumentInterchangeLayerInstalled()) {
            // This build cannot import yet: say so, and let the user choose again.
            ShowInfo(nullptr, 0, "%s",
                     LPCTSTR(ExpandTermsText("Importing text/CSV data is not available in this version of ~AppName~ "
                                             "yet.\n\nPlease start with the sample data or with an empty database.")));
            continue;
        }
        if (!s_bImportingTutorialShown && !bTutorialOffered && !s_strImportingTutorialPath.IsEmpty()) {
            bTutorialOffered = TRUE;
            s_bTutorialOffered = TRUE;
            if (AskYesNoDefaultNo("RunImportingDataTutorialPrompt", 0, "%s",
                                  LPCTSTR(ExpandTermsText("Would you like to read a tutorial that demonstrates how "
                                                          "to import data into ~AppName~ from a text/CSV file?")))) {
                s_bImportingTutorialShown = TRUE;
                OpenImportingTutorial(s_strImportingTutorialPath);
            }
        }
        CRadioQuestionDlg types(IDD_RECORD_TYPES_TO_IMPORT, AfxGetMainWnd());
        types.m_nAnswer = 0;
        if (types.DoModal() != IDOK)
            continue;
        bImportContacts = types.m_nAnswer == 1;
        return FIRST_USE_IMPORT;
    }
}

BOOL CKnDoc::RunFirstUse()
{
    if (!CRegDoc::OnNewDocument())
        return FALSE;
    // The window shows the new, empty database while the user is asked how to start,
    // not the records and counts of the one that was closed.
    UpdateAllViews(nullptr);
    // The importing tutorial is offered once in a first use, also when an import that did
    // not end brings the question back.
    BOOL bTutorialOffered = FALSE;
    for (;;) {
        BOOL bImportContacts = FALSE;
        const int nStart = AskHowToStart(bImportContacts, bTutorialOffered);
        SetModifiedFlag(FALSE);
        ResetDocSettings();
        if (nStart == FIRST_USE_SAMPLE)
            AddSampleData();
        else if (AfxGetMainWnd() != nullptr) // the advice is about the main window
            ShowAutoSaveAdvice(TRUE);
        m_bAutosaveArmed = FALSE;
        m_nAutosaveDeadline = LONGLONG(AfxGetCurrentTime()) + 60LL * s_nAutoSaveMinutes;
        m_bAutosavedFile = FALSE;
        UpdateAllViewsAndRecordHistory();
        PostInitUpdate();
        if (nStart == FIRST_USE_IMPORT) {
            // Contacts first when asked, then the animals; an import that does not end
            // with OK leaves the database empty and the question is asked again.
            CDocumentInterchangeLayer& interchange = GetDocumentInterchangeLayer();
            BOOL bImported = IsDocumentInterchangeLayerInstalled();
            if (bImported && bImportContacts)
                bImported = interchange.ImportTextOnNewDatabase(this, 0);
            if (bImported)
                bImported = interchange.ImportTextOnNewDatabase(this, 1);
            if (!bImported) {
                if (!CRegDoc::OnNewDocument())
                    return FALSE;
                continue;
            }
        }
        GetHistory().ResetHistory();
        return TRUE;
    }
}
