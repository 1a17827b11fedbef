// The import dialogs as the user sees them: each opens with its caption, its file field
// and its buttons, drawn as a picture.
#include "tests/interchange/import_test_support.h"

#include "document/config_objects_dlg.h"
#include "interchange/import_gedcom_dlg.h"
#include "interchange/import_kn_dlg.h"
#include "interchange/import_text_file_dlg.h"
#include "interchange/import_text_file_layout_map_mgr.h"
#include "tests/support/window_keys.h"
#include "tests/support/window_letters.h"
#include "tests/support/window_pictures.h"
#include "ui/keyboard_letters.h"
#include "ui/list_or_combo_ref.h"
#include "ui/my_combo_box.h"

namespace {

using ImportDialogs = ImportTest;

TEST_F(ImportDialogs, EachDialogShowsItsCaptionAndControls)
{
    struct Case {
        const char* pszPicture;
        std::function<std::unique_ptr<CImportDlg>(CKnDoc&)> make;
        UINT nTemplate;
        const char* pszCaption;
        std::vector<int> controls;
    };
    const Case cases[] = {
        {"import-gedcom",
         [](CKnDoc& doc) { return std::make_unique<CImportGedcomDlg>(&doc); },
         IDD_IMPORT_GEDCOM,
         "Import GEDCOM",
         {IDC_IMPORT_FILE_NAME, IDC_IMPORT_AUTOMATIC, IDC_IMPORT_OPTIONS, IDOK, IDCANCEL}},
        {"import-text-file",
         [](CKnDoc& doc) { return std::make_unique<CNewImportTextFileDlg>(&doc, 1); },
         IDD_IMPORT_TEXT_FILE,
         "Import Records From Text File",
         {IDC_IMPORT_FROM_CLIPBOARD, IDC_IMPORT_FILE_NAME, IDC_IMPORT_TEXT_LAYOUT, IDOK, IDCANCEL}},
        {"import-database",
         [](CKnDoc& doc) { return std::make_unique<CImportKnDlg>(&doc); },
         IDD_IMPORT_KN_DATABASE,
         "Database",
         {IDC_IMPORT_FILE_NAME, IDC_IMPORT_KN_ANIMALS, IDC_IMPORT_KN_CONTACTS, IDOK, IDCANCEL}},
    };
    for (const Case& c : cases) {
        std::unique_ptr<CImportDlg> pDlg = c.make(Doc());
        ASSERT_TRUE(pDlg->Create(c.nTemplate, nullptr)) << c.pszPicture;
        pDlg->ShowWindow(SW_SHOW);
        CString strCaption;
        pDlg->GetWindowText(strCaption);
        EXPECT_NE(-1, strCaption.Find(c.pszCaption)) << strCaption.GetString();
        for (int nId : c.controls)
            EXPECT_NE(nullptr, pDlg->GetDlgItem(nId)) << c.pszPicture << " " << nId;
        EXPECT_FALSE(GrabPicture(*pDlg, c.pszPicture).isNull()) << c.pszPicture;
        pDlg->DestroyWindow();
    }
}

// The Select button beside each import window's file name is a push button of the usual
// size, as wide and high as Cancel, its text well inside it; it stands apart from the name,
// level with it, and in line with the buttons at the window's right margin.
TEST_F(ImportDialogs, TheSelectButtonIsAPushButtonOfTheUsualSize)
{
    struct Case {
        const char* pszPicture;
        std::function<std::unique_ptr<CImportDlg>(CKnDoc&)> make;
        UINT nTemplate;
    };
    const Case cases[] = {
        {"import-gedcom-select", [](CKnDoc& doc) { return std::make_unique<CImportGedcomDlg>(&doc); },
         IDD_IMPORT_GEDCOM},
        {"import-text-file-select", [](CKnDoc& doc) { return std::make_unique<CNewImportTextFileDlg>(&doc, 1); },
         IDD_IMPORT_TEXT_FILE},
        {"import-database-select", [](CKnDoc& doc) { return std::make_unique<CImportKnDlg>(&doc); },
         IDD_IMPORT_KN_DATABASE},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pszPicture);
        std::unique_ptr<CImportDlg> pDlg = c.make(Doc());
        ASSERT_TRUE(pDlg->Create(c.nTemplate, nullptr));
        pDlg->ShowWindow(SW_SHOW);
        CWnd* pName = pDlg->GetDlgItem(IDC_IMPORT_FILE_NAME);
        ASSERT_NE(nullptr, pName);
        CWnd* pSelect = pName->GetWindow(GW_HWNDNEXT);
        ASSERT_NE(nullptr, pSelect);
        CString strText;
        pSelect->GetWindowText(strText);
        EXPECT_STREQ("Select", TextAsShown(strText));
        auto placeOf = [&](CWnd* pWnd) {
            CRect rect;
            pWnd->GetWindowRect(&rect);
            pDlg->ScreenToClient(&rect);
            return rect;
        };
        const CRect select = placeOf(pSelect), name = placeOf(pName), cancel = placeOf(pDlg->GetDlgItem(IDCANCEL));
        CRect margin(0, 0, 4, 0);
        pDlg->MapDialogRect(&margin); // 4 units between controls
        // (each edge is rounded to pixels on its own)
        EXPECT_NEAR(cancel.Width(), select.Width(), 1);
        EXPECT_NEAR(cancel.Height(), select.Height(), 1);
        EXPECT_GE(select.left - name.right, margin.right) << "apart from the name";
        EXPECT_NEAR(select.CenterPoint().y, name.CenterPoint().y, 1) << "level with the name";
        EXPECT_NEAR(select.right, cancel.right, 1) << "in line with the buttons at the window's margin";
        CDC dc;
        dc.CreateCompatibleDC(nullptr);
        CFont* pOld = dc.SelectObject(pSelect->GetFont());
        const int nTextWidth = dc.GetTextExtent(strText).cx;
        dc.SelectObject(pOld);
        EXPECT_GE(select.Width(), nTextWidth + 4 * margin.right) << "room on both sides of the text";
        EXPECT_FALSE(GrabPicture(*pDlg, c.pszPicture).isNull());
        pDlg->DestroyWindow();
    }
}

// Alt and the letter of the label before a file name take the user into it with the whole
// name selected, so that a name typed or pasted replaces it and never runs on from it.
TEST_F(ImportDialogs, ALabelsLetterSelectsTheFileNameSoThatTypingReplacesIt)
{
    struct Case {
        const char* pszName;
        std::function<std::unique_ptr<CImportDlg>(CKnDoc&)> make;
        UINT nTemplate;
        int nKey; // the label's letter
        int nStartFocus;
    };
    const Case cases[] = {
        {"import-database", [](CKnDoc& doc) { return std::make_unique<CImportKnDlg>(&doc); }, IDD_IMPORT_KN_DATABASE,
         Qt::Key_D, IDC_IMPORT_AUTOMATIC},
        {"import-database, focus on the file name", [](CKnDoc& doc) { return std::make_unique<CImportKnDlg>(&doc); },
         IDD_IMPORT_KN_DATABASE, Qt::Key_D, IDC_IMPORT_FILE_NAME},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pszName);
        std::unique_ptr<CImportDlg> pDlg = c.make(Doc());
        ASSERT_TRUE(pDlg->Create(c.nTemplate, nullptr));
        pDlg->ShowWindow(SW_SHOW);
        pDlg->SetDlgItemText(IDC_IMPORT_FILE_NAME, "/tmp/ceo/dialogs/data/bad.xml");
        pDlg->GetDlgItem(c.nStartFocus)->SetFocus();
        if (c.nStartFocus == IDC_IMPORT_FILE_NAME)
            pDlg->SendDlgItemMessage(IDC_IMPORT_FILE_NAME, EM_SETSEL, 3, 3);
        CString strCaption;
        pDlg->GetWindowText(strCaption);
        ASSERT_TRUE(PressKeyIn(strCaption, c.nKey, Qt::AltModifier));
        PumpEventsFor(20);
        ASSERT_EQ(pDlg->GetDlgItem(IDC_IMPORT_FILE_NAME), CWnd::GetFocus());
        for (int nKey : {Qt::Key_N, Qt::Key_E, Qt::Key_W})
            PressKeyAtTheFocus(nKey);
        CString strName;
        pDlg->GetDlgItemText(IDC_IMPORT_FILE_NAME, strName);
        EXPECT_STREQ("new", strName) << "the typed name replaced the old one";
        GrabPicture(*pDlg,
                    std::string("mnemonic-file-name-") + (c.nStartFocus == IDC_IMPORT_FILE_NAME ? "again" : "first"));
        pDlg->DestroyWindow();
    }
}

// After an import the window stays open for another, its Cancel now Close, and every
// letter still goes to one control: Contacts keeps C, Close takes another of its own.
TEST_F(ImportDialogs, AfterAnImportEachLetterStillGoesToOneControl)
{
    std::string strPath;
    {
        std::unique_ptr<CKnDoc> pSource = NewDatabase();
        AddAnimal(*pSource, "Rex", 1);
        AddAnimal(*pSource, "Bella", 0);
        strPath = ScratchPath("letters-source.kdb");
        ASSERT_TRUE(pSource->OnSaveDocument(strPath.c_str()));
    }
    CBoxScript boxes;
    CImportKnDlg dialog(&Doc());
    dialog.GetRun().m_bAutomatic = TRUE;
    dialog.m_options.m_strFileName = strPath.c_str();
    dialog.m_options.m_nRecordTypes = CImportKnOptions::RECORD_TYPE_ANIMALS | CImportKnOptions::RECORD_TYPE_CONTACTS;
    ASSERT_TRUE(dialog.Create(IDD_IMPORT_KN_DATABASE, nullptr));
    dialog.UpdateData(FALSE);
    dialog.ShowWindow(SW_SHOW);
    const std::vector<std::string> before = window_letters::LetterFaults(&dialog, "before the import");
    dialog.SendMessage(WM_COMMAND, IDOK, 0);
    AfxPumpUntilIdle();
    ASSERT_EQ(CImportRun::RUN_COMPLETED, dialog.GetRun().GetRunOutcome());
    CString strClose;
    dialog.GetDlgItemText(IDCANCEL, strClose);
    EXPECT_STREQ("C&lose", strClose);
    for (const std::string& fault : before)
        ADD_FAILURE() << fault;
    for (const std::string& fault : window_letters::LetterFaults(&dialog, "after the import"))
        ADD_FAILURE() << fault;
    dialog.DestroyWindow();
}

class ImportLayoutButton : public ImportTest {
protected:
    void SetUp() override
    {
        InstallImportLayoutCollectionKind();
        ImportTest::SetUp();
    }
    void TearDown() override
    {
        ImportTest::TearDown();
        UninstallImportHooks();
    }
};

// "..." beside the layout box edits the chosen layout; with none chosen (a database with
// no layout yet) it opens the list of layouts, where the first one is made.
TEST_F(ImportLayoutButton, WithNoLayoutChosenItOpensTheLayouts)
{
    CImportTextFileLayoutMapMgr* pLayouts = GetImportLayouts(&Animals());
    ASSERT_NE(nullptr, pLayouts);
    ASSERT_EQ(0, pLayouts->GetCount());
    CNewImportTextFileDlg dlg(&Doc(), 1);
    ASSERT_TRUE(dlg.Create(IDD_IMPORT_TEXT_FILE, nullptr));
    dlg.ShowWindow(SW_SHOW);
    int nOpened = 0;
    AfxPushModalAnswer("Configure Import Layouts", [&](CWnd* pList) {
        ++nOpened;
        GrabPicture(*pList, "import-layouts-from-the-button");
        // A layout made there, as New and its editor make it, and chosen by OK.
        if (auto* pObjects = dynamic_cast<CConfigObjectsDlg*>(pList)) {
            pObjects->m_texts.SetAt("Kennel CSV", CImportTextFileLayout().SaveToString());
            pObjects->m_strSelectedName = "Kennel CSV";
        }
        return IDOK;
    });
    dlg.SendDlgItemMessage(IDC_IMPORT_TEXT_EDIT_LAYOUT, BM_CLICK, 0, 0);
    AfxPumpUntilIdle();
    EXPECT_EQ(1, nOpened);
    EXPECT_EQ(0, AfxGetModalAnswerCount());
    AfxClearModalAnswers();
    EXPECT_TRUE(pLayouts->HasObject("Kennel CSV")) << "the layout made there is kept";
    auto* pCombo = dynamic_cast<CMyComboBox*>(dlg.GetDlgItem(IDC_IMPORT_TEXT_LAYOUT));
    ASSERT_NE(nullptr, pCombo);
    ASSERT_GE(pCombo->GetCurSel(), 0);
    EXPECT_STREQ("Kennel CSV", CListOrComboRef(pCombo).GetItemText(pCombo->GetCurSel())) << "and chosen";
    GrabPicture(dlg, "import-text-file-layout-chosen");
    dlg.DestroyWindow();
}

} // namespace
