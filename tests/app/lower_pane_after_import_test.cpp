// The lower pane shows the current animal again once an import ends, though it was
// painted while the import still held its records' changes open (behind the list of
// the run's warnings), and Print is available at once.
#include "app/app_command_ids.h"
#include "app/main_frame.h"
#include "document/kn_doc.h"
#include "interchange/import_dlg.h"
#include "interchange/import_ids.h"
#include "tests/app/import_gedcom_answer.h"
#include "tests/app/lower_pane.h"
#include "tests/app/sample_kennel.h"
#include "tests/support/window_keys.h"
#include "tests/support/window_pictures.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <unistd.h>

namespace {

std::string WarningImportGedcomPath()
{
    const char* tmp = getenv("TMPDIR");
    return std::string(tmp != nullptr ? tmp : "/tmp") + "/stirpex-pane-import-" + std::to_string(getpid()) + ".ged";
}

TEST(LowerPaneAfterImport, ShowsTheAnimalAndOffersPrintOnceTheWarningsAreRead)
{
    CMainFrame* frame = OpenSampleKennel();
    ASSERT_NE(frame, nullptr);
    frame->MoveWindow(0, 0, 1000, 760);
    AfxPumpUntilIdle();
    CDocFormView* pane = LowerPaneFormView(*frame);
    ASSERT_NE(pane, nullptr);
    PumpEventsFor(30);
    ASSERT_TRUE(pane->GetFormWnd().IsLaidOut()) << "the sample's animal is shown before the import";

    // Two individuals of one name: the run ends with a warning about the second.
    const std::string path = WarningImportGedcomPath();
    std::ofstream(path, std::ios::binary) << "0 HEAD\n1 CHAR UTF-8\n"
                                             "0 @A@ INDI\n1 NAME Wren /Hollowmere/\n1 SEX F\n"
                                             "0 @B@ INDI\n1 NAME Wren /Hollowmere/\n1 SEX F\n0 TRLR\n";
    CImportDlg::s_bLegalWarningShown = TRUE;
    AnswerImportGedcomWithEnter(path);
    AfxPushModalAnswer("Display Imported Columns", [](CWnd*) { return IDNO; });
    bool bWarned = false;
    AfxPushModalAnswer("GEDCOM Import", [&](CWnd*) {
        bWarned = true;
        // The pane paints behind the list, as a window system has it paint.
        PumpEventsFor(50);
        return IDOK;
    });
    frame->SendMessage(WM_COMMAND, ID_IMPORT_GEDCOM, 0);
    AfxPumpUntilIdle();
    PumpEventsFor(50);
    AfxClearModalAnswers();
    unlink(path.c_str());
    ASSERT_TRUE(bWarned) << "the run's warnings were listed";

    pane = LowerPaneFormView(*frame);
    ASSERT_NE(pane, nullptr);
    EXPECT_TRUE(pane->HasValidRecord());
    EXPECT_TRUE(pane->GetFormWnd().IsLaidOut()) << "the pane shows the current animal";
    CEnableRecorder print;
    print.m_nID = ID_FORM_PRINT;
    EXPECT_TRUE(pane->OnCmdMsg(ID_FORM_PRINT, CN_UPDATE_COMMAND_UI, &print, nullptr));
    EXPECT_EQ(TRUE, print.m_bEnabledNow) << "Print is available";
    GrabPicture(*frame, "lower_pane_after_import_with_warnings");
    if (auto* doc = dynamic_cast<CKnDoc*>(frame->GetActiveDocument()))
        doc->SetModifiedFlag(FALSE);
}

} // namespace
