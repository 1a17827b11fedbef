// The lower pane's bar and header on the sample kennel: the zoom box of the form view and
// the Display button of the record display keep their help for "What's This?" but show
// no hover hints, as the record view above them shows none.
#include "app/doc_form_view.h"
#include "app/ent_view_manager.h"
#include "tests/app/sample_kennel.h"
#include "tests/support/hover_hint.h"

#include <gtest/gtest.h>

namespace {

TEST(RecordDisplayHints, TheZoomAndTheDisplayButtonKeepTheirHelpButShowNoHoverHints)
{
    CMainFrame* frame = OpenSampleKennel();
    ASSERT_NE(frame, nullptr);
    AfxPumpUntilIdle();
    auto* lower = dynamic_cast<CViewManager*>(frame->m_wndSplitter.GetPane(1, 0));
    ASSERT_NE(lower, nullptr);
    auto* display = dynamic_cast<CEntViewManager*>(lower->GetActiveView());
    ASSERT_NE(display, nullptr) << "the lower pane holds the record display";
    CDocFormView* formView = display->GetCurrentView();
    ASSERT_NE(formView, nullptr);

    struct Case {
        const char* name;
        CMyToolTipCtrl& tips;
        CWnd* control;
    };
    const Case cases[] = {{"the Display button", display->m_toolTip, &display->m_formButton},
                          {"the zoom", formView->m_toolTip, &formView->m_zoomCombo}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_FALSE(c.tips.IsActive());
        EXPECT_FALSE(c.tips.GetToolTextForWnd(c.control).IsEmpty()) << "its help is registered";
        EXPECT_EQ("", HoverHint(c.control));
    }
}

} // namespace
