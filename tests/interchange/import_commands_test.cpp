// The imports as a user runs them: the document's Import commands (greyed until the
// program installs the imports), a GEDCOM file imported into a new database and its
// pedigree read back, and the import from another database file with its checks.
#include "tests/interchange/import_test_support.h"
#include "tests/support/source_folders.h"

#include "document/kn_doc_import_cmds.h"
#include "document/locate_database_dlg.h"
#include "interchange/import_gedcom_dlg.h"
#include "interchange/import_kn_dlg.h"
#include "interchange/interchange_layer.h"
#include "platform/gui/cmd_ui.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include <unistd.h>

namespace {

// The folder is made when needed but the named file isn't, and nothing here removes either. The
// same name gives the same path for the whole process, so a second save under "source.kdb" lands
// on the first one.
std::string ScratchPath(const char* pszName)
{
    // Without the variable the system's temporary folder is used. The path object behind that
    // c_str() lives only until the end of the statement that builds the folder name, so the
    // pointer must not be kept beyond it.
    const char* pszFolder = getenv("STIRPEX_TEST_SCRATCH");
    // a folder per process: ctest runs the import tests side by side, and every database
    // save in one folder waits for the others' temporary file
    const std::string folder =
        std::string(pszFolder != nullptr ? pszFolder : std::filesystem::temp_directory_path().c_str()) +
        "/import-commands-" + std::to_string(::getpid());
    // An existing folder is no error here, so every call can ask for it without checking first.
    std::filesystem::create_directories(folder);
    return folder + "/" + pszName;
}

class ImportCommands : public ImportTest {
protected:
    // Each test starts before the program's imports are installed, whatever ran before.
    void SetUp() override
    {
        ImportTest::SetUp();
        InstallDocumentInterchangeLayer(nullptr);
    }
    void TearDown() override
    {
        // The hooks go before the base fixture is torn down, so that what one test installed
        // doesn't reach the next test in the same process.
        UninstallImportHooks();
        ImportTest::TearDown();
    }
    // Whether the command is enabled, as the menu asks it.
    bool IsEnabled(UINT nId)
    {
        // Stands in for a menu item and notes what the update handler asks for: 1 enabled, 0
        // greyed, and -1 when no handler called Enable.
        struct CState : CCmdUI {
            int nEnabled = -1;
            void Enable(BOOL bOn) override { nEnabled = bOn ? 1 : 0; }
        } state;
        state.m_nID = nId;
        Doc().OnCmdMsg(nId, CN_UPDATE_COMMAND_UI, &state, nullptr);
        // The untouched -1 counts as not enabled too, so a false result doesn't tell a greyed
        // command from one nobody answered for.
        return state.nEnabled == 1;
    }
    // The animal's parent's name, through its link ("" when none).
    std::string Parent(const std::string& strAnimal, EField nLink)
    {
        // An animal that isn't found gives "<missing>", which keeps a wrong name in a test apart
        // from an animal with no such parent.
        const DWORD nAnimal = Animal(strAnimal.c_str());
        return nAnimal == NO_RECORD ? "<missing>" : LinkedName(nAnimal, nLink);
    }
};

TEST_F(ImportCommands, TheImportCommandsWaitForTheProgramsImports)
{
    const UINT ids[] = {ID_IMPORT_TEXT_ANIMALS, ID_IMPORT_TEXT_CONTACTS, ID_IMPORT_KN_DATABASE, ID_IMPORT_GEDCOM};
    UninstallImportHooks();
    for (UINT nId : ids)
        EXPECT_FALSE(IsEnabled(nId)) << nId;
    InstallInterchangeLayer();
    for (UINT nId : ids)
        EXPECT_TRUE(IsEnabled(nId)) << nId;
    EXPECT_TRUE(IsDocumentInterchangeLayerInstalled());
}

TEST_F(ImportCommands, AGedcomFileImportedThroughTheCommandGivesTheRightPedigree)
{
    InstallInterchangeLayer();
    const std::string strPath = std::string(TestSharedDir()) + "/testdata/gedcom/willis-ansel.ged";
    // The answer is queued before the command is sent, because the command doesn't return until
    // its dialog is done. It holds strPath by reference, so the string has to outlive the command.
    AfxPushModalAnswer("Import GEDCOM", [&](CWnd* pDlg) {
        pDlg->SetDlgItemText(IDC_IMPORT_FILE_NAME, strPath.c_str());
        pDlg->CheckRadioButton(IDC_IMPORT_AUTOMATIC, IDC_IMPORT_MANUAL, IDC_IMPORT_AUTOMATIC);
        pDlg->SendMessage(WM_COMMAND, IDOK, 0);
        return AFX_MODAL_KEEP_OPEN;
    });
    CBoxScript boxes;
    // TRUE only says that the command was handled; the record count and the parents below show
    // that the import worked.
    EXPECT_TRUE(Doc().OnCmdMsg(ID_IMPORT_GEDCOM, CN_COMMAND, nullptr, nullptr));
    EXPECT_EQ(758, AnimalCount());
    // Three generations of one line of the tree, as the file's families give them.
    EXPECT_EQ("John Puckett", Parent("Adam Puckett", a_refanimal_father));
    EXPECT_EQ("Mary Willis (I373)", Parent("Adam Puckett", a_refanimal_mother));
    // The file holds these grandparents twice; the family names the second pair.
    EXPECT_EQ("William Willis Sr. (I5024)", Parent("Mary Willis (I373)", a_refanimal_father));
    EXPECT_EQ("Mary Elizabeth Davis (I5023)", Parent("Mary Willis (I373)", a_refanimal_mother));
    EXPECT_TRUE(Animals().GetEnt(Animal("William Willis Sr. (I5024)"))->GetBOOLField(a_flag_male));
    EXPECT_TRUE(Doc().IsModified());
}

class DatabaseImport : public ImportCommands {
protected:
    // A source database: a breeder, a sire and a pup of that sire bred by the breeder.
    std::string MakeSource()
    {
        // The source is a document of its own, apart from Doc(), so its records can reach the
        // test's database only through an import.
        auto pSource = NewDatabase();
        const DWORD nBreeder = StoreNew(*pSource, pSource->GetContacts(), [](CEnt& ent) {
            ent.SetTextField(c_str_surname, "Hollow");
            ent.SetTextField(c_str_forename, "Ann");
        });
        const DWORD nSire = StoreNew(*pSource, pSource->GetAnimals(), [](CEnt& ent) {
            ent.SetTextField(a_str_name, "Rex");
            ent.SetBOOLField(a_flag_male, TRUE);
        });
        // The pup is stored last because its links need the record numbers that storing the sire
        // and the breeder returned.
        StoreNew(*pSource, pSource->GetAnimals(), [&](CEnt& ent) {
            ent.SetTextField(a_str_name, "Pip");
            ent.SetTextField(a_str_breed, "Collie");
            ent.SetRefField(a_refanimal_father, nSire);
            ent.SetRefField(a_refcontact_breeder, nBreeder);
        });
        const std::string strPath = ScratchPath("source.kdb");
        // An ASSERT can't be used in a function that returns a value, so after a failed save the
        // test goes on and still gets the path.
        EXPECT_TRUE(pSource->OnSaveDocument(strPath.c_str()));
        return strPath;
    }
    // Drives the dialog without a modal loop and hands it back, so that the caller can still read
    // the run's outcome from it.
    std::unique_ptr<CImportKnDlg> Run(const std::string& strPath, int nTypes)
    {
        auto pDlg = std::make_unique<CImportKnDlg>(&Doc());
        pDlg->m_options.m_strFileName = strPath.c_str();
        pDlg->m_options.m_nRecordTypes = nTypes;
        pDlg->GetRun().m_bAutomatic = TRUE;
        pDlg->Create(IDD_IMPORT_KN_DATABASE, nullptr);
        // Copies the options into the controls, which exist only after Create, so that they show
        // the chosen file and types before OK is sent.
        pDlg->UpdateData(FALSE);
        pDlg->SendMessage(WM_COMMAND, IDOK, 0);
        return pDlg;
    }
};

TEST_F(DatabaseImport, RecordsAndTheirLinksComeFromTheOtherDatabase)
{
    const std::string strPath = MakeSource();
    CBoxScript boxes;
    auto pDlg = Run(strPath, CImportKnOptions::RECORD_TYPE_ANIMALS | CImportKnOptions::RECORD_TYPE_CONTACTS);
    EXPECT_EQ(CImportRun::RUN_COMPLETED, pDlg->GetRun().GetRunOutcome());
    // The checks below look up Pip and follow its links, so the test stops here if the animals
    // didn't arrive.
    ASSERT_EQ(2, AnimalCount());
    EXPECT_EQ(1, ContactCount());
    // Links are compared by the linked record's name, as a record's number may differ between the
    // two databases.
    EXPECT_EQ("Rex", LinkedName(Animal("Pip"), a_refanimal_father));
    EXPECT_EQ("Hollow", LinkedName(Animal("Pip"), a_refcontact_breeder));
    EXPECT_EQ("Collie", std::string(Animals().GetEnt(Animal("Pip"))->GetFieldText(a_str_breed).GetString()));
    // The choice of record types is kept with the database.
    CImportKnDlg again(&Doc());
    // The second dialog is never created as a window, so its options can only come from its
    // construction on the same document.
    EXPECT_EQ(CImportKnOptions::RECORD_TYPE_ANIMALS | CImportKnOptions::RECORD_TYPE_CONTACTS,
              again.m_options.m_nRecordTypes);
}

TEST_F(DatabaseImport, OnlyTheChosenRecordTypesAndReadableFilesAreImported)
{
    const std::string strPath = MakeSource();
    {
        CBoxScript boxes;
        Run(strPath, CImportKnOptions::RECORD_TYPE_CONTACTS);
        EXPECT_EQ(0, AnimalCount());
        EXPECT_EQ(1, ContactCount());
    }
    {
        // Nothing ticked: nothing to import, and the user is told.
        CBoxScript boxes;
        auto pDlg = Run(strPath, 0);
        EXPECT_EQ(CImportRun::RUN_STAYED_OPEN, pDlg->GetRun().GetRunOutcome());
        EXPECT_FALSE(boxes.texts.empty());
    }
    const std::string strNotADatabase = ScratchPath("not-a-database.kdb");
    // The unnamed stream closes at the end of the statement, so the text is on disk before the
    // import opens the file.
    std::ofstream(strNotADatabase) << "just some text\n";
    CBoxScript boxes;
    auto pDlg = Run(strNotADatabase, CImportKnOptions::RECORD_TYPE_ANIMALS);
    EXPECT_EQ(CImportRun::RUN_STAYED_OPEN, pDlg->GetRun().GetRunOutcome());
    // All three runs share one database, so this also shows that none of them brought in an
    // animal; the contact from the first is still there.
    EXPECT_EQ(0, AnimalCount());
    EXPECT_FALSE(boxes.texts.empty());
}

TEST_F(DatabaseImport, ADatabaseThatCannotBeOpenedIsReportedOnce)
{
    const std::string strText = ScratchPath("notes.kdb");
    std::ofstream(strText) << "just some text\n";
    const std::string strEmpty = ScratchPath("empty.kdb");
    // Opening the stream is what makes the empty file. The flush call keeps the statement an
    // expression; without it the line would declare a variable named strEmpty.
    std::ofstream(strEmpty).flush();
    const std::string strCut = ScratchPath("cut.kdb");
    {
        const std::string strSource = MakeSource();
        std::ifstream source(strSource, std::ios::binary);
        // The extra parentheses round the first iterator keep this from being read as a function
        // declaration.
        std::string bytes((std::istreambuf_iterator<char>(source)), std::istreambuf_iterator<char>());
        // Unlike the other two files, this one starts as a real database does and breaks off
        // halfway: 10,001 bytes would leave the first 5,000.
        std::ofstream(strCut, std::ios::binary) << bytes.substr(0, bytes.size() / 2);
    }
    for (const std::string& strPath : {strText, strEmpty, strCut}) {
        CBoxScript boxes;
        auto pDlg = Run(strPath, CImportKnOptions::RECORD_TYPE_ANIMALS);
        EXPECT_EQ(CImportRun::RUN_STAYED_OPEN, pDlg->GetRun().GetRunOutcome()) << strPath;
        // Exactly one message is wanted: none would leave the user untold, and two would report
        // the same failure twice.
        EXPECT_EQ(1u, boxes.texts.size()) << strPath;
        EXPECT_EQ(0, AnimalCount()) << strPath;
    }
}

TEST_F(DatabaseImport, TheLocatorsImportButtonImportsTheLocatedFile)
{
    InstallInterchangeLayer();
    const std::string strPath = MakeSource();
    std::string strShown;
    // The file name is read before the import is started, and strShown stays empty if the dialog
    // never opens, so comparing it later also proves that it did.
    AfxPushModalAnswer("Which record type(s)", [&](CWnd* pDlg) {
        CString strFile;
        pDlg->GetDlgItemText(IDC_IMPORT_FILE_NAME, strFile);
        strShown = strFile.GetString();
        pDlg->CheckDlgButton(IDC_IMPORT_KN_ANIMALS, BST_CHECKED);
        pDlg->CheckRadioButton(IDC_IMPORT_AUTOMATIC, IDC_IMPORT_MANUAL, IDC_IMPORT_AUTOMATIC);
        pDlg->SendDlgItemMessage(IDOK, BM_CLICK, 0, 0);
        return AFX_MODAL_KEEP_OPEN;
    });
    CBoxScript boxes;
    EXPECT_TRUE(GetDocumentInterchangeLayer().ImportFromDatabase(&Doc(), strPath.c_str(), nullptr));
    EXPECT_EQ(strPath, strShown);
    EXPECT_EQ(2, AnimalCount());
    EXPECT_EQ("Rex", LinkedName(Animal("Pip"), a_refanimal_father));
}

} // namespace
