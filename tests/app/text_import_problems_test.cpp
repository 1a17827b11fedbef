// A text file imported into the sample kennel from the Database menu's import command,
// as a breeder does it: the rows whose quoted value is never closed are named by their
// lines in the errors list at the end, and every other row is imported.
#include "document/collection_kinds.h"
#include "document/config_object_map_mgr.h"
#include "document/kn_doc.h"
#include "document/kn_doc_import_cmds.h"
#include "document/reg_doc_settings.h"
#include "interchange/import_dlg.h"
#include "interchange/import_text_file_layout.h"
#include "interchange/import_text_file_options.h"
#include "platform/gui/list_box.h"
#include "render/error_and_warnings_dlg.h"
#include "storage/reg.h"
#include "tests/app/sample_kennel.h"
#include "tests/support/window_keys.h"
#include "tests/support/window_pictures.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

std::string ImportFilePath()
{
    const char* pszScratch = std::getenv("STIRPEX_TEST_SCRATCH");
    return std::string(pszScratch != nullptr ? pszScratch : std::filesystem::temp_directory_path().c_str()) + "/" +
           std::to_string(::getpid()) + "-kids.csv";
}

TEST(TextImportProblems, TheErrorsListNamesTheLinesOfUnclosedQuotes)
{
    CMainFrame* frame = OpenSampleKennel();
    ASSERT_NE(frame, nullptr);
    auto* doc = dynamic_cast<CKnDoc*>(frame->GetActiveDocument());
    ASSERT_NE(doc, nullptr);
    CReg& animals = doc->GetAnimals();
    const int nBefore = animals.GetAllocationMap().GetCount();

    // The breeder's layout: name, sex, sire and dam by name, double quotes.
    CImportTextFileLayout layout;
    layout.m_nQuoteKind = 2;
    for (const char* pszItem : {"+;34;0;1;1;", "+;84;0;1;1;", "+;45;34;1;1;", "+;46;34;1;1;"})
        layout.m_items.Add(pszItem);
    auto* pLayouts = dynamic_cast<CConfigObjectMapMgr*>(animals.GetCollection(REG_COLLECTION_IMPORT_LAYOUTS));
    ASSERT_NE(pLayouts, nullptr);
    pLayouts->SetObject("Kids CSV", layout.SaveToString(), layout.m_nObjectValue);
    const std::string strPath = ImportFilePath();
    std::ofstream(strPath, std::ios::binary) << "Name,Sex,Sire,Dam\r\n"
                                                "Larkspur Pip,F,Larkspur Bracken,Larkspur Clover\r\n"
                                                "\"Larkspur Kit,M,Larkspur Bracken,Larkspur Clover\r\n"
                                                "Larkspur Dot,F,Larkspur Bracken,Larkspur Clover\r\n"
                                                "Larkspur Bud,M,\"Larkspur Bracken,Larkspur Clover\r\n";
    CImportTextFileOptions options;
    options.m_strLayoutName = "Kids CSV";
    options.m_strFileName = strPath.c_str();
    options.m_bFromClipboard = FALSE;
    doc->GetDocSettings().SetImportTextData(1, options.SaveToString());
    CImportDlg::s_bLegalWarningShown = TRUE;

    bool bImportShown = false;
    AfxPushModalAnswer("Import Records From Text File", [&](CWnd*) {
        bImportShown = true;
        // "&Import..." by its letter.
        EXPECT_TRUE(PressKeyIn("Import Records From Text File", Qt::Key_I, Qt::AltModifier));
        return AFX_MODAL_KEEP_OPEN;
    });
    std::vector<std::string> lines;
    CString strCount;
    QImage picture;
    bool bClosedByEnter = false;
    AfxPushModalAnswer("Text Import", [&](CWnd* dlg) {
        PumpEventsFor(50);
        picture = GrabPicture(*dlg, "text_import_errors");
        if (auto* pList = static_cast<CListBox*>(dlg->GetDlgItem(IDC_ERRORS_LIST)))
            for (int i = 0; i < pList->GetCount(); ++i) {
                CString strLine;
                pList->GetText(i, strLine);
                lines.emplace_back(strLine.GetString());
            }
        dlg->GetDlgItemText(IDC_ERRORS_COUNT, strCount);
        // OK is the default button: Enter closes the list.
        EXPECT_TRUE(PressKeyIn("Text Import", Qt::Key_Return));
        bClosedByEnter = !::IsWindow(dlg->GetSafeHwnd()) || !dlg->IsWindowVisible();
        return bClosedByEnter ? AFX_MODAL_KEEP_OPEN : IDOK;
    });
    frame->SendMessage(WM_COMMAND, ID_IMPORT_TEXT_ANIMALS, 0);
    AfxPumpUntilIdle();

    EXPECT_TRUE(bImportShown);
    EXPECT_EQ(0, AfxGetModalAnswerCount()) << "the import and its errors list were shown";
    EXPECT_TRUE(bClosedByEnter);
    // Pip and Dot are imported, with their parents; Kit and Bud are not, nor anything
    // of their rows.
    EXPECT_EQ(nBefore + 2, animals.GetAllocationMap().GetCount());
    ASSERT_EQ(2u, lines.size());
    EXPECT_EQ("Error:\tLine 3: a quoted value starts here but is never closed. This row was skipped; reading went "
              "on at the next line.",
              lines[0]);
    EXPECT_EQ(0u, lines[1].find("Error:\tLine 5: a quoted value")) << lines[1];
    EXPECT_STREQ("2 errors.", strCount);
    ASSERT_FALSE(picture.isNull());
    EXPECT_GT(InkPixels(picture, QRect(0, 0, picture.width(), picture.height() / 2)), 200) << "the lines are shown";
    doc->SetModifiedFlag(FALSE);
}

} // namespace
