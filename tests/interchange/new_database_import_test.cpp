// The text import a new database offers (animals, contacts): the file chosen names the
// layout of its columns, the columns are defined in the layout editor, and the import
// refuses to start without a file or without columns. Also the GEDCOM import's list of
// tag columns.
#include "tests/interchange/import_test_support.h"
#include "tests/support/source_folders.h"

#include "document/kn_doc.h"
#include "fields_ui/import_text_item_dlg.h"
#include "foundation/term_expansion.h"
#include "interchange/import_gedcom_dlg.h"
#include "interchange/import_text_file_dlg.h"
#include "interchange/import_text_file_layout_dlg.h"
#include "interchange/import_text_file_layout_map_mgr.h"
#include "interchange/interchange_layer.h"
#include "tests/support/window_pictures.h"

#include <fstream>

namespace {

std::string DlgText(CWnd& dialog, int nId)
{
    CString strText;
    dialog.GetDlgItemText(nId, strText);
    return strText.GetString();
}

class NewDatabaseImport : public ImportTest {
protected:
    void SetUp() override
    {
        InstallInterchangeLayer();
        ImportTest::SetUp();
    }
    void TearDown() override
    {
        ImportTest::TearDown();
        UninstallImportHooks();
    }
    CImportTextFileLayoutMapMgr& Layouts(int nRegister = 1) { return *GetImportLayouts(Doc().GetReg(nRegister)); }
    static CImportTextFileLayout PupColumns()
    {
        CImportTextFileLayout layout;
        for (const char* pszItem : {"+;34;0;1;1;", "+;45;34;1;1;", "+;46;34;1;1;"})
            layout.m_items.Add(pszItem);
        return layout;
    }
    std::unique_ptr<CImportFromTextFileOnNewDatabaseDlg> Open(int nRegister)
    {
        auto pDlg = std::make_unique<CImportFromTextFileOnNewDatabaseDlg>(&Doc(), nRegister);
        EXPECT_TRUE(pDlg->Create(
            nRegister == 0 ? IDD_IMPORT_CONTACTS_ON_NEW_DATABASE : IDD_IMPORT_ANIMALS_ON_NEW_DATABASE, nullptr));
        pDlg->ShowWindow(SW_SHOW);
        return pDlg;
    }
};

TEST_F(NewDatabaseImport, EachRecordTypeHasItsDialog)
{
    struct Case {
        int nRegister;
        const char* pszPicture;
        const char* pszCaption;
        const char* pszFileButton;
    };
    const Case cases[] = {
        {1, "import-new-database-animals", "From Text/CSV", "Records Text/CSV File..."},
        {0, "import-new-database-contacts", "Import Contacts From Text/CSV", "Select Contact Records Text/CSV File..."},
    };
    for (const Case& c : cases) {
        auto pDlg = Open(c.nRegister);
        CString strCaption;
        pDlg->GetWindowText(strCaption);
        EXPECT_NE(-1, strCaption.Find(c.pszCaption)) << strCaption.GetString();
        EXPECT_NE(std::string::npos, DlgText(*pDlg, IDC_NEW_DB_IMPORT_CHOOSE_FILE).find(c.pszFileButton));
        EXPECT_EQ("<- click here to select the text/CSV file", DlgText(*pDlg, IDC_NEW_DB_IMPORT_FILE_LABEL));
        EXPECT_EQ("<- click here to define the columns in the import file",
                  DlgText(*pDlg, IDC_NEW_DB_IMPORT_COLUMNS_LABEL));
        // The engine's file field and clipboard choice are not there.
        EXPECT_EQ(nullptr, pDlg->GetDlgItem(IDC_IMPORT_FILE_NAME));
        EXPECT_FALSE(pDlg->GetRun().m_bAutomatic);
        EXPECT_EQ("Import Columns", std::string(pDlg->m_options.m_strLayoutName.GetString()));
        EXPECT_FALSE(GrabPicture(*pDlg, c.pszPicture).isNull()) << c.pszPicture;
        pDlg->DestroyWindow();
    }
    EXPECT_TRUE(IsDocumentInterchangeLayerInstalled());
}

TEST_F(NewDatabaseImport, TheChosenFileNamesTheLayoutAndTheColumnsAreShown)
{
    auto pDlg = Open(1);
    // Columns defined before the file was chosen go with the file.
    Layouts().SetObject("Import Columns", PupColumns().SaveToString(), 121);
    pDlg->TakeChosenFile("/home/breeder/kennel/dogs.csv");
    EXPECT_EQ("Import Columns - dogs.csv", std::string(pDlg->m_options.m_strLayoutName.GetString()));
    EXPECT_FALSE(Layouts().HasObject("Import Columns"));
    EXPECT_TRUE(Layouts().HasObject("Import Columns - dogs.csv"));
    EXPECT_EQ("/home/breeder/kennel/dogs.csv", DlgText(*pDlg, IDC_NEW_DB_IMPORT_FILE_LABEL));

    // Defining the columns: the editor opens on them and stores what it confirms.
    std::vector<std::string> shown;
    AfxPushModalAnswer("Import Columns", [&](CWnd* pEditor) {
        shown = DialogListTexts(*pEditor, IDC_IMPORT_ITEMS_CURRENT);
        pEditor->CheckDlgButton(IDC_LAYOUT_IGNORE_HEADER, BST_UNCHECKED);
        pEditor->SendDlgItemMessage(IDOK, BM_CLICK, 0, 0);
        return AFX_MODAL_KEEP_OPEN;
    });
    EXPECT_TRUE(pDlg->DefineColumns());
    EXPECT_EQ(3u, shown.size());
    CImportTextFileLayout stored;
    ASSERT_TRUE(stored.LoadFromMap(Layouts().GetTexts(), "Import Columns - dogs.csv"));
    EXPECT_FALSE(stored.m_bIgnoreHeaderLine);
    EXPECT_EQ("Name, Sire: Name, Dam: Name", DlgText(*pDlg, IDC_NEW_DB_IMPORT_COLUMNS_LABEL));
    EXPECT_FALSE(GrabPicture(*pDlg, "import-new-database-chosen").isNull());

    // A cancelled editor changes nothing.
    AfxPushModalAnswer("Import Columns", IDCANCEL);
    EXPECT_FALSE(pDlg->DefineColumns());
    ASSERT_TRUE(stored.LoadFromMap(Layouts().GetTexts(), "Import Columns - dogs.csv"));
    EXPECT_FALSE(stored.m_bIgnoreHeaderLine);
    pDlg->DestroyWindow();
}

TEST_F(NewDatabaseImport, WithoutAFileOrColumnsTheImportDoesNotStart)
{
    // The warning sends the user to the button the window shows, by its words there.
    const std::string strAnimalsButton =
        "Select " + std::string(ExpandTermsText("~Animal~").GetString()) + " Records Text/CSV File...";
    const std::string strNoFile = "You have not selected an import file.\n\nYou need to use the '";
    struct Case {
        int nRegister;
        const char* pszFile;
        bool bColumns;
        std::string strMessage;
    };
    const Case cases[] = {
        {1, "", false, strNoFile + strAnimalsButton + "' button."},
        {1, "", true, strNoFile + strAnimalsButton + "' button."},
        {0, "", true, strNoFile + "Select Contact Records Text/CSV File...' button."},
        {1, "/tmp/pups.csv", false,
         "You have not specified the import columns.\n\nYou need to use the 'Define Import Columns...' button."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.strMessage);
        auto pDlg = Open(c.nRegister);
        if (*c.pszFile != '\0')
            pDlg->TakeChosenFile(c.pszFile);
        if (c.bColumns)
            Layouts(c.nRegister).SetObject(pDlg->m_options.m_strLayoutName, PupColumns().SaveToString(), 121);
        else
            Layouts(c.nRegister).RemoveObject(pDlg->m_options.m_strLayoutName);
        CBoxScript boxes;
        EXPECT_FALSE(pDlg->UpdateData(TRUE));
        ASSERT_EQ(1u, boxes.texts.size());
        EXPECT_EQ(c.strMessage, boxes.texts[0]);
        // The button named is there, under that name.
        const size_t nQuote = c.strMessage.find("use the '") + 9;
        CString strButton =
            DlgText(*pDlg, *c.pszFile == '\0' ? IDC_NEW_DB_IMPORT_CHOOSE_FILE : IDC_NEW_DB_IMPORT_DEFINE_COLUMNS)
                .c_str();
        strButton.Remove('&');
        EXPECT_EQ(c.strMessage.substr(nQuote, c.strMessage.rfind("' button") - nQuote), strButton.GetString());
        pDlg->DestroyWindow();
    }
    EXPECT_EQ(0, AnimalCount());
}

TEST_F(NewDatabaseImport, TheAnimalsOfTheChosenFileAreImportedWithTheirParents)
{
    const std::string strPath = ScratchPath("litter.csv");
    std::ofstream(strPath, std::ios::binary) << "Name,Sire,Dam\nPip,Rex,Bella\nRex,,\nBella,,\n";
    Layouts().SetObject("Import Columns - litter.csv", PupColumns().SaveToString(), 121);
    AfxPushModalAnswer("From Text/CSV", [&](CWnd* pWnd) {
        auto* pDlg = dynamic_cast<CImportFromTextFileOnNewDatabaseDlg*>(pWnd);
        if (pDlg == nullptr)
            return IDCANCEL;
        pDlg->TakeChosenFile(strPath.c_str());
        // The user adds every record at once.
        pDlg->GetRun().m_bAutomatic = TRUE;
        pDlg->SendDlgItemMessage(IDOK, BM_CLICK, 0, 0);
        return AFX_MODAL_KEEP_OPEN;
    });
    CBoxScript boxes;
    EXPECT_TRUE(GetDocumentInterchangeLayer().ImportTextOnNewDatabase(&Doc(), 1));
    ASSERT_EQ(3, AnimalCount());
    EXPECT_EQ("Rex", LinkedName(Animal("Pip"), a_refanimal_father));
    EXPECT_EQ("Bella", LinkedName(Animal("Pip"), a_refanimal_mother));

    // Cancelled: nothing imported, and the set-up asks again.
    AfxPushModalAnswer("From Text/CSV", IDCANCEL);
    EXPECT_FALSE(GetDocumentInterchangeLayer().ImportTextOnNewDatabase(&Doc(), 0));
    EXPECT_EQ(0, ContactCount());
}

TEST_F(NewDatabaseImport, GedcomTagColumnsAreChosenInTheImportDialog)
{
    auto pDlg = std::make_unique<CImportGedcomDlg>(&Doc());
    pDlg->m_options.m_items.Add("+BIRT|DATE;47;0;1;1;A:dd mmm yyyy");
    pDlg->m_options.m_items.Add("+;34;0;1;1;"); // name is every individual's own: dropped
    pDlg->m_options.m_strFileName = (std::string(TestSharedDir()) + "/testdata/gedcom/willis-ansel.ged").c_str();
    ASSERT_TRUE(pDlg->Create(IDD_IMPORT_GEDCOM, nullptr));
    pDlg->ShowWindow(SW_SHOW);
    AfxPumpUntilIdle();
    const std::vector<std::string> current = DialogListTexts(*pDlg, IDC_IMPORT_ITEMS_CURRENT);
    ASSERT_EQ(1u, current.size());
    EXPECT_NE(std::string::npos, current[0].find(", tag=BIRT|DATE")) << current[0];
    const std::vector<std::string> available = DialogListTexts(*pDlg, IDC_IMPORT_ITEMS_AVAILABLE);
    for (const char* pszFixed : {"Name", "Sire: Name", "Dam: Name", "Ignore Field"})
        EXPECT_EQ(available.end(), std::find(available.begin(), available.end(), pszFixed)) << pszFixed;
    EXPECT_FALSE(GrabPicture(*pDlg, "import-gedcom-columns").isNull());

    // A tag column added through its editor, which asks for the tag.
    auto* pAvailable = static_cast<CListBox*>(pDlg->GetDlgItem(IDC_IMPORT_ITEMS_AVAILABLE));
    const auto found = std::find(available.begin(), available.end(), "Breed");
    ASSERT_NE(available.end(), found);
    pAvailable->SetCurSel(int(found - available.begin()));
    pDlg->SendMessage(WM_COMMAND, MAKEWPARAM(IDC_IMPORT_ITEMS_AVAILABLE, LBN_SELCHANGE),
                      LPARAM(pAvailable->GetSafeHwnd()));
    AfxPushModalAnswer("Import", [](CWnd* pEditor) {
        pEditor->SetDlgItemText(IDC_IMPORT_COLUMN, "_BREED");
        pEditor->SendDlgItemMessage(IDOK, BM_CLICK, 0, 0);
        return AFX_MODAL_KEEP_OPEN;
    });
    pDlg->SendDlgItemMessage(IDC_IMPORT_ITEMS_ADD, BM_CLICK, 0, 0);
    EXPECT_EQ(0, AfxGetModalAnswerCount());
    CBoxScript boxes;
    ASSERT_TRUE(pDlg->UpdateData(TRUE));
    ASSERT_EQ(2, pDlg->m_options.m_items.GetSize());
    EXPECT_EQ("+BIRT|DATE;47;0;1;1;A:dd mmm yyyy", std::string(pDlg->m_options.m_items[0].GetString()));
    EXPECT_EQ(0, pDlg->m_options.m_items[1].Find("+_BREED;36;0;"));
    pDlg->DestroyWindow();
}

} // namespace
