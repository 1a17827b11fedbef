// A breeder's first CSV import, from the Database menu's command, into a database that
// has no import layout yet: the file is typed in, the "..." beside the empty layout box
// opens the import layouts, a new layout starts from the file's header row, and the
// animals are imported with their parents. The import dialogs show their Help buttons,
// and the summary at the end answers to its OK.
#include "document/collection_kinds.h"
#include "document/config_object_map_mgr.h"
#include "document/config_objects_dlg.h"
#include "document/kn_doc.h"
#include "document/kn_doc_import_cmds.h"
#include "document/reg_doc_settings.h"
#include "interchange/import_dlg.h"
#include "interchange/import_ids.h"
#include "interchange/import_item_list_pair.h"
#include "interchange/import_text_file_dlg.h"
#include "interchange/import_text_file_layout.h"
#include "interchange/import_text_file_layout_dlg.h"
#include "interchange/import_text_file_options.h"
#include "platform/gui/list_box.h"
#include "storage/reg.h"
#include "tests/app/sample_kennel.h"
#include "tests/support/window_keys.h"
#include "tests/support/window_pictures.h"
#include "ui/get_text_dlg.h"
#include "ui/list_or_combo_ref.h"
#include "ui/my_combo_box.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

// The process number in the name keeps test programs that run at the same time from writing each
// other's file.
std::string FirstImportPath()
{
    const char* pszScratch = std::getenv("STIRPEX_TEST_SCRATCH");
    // The temporary directory path lives until the end of this statement, long enough for the
    // string to copy its characters.
    return std::string(pszScratch != nullptr ? pszScratch : std::filesystem::temp_directory_path().c_str()) + "/" +
           std::to_string(::getpid()) + "-first-import.csv";
}

// The rows of a list box in the order shown. The cast is not checked, so nId must name a list box;
// a missing control gives an empty list.
std::vector<std::string> FirstImportListTexts(CWnd* pDlg, int nId)
{
    std::vector<std::string> texts;
    auto* pList = static_cast<CListBox*>(pDlg->GetDlgItem(nId));
    for (int i = 0; pList != nullptr && i < pList->GetCount(); ++i) {
        CString strText;
        pList->GetText(i, strText);
        texts.emplace_back(strText.GetString());
    }
    return texts;
}

// False for a missing button as well as for a hidden one. A window counts as visible only when its
// parents are too, so ask while the dialog is on the screen.
bool FirstImportHelpShown(CWnd* pDlg)
{
    CWnd* pHelp = pDlg->GetDlgItem(IDC_IMPORT_HELP);
    return pHelp != nullptr && pHelp->IsWindowVisible();
}

// The answers are queued before the command is sent, because the dialogs run inside that call.
// Each handler works its dialog through the real controls and records what it saw; the
// expectations come after the last dialog has closed.
TEST(CsvFirstImport, FromTheFileToImportedAnimalsWithoutALayoutBuiltByHand)
{
    CMainFrame* frame = OpenSampleKennel();
    ASSERT_NE(frame, nullptr);
    auto* doc = dynamic_cast<CKnDoc*>(frame->GetActiveDocument());
    ASSERT_NE(doc, nullptr);
    CReg& animals = doc->GetAnimals();
    auto* pLayouts = dynamic_cast<CConfigObjectMapMgr*>(animals.GetCollection(REG_COLLECTION_IMPORT_LAYOUTS));
    ASSERT_NE(pLayouts, nullptr);
    ASSERT_EQ(0, pLayouts->GetCount()) << "no layout to start from";
    const int nBefore = animals.GetAllocationMap().GetCount();

    const std::string strPath = FirstImportPath();
    // The stream is a temporary, closed at the end of the statement, so the whole file is on the
    // disk before a dialog reads it. Binary mode keeps the line ends as written.
    std::ofstream(strPath, std::ios::binary) << "Name,Sex,Sire,Dam,Notes On Coat\r\n"
                                                "Larkspur Fern,F,Larkspur Bracken,Larkspur Clover,brindle\r\n"
                                                "Larkspur Moss,M,Larkspur Bracken,Larkspur Clover,fawn\r\n";
    // Default options go into the settings first, so the result does not hang on what they held
    // before.
    doc->GetDocSettings().SetImportTextData(1, CImportTextFileOptions().SaveToString());
    CImportDlg::s_bLegalWarningShown = TRUE;

    // These start at values that fail the checks below, so a dialog that never appears is noticed.
    bool bImportHelp = false;
    bool bConfigureShown = false;
    bool bEditorShown = false;
    std::vector<std::string> editorColumns;
    bool bCommaChecked = false;
    bool bHeaderSkipped = false;
    std::vector<std::string> layoutsListed;
    CString strChosenLayout;
    // The layouts, opened by "...": New, a name, the editor as it starts, OK and OK.
    AfxPushModalAnswer("Configure Import Layouts", [&](CWnd* pConfigure) {
        bConfigureShown = true;
        // This answer and the next must be queued before New is clicked below, as that click
        // returns only after both inner dialogs are done.
        AfxPushModalAnswer("New Import Layout", [&](CWnd* pName) {
            pName->SetDlgItemText(IDC_GET_TEXT_EDIT, "Kennel CSV");
            pName->SendDlgItemMessage(IDOK, BM_CLICK, 0, 0);
            return AFX_MODAL_KEEP_OPEN;
        });
        AfxPushModalAnswer("Current import fields", [&](CWnd* pEditor) {
            bEditorShown = true;
            // Read before OK is clicked, while the editor's controls still exist.
            editorColumns = FirstImportListTexts(pEditor, IDC_IMPORT_ITEMS_CURRENT);
            bCommaChecked = pEditor->IsDlgButtonChecked(IDC_LAYOUT_DELIMITER_COMMA) == BST_CHECKED;
            bHeaderSkipped = pEditor->IsDlgButtonChecked(IDC_LAYOUT_IGNORE_HEADER) == BST_CHECKED;
            GrabPicture(*pEditor, "first_import_layout_from_header_row");
            pEditor->SendDlgItemMessage(IDOK, BM_CLICK, 0, 0);
            return AFX_MODAL_KEEP_OPEN;
        });
        pConfigure->SendDlgItemMessage(IDC_CONFIG_OBJECTS_NEW, BM_CLICK, 0, 0);
        // If the cast fails the list stays empty, and the comparison with the one expected name
        // fails.
        if (auto* pObjects = dynamic_cast<CConfigObjectsDlg*>(pConfigure))
            for (int i = 0; i < pObjects->m_list.GetCount(); ++i)
                layoutsListed.emplace_back(pObjects->GetItemName(i).GetString());
        GrabPicture(*pConfigure, "first_import_layouts");
        pConfigure->SendDlgItemMessage(IDOK, BM_CLICK, 0, 0);
        return AFX_MODAL_KEEP_OPEN;
    });
    // Queued after the layouts' answer although this dialog opens first: answers are found by
    // their text.
    AfxPushModalAnswer("Import Records From Text File", [&](CWnd* pImport) {
        bImportHelp = FirstImportHelpShown(pImport);
        pImport->SendDlgItemMessage(IDC_IMPORT_FROM_FILE, BM_CLICK, 0, 0);
        // The file name must be in place before "..." is clicked, since the new layout takes its
        // columns from that file.
        pImport->SetDlgItemText(IDC_IMPORT_FILE_NAME, strPath.c_str());
        pImport->SendDlgItemMessage(IDC_IMPORT_TEXT_EDIT_LAYOUT, BM_CLICK, 0, 0);
        // With nothing selected the index is negative and the name stays empty, which fails the
        // check below.
        if (auto* pCombo = dynamic_cast<CMyComboBox*>(pImport->GetDlgItem(IDC_IMPORT_TEXT_LAYOUT)))
            if (pCombo->GetCurSel() >= 0)
                strChosenLayout = CListOrComboRef(pCombo).GetItemText(pCombo->GetCurSel());
        GrabPicture(*pImport, "first_import_dialog");
        EXPECT_TRUE(PressKeyIn("Import Records From Text File", Qt::Key_I, Qt::AltModifier));
        return AFX_MODAL_KEEP_OPEN;
    });
    bool bSummaryOk = false;
    bool bImportingHelp = false;
    AfxPushModalAnswer("import records processed", [&](CWnd* pBox) {
        // The idle message lets the box update its buttons, so the state of OK is read only after
        // it.
        pBox->SendMessage(WM_KICKIDLE, 0, 0);
        bSummaryOk = ::IsWindowEnabled(::GetDlgItem(pBox->GetSafeHwnd(), IDOK)) != 0;
        if (CWnd* pImporting = CWnd::FindWindow(nullptr, "Importing"))
            bImportingHelp = FirstImportHelpShown(pImporting);
        // Cancel closes the box when OK is disabled, so that the test fails on the flag instead of
        // waiting.
        pBox->SendDlgItemMessage(bSummaryOk ? IDOK : IDCANCEL, BM_CLICK, 0, 0);
        return AFX_MODAL_KEEP_OPEN;
    });
    frame->SendMessage(WM_COMMAND, ID_IMPORT_TEXT_ANIMALS, 0);
    AfxPumpUntilIdle();

    EXPECT_TRUE(bImportHelp) << "the import dialog shows its Help button";
    EXPECT_TRUE(bConfigureShown) << "\"...\" with no layout opens the layouts";
    EXPECT_TRUE(bEditorShown);
    // Stops here on another count, as the lines below index up to 4.
    ASSERT_EQ(5u, editorColumns.size());
    EXPECT_EQ("Name", editorColumns[0]);
    // Position 0 means that the text begins with "Sex"; more may follow it.
    EXPECT_EQ(0u, editorColumns[1].find("Sex")) << editorColumns[1];
    EXPECT_EQ("Sire: Name", editorColumns[2]);
    EXPECT_EQ("Dam: Name", editorColumns[3]);
    EXPECT_EQ("Ignore Field", editorColumns[4]) << "the notes on coat name no field";
    EXPECT_TRUE(bCommaChecked);
    EXPECT_TRUE(bHeaderSkipped);
    EXPECT_EQ((std::vector<std::string>{"Kennel CSV"}), layoutsListed);
    EXPECT_STREQ("Kennel CSV", strChosenLayout);
    EXPECT_TRUE(bSummaryOk) << "the summary's OK works";
    EXPECT_TRUE(bImportingHelp) << "Importing shows its Help button";
    EXPECT_EQ(0, AfxGetModalAnswerCount());
    AfxClearModalAnswers();
    // Two data rows give two new records: the sire and dam they name add none.
    EXPECT_EQ(nBefore + 2, animals.GetAllocationMap().GetCount());
    // Loaded from the register's own collection, which shows that the layout outlived the dialogs.
    // Its five items include the ignored column.
    CImportTextFileLayout stored;
    ASSERT_TRUE(stored.LoadFromMap(pLayouts->GetTexts(), "Kennel CSV")) << "the layout is kept";
    EXPECT_EQ(5, stored.m_items.GetSize());
    doc->SetModifiedFlag(FALSE);
    std::remove(strPath.c_str());
}

} // namespace
