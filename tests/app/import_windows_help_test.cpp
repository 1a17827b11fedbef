// F1 in each window of an import opens the user guide at the section of its Importing
// Data chapter that tells of that window: a text file's import and options at the CSV
// import, its layouts and columns (and a column that does not decode) at matching the
// columns, the pass window with its clash and range questions at records that are there
// already, a new database's import at starting from the spreadsheet, the GEDCOM and
// Kennora imports (a GEDCOM tag's column too) at their own sections.
#include "app/shell_globals.h"
#include "document/collection_kinds.h"
#include "document/config_object_map_mgr.h"
#include "document/config_objects_dlg.h"
#include "document/document_hooks.h"
#include "document/kn_doc.h"
#include "document/kn_doc_import_cmds.h"
#include "document/reg_doc_settings.h"
#include "interchange/import_dlg.h"
#include "interchange/import_ids.h"
#include "interchange/import_item_list_pair.h"
#include "interchange/import_text_file_dlg.h"
#include "interchange/import_text_file_layout.h"
#include "interchange/import_text_file_options.h"
#include "platform/gui/shell.h"
#include "storage/ent.h"
#include "storage/reg.h"
#include "tests/app/found_help_files.h"
#include "tests/app/guide_in_evince.h"
#include "tests/app/sample_kennel.h"
#include "tests/support/scratch_directory.h"
#include "tests/support/window_keys.h"
#include "ui/radio_question_dlg.h"

#include <QTimer>

#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <string>
#include <vector>

namespace {

// The windows whose help was asked for, by a name of the test's, and the section of the
// guide each opened ("" when the guide was not opened at one place).
std::map<std::string, std::string> g_sectionOfWindow;

// The section of the guide that the help just asked for opened it at.
void NoteSectionOpened(const char* pszWindow)
{
    std::string strSection;
    // "evince|--named-dest=SECTION|guide"
    const std::string strOption = "|--named-dest=";
    const std::vector<std::string>& started = CGuideInEvince::s_started;
    if (started.size() == 1 && CGuideInEvince::s_opened.empty()) {
        const size_t nAt = started[0].find(strOption);
        if (nAt != std::string::npos) {
            const size_t nFrom = nAt + strOption.size();
            strSection = started[0].substr(nFrom, started[0].find('|', nFrom) - nFrom);
        }
    }
    g_sectionOfWindow[pszWindow] = strSection;
}

void NoteF1(const char* pszWindow, CWnd* pWnd)
{
    CString strCaption;
    pWnd->GetWindowText(strCaption);
    CGuideInEvince::Clear();
    PumpEventsFor(20);
    EXPECT_TRUE(PressKeyIn(strCaption, Qt::Key_F1)) << strCaption.GetString();
    PumpEventsFor(20);
    NoteSectionOpened(pszWindow);
}

void NoteHelpButton(const char* pszWindow, CWnd* pWnd)
{
    CGuideInEvince::Clear();
    CWnd* pHelp = pWnd->GetDlgItem(IDC_IMPORT_HELP);
    ASSERT_NE(nullptr, pHelp);
    EXPECT_TRUE(pHelp->IsWindowVisible() && pHelp->IsWindowEnabled());
    pWnd->SendMessage(WM_COMMAND, MAKEWPARAM(IDC_IMPORT_HELP, BN_CLICKED), LPARAM(pHelp->GetSafeHwnd()));
    PumpEventsFor(20);
    NoteSectionOpened(pszWindow);
}

// Births of the kennel: a newcomer with a date that is no date, then an animal that is
// there already.
void StoreBirthsLayout(CKnDoc& doc)
{
    CImportTextFileLayout layout;
    layout.m_nQuoteKind = 2;
    layout.m_items.Add("+;34;0;1;1;");
    layout.m_items.Add("+;47;0;1;1;A:dd/mm/yyyy");
    auto* pLayouts = dynamic_cast<CConfigObjectMapMgr*>(doc.GetAnimals().GetCollection(REG_COLLECTION_IMPORT_LAYOUTS));
    ASSERT_NE(nullptr, pLayouts);
    pLayouts->SetObject("Births", layout.SaveToString(), layout.m_nObjectValue);
}

// The text file's import in manual mode, from its window through its options and layouts
// to each question of its pass.
void ImportTextByHand(CKnDoc& doc, CMainFrame& frame, const ScratchDirectory& scratch)
{
    StoreBirthsLayout(doc);
    CReg& animals = doc.GetAnimals();
    const CString strExisting = animals.GetEnt(animals.GetAllocationMap().FindNextSet(0))->GetFieldText(a_str_name);
    const std::string path = scratch.PathOf("births.csv");
    std::ofstream(path, std::ios::binary)
        << "Name,Born\r\nLarkspur Newcomer,31/02/2022\r\n" + std::string(strExisting.GetString()) + ",01/03/2022\r\n";
    CImportTextFileOptions options;
    options.m_strLayoutName = "Births";
    options.m_strFileName = path.c_str();
    options.m_bFromClipboard = FALSE;
    doc.GetDocSettings().SetImportTextData(1, options.SaveToString());

    AfxPushModalAnswer("Import Records From Text File", [](CWnd* pImport) {
        NoteF1("text import", pImport);
        AfxPushModalAnswer("Import Text File Options", [](CWnd* pOptions) {
            NoteF1("text import options", pOptions);
            return IDCANCEL;
        });
        pImport->SendDlgItemMessage(IDC_IMPORT_OPTIONS, BM_CLICK, 0, 0);
        AfxPushModalAnswer("Configure Import Layouts", [](CWnd* pLayouts) {
            NoteF1("layouts", pLayouts);
            AfxPushModalAnswer("Current import fields", [](CWnd* pEditor) {
                NoteF1("layout", pEditor);
                AfxPushModalAnswer("Import Date Field", [](CWnd* pDate) {
                    NoteF1("date column", pDate);
                    return IDCANCEL;
                });
                pEditor->SendDlgItemMessage(IDC_IMPORT_ITEMS_CURRENT, LB_SETCURSEL, 1, 0);
                pEditor->SendDlgItemMessage(IDC_IMPORT_ITEMS_EDIT, BM_CLICK, 0, 0);
                return IDCANCEL;
            });
            pLayouts->SendDlgItemMessage(IDC_CONFIG_OBJECTS_LIST, LB_SETCURSEL, 0, 0);
            pLayouts->SendDlgItemMessage(IDC_CONFIG_OBJECTS_UPDATE, BM_CLICK, 0, 0);
            return IDCANCEL;
        });
        pImport->SendDlgItemMessage(IDC_IMPORT_TEXT_LAYOUTS, BM_CLICK, 0, 0);
        pImport->CheckRadioButton(IDC_IMPORT_AUTOMATIC, IDC_IMPORT_MANUAL, IDC_IMPORT_MANUAL);
        pImport->SendDlgItemMessage(IDOK, BM_CLICK, 0, 0);
        return AFX_MODAL_KEEP_OPEN;
    });
    // The newcomer's date stops the first record; the user looks at it in the pass window,
    // asks for a range and leaves it, adds the newcomer and meets the animal there already.
    AfxPushModalAnswer("Import Field Error", [](CWnd* pQuestion) {
        NoteF1("field error", pQuestion);
        // Once the pass window shows the record.
        auto* pWaiting = new QTimer;
        pWaiting->setInterval(10);
        QObject::connect(pWaiting, &QTimer::timeout, [pWaiting] {
            CWnd* pImporting = CWnd::FindWindow(nullptr, "Importing");
            if (pImporting == nullptr || !pImporting->IsWindowVisible())
                return;
            pWaiting->stop();
            pWaiting->deleteLater();
            NoteF1("importing", pImporting);
            NoteHelpButton("importing's Help button", pImporting);
            AfxPushModalAnswer("Import Record Range", [](CWnd* pRange) {
                NoteF1("range", pRange);
                return IDCANCEL;
            });
            pImporting->SendMessage(WM_COMMAND, IDC_IMPORTING_ADD_RANGE, 0);
            AfxPushModalAnswer("Importing Clash", [](CWnd* pClash) {
                NoteF1("clash", pClash);
                pClash->CheckRadioButton(IDC_IMPORT_CLASH_FIRST, IDC_IMPORT_CLASH_LAST, IDC_IMPORT_CLASH_FIRST + 1);
                pClash->SendDlgItemMessage(IDOK, BM_CLICK, 0, 0);
                return AFX_MODAL_KEEP_OPEN;
            });
            pImporting->SendMessage(WM_COMMAND, IDOK, 0);
            pImporting->SendMessage(WM_COMMAND, IDOK, 0);
        });
        pWaiting->start();
        pQuestion->CheckRadioButton(IDC_RADIOQ_FIRST, 40033, 40031);
        pQuestion->SendDlgItemMessage(IDOK, BM_CLICK, 0, 0);
        return AFX_MODAL_KEEP_OPEN;
    });
    frame.SendMessage(WM_COMMAND, ID_IMPORT_TEXT_ANIMALS, 0);
}

void OpenGedcomImport(CKnDoc&, CMainFrame& frame, const ScratchDirectory&)
{
    AfxPushModalAnswer("Import GEDCOM", [](CWnd* pImport) {
        NoteF1("GEDCOM import", pImport);
        AfxPushModalAnswer("Import GEDCOM Options", [](CWnd* pOptions) {
            NoteF1("GEDCOM options", pOptions);
            return IDCANCEL;
        });
        pImport->SendDlgItemMessage(IDC_IMPORT_OPTIONS, BM_CLICK, 0, 0);
        AfxPushModalAnswer("GEDCOM Tag", [](CWnd* pTag) {
            NoteF1("GEDCOM tag", pTag);
            return IDCANCEL;
        });
        pImport->SendDlgItemMessage(IDC_IMPORT_ITEMS_AVAILABLE, LB_SETCURSEL, 0, 0);
        pImport->SendDlgItemMessage(IDC_IMPORT_ITEMS_ADD, BM_CLICK, 0, 0);
        return IDCANCEL;
    });
    frame.SendMessage(WM_COMMAND, ID_IMPORT_GEDCOM, 0);
}

void OpenKennoraImport(CKnDoc&, CMainFrame& frame, const ScratchDirectory&)
{
    AfxPushModalAnswer("Import From Kennora", [](CWnd* pImport) {
        NoteF1("Kennora import", pImport);
        AfxPushModalAnswer("Import From Kennora Options", [](CWnd* pOptions) {
            NoteF1("Kennora options", pOptions);
            return IDCANCEL;
        });
        pImport->SendDlgItemMessage(IDC_IMPORT_OPTIONS, BM_CLICK, 0, 0);
        return IDCANCEL;
    });
    frame.SendMessage(WM_COMMAND, ID_DATABASE_IMPORT_FROM_KENNORA, 0);
}

void OpenNewDatabaseImports(CKnDoc& doc, CMainFrame&, const ScratchDirectory&)
{
    for (const int nRegister : {1, 0}) {
        AfxPushModalAnswer("From Text/CSV", [nRegister](CWnd* pImport) {
            NoteF1(nRegister == 1 ? "new database's animals" : "new database's contacts", pImport);
            return IDCANCEL;
        });
        GetDocumentInterchangeLayer().ImportTextOnNewDatabase(&doc, nRegister);
    }
}

TEST(ImportWindowsHelp, F1InEachImportWindowOpensTheGuideAtItsSection)
{
    CMainFrame* frame = OpenSampleKennel();
    ASSERT_NE(frame, nullptr);
    auto* doc = dynamic_cast<CKnDoc*>(frame->GetActiveDocument());
    ASSERT_NE(doc, nullptr);
    ScratchDirectory scratch("stirpex-import-windows-help");
    const std::string guide = scratch.PathOf("User-Guide-BritishEnglish.pdf");
    std::ofstream(guide) << "%PDF-1.4";
    const CGuideInEvince viewer(guide);
    CImportDlg::s_bLegalWarningShown = TRUE;
    g_sectionOfWindow.clear();

    for (auto open : {&ImportTextByHand, &OpenGedcomImport, &OpenKennoraImport, &OpenNewDatabaseImports}) {
        open(*doc, *frame, scratch);
        AfxPumpUntilIdle();
    }
    EXPECT_EQ(0, AfxGetModalAnswerCount());
    AfxClearModalAnswers();

    const std::map<std::string, std::string> expected = {
        {"text import", "import-text"},
        {"text import options", "import-text"},
        {"layouts", "import-layout"},
        {"layout", "import-layout"},
        {"date column", "import-layout"},
        {"field error", "import-layout"},
        {"importing", "import-clash"},
        {"importing's Help button", "import-clash"},
        {"range", "import-clash"},
        {"clash", "import-clash"},
        {"GEDCOM import", "import-gedcom"},
        {"GEDCOM options", "import-gedcom"},
        {"GEDCOM tag", "import-gedcom"},
        {"Kennora import", "import-opsx"},
        {"Kennora options", "import-opsx"},
        {"new database's animals", "import-new-database"},
        {"new database's contacts", "import-new-database"},
    };
    EXPECT_EQ(expected, g_sectionOfWindow);
    doc->SetModifiedFlag(FALSE);
}

} // namespace
