// A GEDCOM file imported into the sample kennel from the Database menu's command, by
// keyboard: what the import found (a stray byte replaced, an animal named as its own
// sire, a loop, one animal as both parents) is shown at the end in the program's errors
// and warnings list, each line whole and readable without scrolling sideways, and Enter
// closes it.
#include "app/main_frame.h"
#include "document/kn_doc.h"
#include "document/kn_doc_import_cmds.h"
#include "interchange/import_dlg.h"
#include "interchange/import_ids.h"
#include "platform/gui/list_box.h"
#include "render/error_and_warnings_dlg.h"
#include "storage/reg.h"
#include "tests/app/import_gedcom_answer.h"
#include "tests/app/sample_kennel.h"
#include "tests/support/window_keys.h"
#include "tests/support/window_pictures.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

std::string FindingsGedcomPath()
{
    const char* tmp = getenv("TMPDIR");
    return std::string(tmp != nullptr ? tmp : "/tmp") + "/stirpex-findings-" + std::to_string(getpid()) + ".ged";
}

TEST(ImportFindingsWindow, TheGedcomImportShowsWhatItFoundInTheErrorsAndWarningsList)
{
    CMainFrame* frame = OpenSampleKennel();
    ASSERT_NE(frame, nullptr);
    auto* doc = dynamic_cast<CKnDoc*>(frame->GetActiveDocument());
    ASSERT_NE(doc, nullptr);
    const int nAnimalsBefore = doc->GetAnimals().GetAllocationMap().GetCount();
    const std::string path = FindingsGedcomPath();
    std::ofstream(path, std::ios::binary)
        << "0 HEAD\n1 CHAR UTF-8\n"
           "0 @A@ INDI\n1 NAME Ann /Loop\xC3\xA9/\n1 SEX F\n"
           "0 @B@ INDI\n1 NAME Ben /Loop\xC3\xA9/\n1 SEX M\n"
           "0 @N@ INDI\n1 NAME Narcissus /of Westerhill Meadow Kennels/\n1 SEX M\n1 NOTE caf\xE9\n"
           "0 @C@ INDI\n1 NAME Cub /Loop\xC3\xA9/\n"
           "0 @F1@ FAM\n1 HUSB @B@\n1 CHIL @A@\n"
           "0 @F2@ FAM\n1 WIFE @A@\n1 CHIL @B@\n"
           "0 @F3@ FAM\n1 HUSB @N@\n1 CHIL @N@\n"
           "0 @F4@ FAM\n1 HUSB @A@\n1 WIFE @A@\n1 CHIL @C@\n0 TRLR\n";
    CImportDlg::s_bLegalWarningShown = TRUE;

    // The import dialog: the file typed into its edit, Enter presses Import.
    bool bImportShown = false;
    AnswerImportGedcomWithEnter(path, &bImportShown);
    std::vector<std::string> shown;
    std::string count;
    QImage picture;
    bool bListClosedByEnter = false;
    int widthOfLines = 0, widthOfList = 0;
    std::vector<QRect> rows; // the list's rows after the first (selected), in the picture
    AfxPushModalAnswer("GEDCOM Import", [&](CWnd* dlg) {
        PumpEventsFor(50);
        picture = GrabPicture(*dlg, "gedcom_import_findings");
        auto* list = static_cast<CListBox*>(dlg->GetDlgItem(IDC_ERRORS_LIST));
        if (list != nullptr) {
            CRect client;
            list->GetClientRect(&client);
            widthOfLines = list->GetHorizontalExtent();
            widthOfList = client.Width();
            CPoint origin(0, 0);
            list->ClientToScreen(&origin);
            dlg->ScreenToClient(&origin);
            const int nRowHeight = list->GetItemHeight(0);
            for (int i = 1; i < list->GetCount(); ++i)
                rows.emplace_back(origin.x, origin.y + i * nRowHeight, client.Width(), nRowHeight);
        }
        for (int i = 0; list != nullptr && i < list->GetCount(); ++i) {
            CString text;
            list->GetText(i, text);
            shown.emplace_back(text.GetString());
        }
        CString countText;
        dlg->GetDlgItemText(IDC_ERRORS_COUNT, countText);
        count = countText.GetString();
        EXPECT_TRUE(PressKeyIn("GEDCOM Import", Qt::Key_Return));
        PumpEventsFor(20);
        bListClosedByEnter = !::IsWindow(dlg->GetSafeHwnd()) || !dlg->IsWindowVisible();
        return bListClosedByEnter ? AFX_MODAL_KEEP_OPEN : IDOK;
    });
    frame->SendMessage(WM_COMMAND, ID_IMPORT_GEDCOM, 0);
    AfxPumpUntilIdle();
    unlink(path.c_str());

    EXPECT_TRUE(bImportShown);
    EXPECT_EQ(nAnimalsBefore + 4, doc->GetAnimals().GetAllocationMap().GetCount());
    const std::vector<std::string> expected = {
        "Warning:\t1 byte that is not valid UTF-8 was replaced by \"?\".",
        "Error:\t'Narcissus of Westerhill Meadow Kennels' refers to itself as sire. An animal cannot be its own sire "
        "or dam. The sire link to "
        "itself was not imported.",
        "Error:\t'Ben Loop\xE9' Circularity detected, G0-2: Ben Loop\xE9-> Ann Loop\xE9-> Ben Loop\xE9",
        "Error:\t'Ann Loop\xE9' is female, but animal 'Cub Loop\xE9' refers to it as sire and dam",
    };
    EXPECT_EQ(expected, shown);
    EXPECT_EQ("3 errors, 1 warning.", count);
    EXPECT_TRUE(bListClosedByEnter) << "Enter closes the list";
    // The window is wide enough for its longest line: nothing is read by scrolling sideways.
    EXPECT_GT(widthOfList, 0);
    EXPECT_LE(widthOfLines, widthOfList);
    ASSERT_FALSE(picture.isNull());
    // The lines are drawn: the upper half of the window, where the list is, holds ink.
    EXPECT_GT(InkPixels(picture, QRect(0, 0, picture.width(), picture.height() / 2)), 400);
    // and each ends short of the list's right edge: none is cut at its last letter.
    ASSERT_EQ(3u, rows.size());
    for (const QRect& row : rows) {
        const QRgb background = CommonColour(picture, row);
        EXPECT_GT(InkPixels(picture, row, background), 0) << "a line in the row at " << row.y();
        // (the rows' rectangle takes in the list's edge and the selected row's frame above)
        EXPECT_EQ(0, InkPixels(picture, QRect(row.right() - 4, row.top() + 2, 4, row.height() - 3), background))
            << "the line in the row at " << row.y() << " reaches the list's edge";
    }
    doc->SetModifiedFlag(FALSE);
}

} // namespace
