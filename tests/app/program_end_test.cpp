// The program ended between two tests of one process starts again as a new process
// would: its next main window takes the placement the one before kept, as a first start
// does, and its lower pane has room to show the record (not a window of the default size
// whose lower pane is left without height).
#include "tests/app/lower_pane.h"
#include "tests/app/program_end_listener.h"
#include "tests/app/sample_kennel.h"

#include <gtest/gtest.h>

#include <string>

namespace {

struct FramePlacement {
    CRect window;
    BOOL bZoomed = FALSE;
    int nLowerPaneHeight = 0;
};

std::string Text(const CRect& rect)
{
    return "(" + std::to_string(rect.left) + "," + std::to_string(rect.top) + ")-(" + std::to_string(rect.right) + "," +
           std::to_string(rect.bottom) + ")";
}

FramePlacement PlacementOf(CMainFrame& frame)
{
    FramePlacement placement;
    frame.GetWindowRect(&placement.window);
    placement.bZoomed = frame.IsZoomed();
    if (CDocFormView* view = LowerPaneFormView(frame)) {
        CRect client;
        view->GetClientRect(&client);
        placement.nLowerPaneHeight = client.Height();
    }
    return placement;
}

TEST(ProgramEnd, TheNextMainWindowTakesThePlacementTheLastOneKept)
{
    FramePlacement before;
    for (int start = 0; start < 2; ++start) {
        SCOPED_TRACE(start == 0 ? "first start" : "started again");
        CMainFrame* frame = OpenSampleKennel();
        ASSERT_NE(frame, nullptr);
        const FramePlacement placement = PlacementOf(*frame);
        EXPECT_GT(placement.nLowerPaneHeight, 50) << "the lower pane shows the record";
        if (start > 0) {
            EXPECT_TRUE(before.window == placement.window) << Text(before.window) << " then " << Text(placement.window);
            EXPECT_EQ(before.bZoomed, placement.bZoomed);
            EXPECT_EQ(before.nLowerPaneHeight, placement.nLowerPaneHeight);
        }
        before = placement;
        EndProgramBetweenTests();
        EXPECT_EQ(nullptr, AfxGetApp()->m_pMainWnd);
    }
}

} // namespace
