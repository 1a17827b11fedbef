// The record list of the main window stays drawn behind a question that an import asks
// before its changes are committed.
#include "app/main_frame.h"
#include "app/reg_view.h"
#include "app/view_manager.h"
#include "document/kn_doc.h"
#include "document/kn_doc_import_cmds.h"
#include "fields/field_ids.h"
#include "interchange/import_dlg.h"
#include "interchange/import_ids.h"
#include "storage/reg.h"
#include "storage/reg_index.h"
#include "storage/reg_index_col_item.h"
#include "tests/app/import_gedcom_answer.h"
#include "tests/app/sample_kennel.h"
#include "tests/support/window_keys.h"
#include "tests/support/window_pictures.h"

#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <string>
#include <unistd.h>

namespace {

std::string QuestionImportGedcomPath()
{
    const char* tmp = getenv("TMPDIR");
    return std::string(tmp != nullptr ? tmp : "/tmp") + "/stirpex-question-import-" + std::to_string(getpid()) + ".ged";
}

// The pixels of the rows' words: dark, where stripes, lines and the selection are light.
int TextPixels(const QImage& picture)
{
    int nDark = 0;
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x)
            if (qGray(picture.pixel(x, y)) < 96)
                ++nDark;
    return nDark;
}

// Imports two animals from a GEDCOM file, answering the import dialog by its keys;
// `during` runs while the question about the imported columns is on the screen.
void ImportTwoAnimals(CMainFrame& frame, const std::function<void()>& during)
{
    const std::string path = QuestionImportGedcomPath();
    std::ofstream(path, std::ios::binary)
        << "0 HEAD\n1 CHAR UTF-8\n"
           "0 @A@ INDI\n1 NAME Wren /Hollowmere/\n1 SEX F\n1 BIRT\n2 DATE 3 MAR 2020\n"
           "0 @B@ INDI\n1 NAME Rook /Hollowmere/\n1 SEX M\n"
           "0 @F1@ FAM\n1 HUSB @B@\n1 CHIL @A@\n0 TRLR\n";
    CImportDlg::s_bLegalWarningShown = TRUE;
    AnswerImportGedcomWithEnter(path);
    AfxPushModalAnswer("Display Imported Columns", [&](CWnd*) {
        if (during)
            during();
        return IDNO;
    });
    frame.SendMessage(WM_COMMAND, ID_IMPORT_GEDCOM, 0);
    AfxPumpUntilIdle();
    AfxClearModalAnswers();
    unlink(path.c_str());
}

TEST(RecordListBehindAQuestion, StaysDrawnWhileTheImportAsksAboutColumns)
{
    CMainFrame* frame = OpenSampleKennel();
    ASSERT_NE(frame, nullptr);
    frame->MoveWindow(0, 0, 1000, 760);
    AfxPumpUntilIdle();
    CRegView* list = RecordListOf(*frame);
    ASSERT_NE(list, nullptr);
    const QImage before = GrabPicture(list->m_wndList, "record_list_before_import");
    const int nInkBefore = TextPixels(before);
    ASSERT_GT(nInkBefore, 2000) << "the sample kennel's rows are drawn";

    // The kennel shows the sex of its animals; hidden, the imported sex is a field without
    // a column, which the question is about.
    auto* doc = dynamic_cast<CKnDoc*>(frame->GetActiveDocument());
    ASSERT_NE(doc, nullptr);
    CReg& animals = doc->GetAnimals();
    const auto hide = [](CRegIndexColItemArray& columns) {
        for (int i = columns.FindByField(a_flag_male); i >= 0; i = columns.FindByField(a_flag_male))
            columns.RemoveAt(i);
    };
    hide(animals.m_typicalColumns);
    hide(animals.m_builtInTypicalColumns);
    for (int i = 0; i < animals.GetIndexCount(); ++i)
        hide(animals.GetIndex(i)->m_columns);

    bool bAsked = false;
    int nInkDuring = 0;
    ImportTwoAnimals(*frame, [&] {
        bAsked = true;
        list->m_wndList.Invalidate();
        PumpEventsFor(30);
        const QImage during = GrabPicture(list->m_wndList, "record_list_behind_the_question");
        nInkDuring = TextPixels(during);
    });
    ASSERT_TRUE(bAsked);
    EXPECT_GT(nInkDuring, nInkBefore / 2) << "the rows stay drawn behind the question";
    doc->SetModifiedFlag(FALSE);
}

} // namespace
