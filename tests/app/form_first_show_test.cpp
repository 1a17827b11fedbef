// A sample form explains itself the first time the lower pane shows it for an animal:
// its message comes up once the choice has been handled, captioned with its title; a
// form without a message shows nothing.
#include "app/ent_view_manager.h"
#include "app/main_frame.h"
#include "platform/gui/modal_answers.h"
#include "tests/app/lower_pane.h"
#include "tests/app/sample_kennel.h"

#include <gtest/gtest.h>

#include <string>

namespace {

std::string AnsweredTexts()
{
    std::string all;
    for (int i = 0; i < AfxGetAnsweredModalTexts().GetSize(); i++)
        all += std::string(static_cast<LPCTSTR>(AfxGetAnsweredModalTexts()[i])) + "\n";
    return all;
}

TEST(FormFirstShow, ASampleFormsMessageShowsWhenTheLowerPaneFirstShowsIt)
{
    CMainFrame* frame = OpenSampleKennel();
    ASSERT_NE(frame, nullptr);
    auto* lower = dynamic_cast<CViewManager*>(frame->m_wndSplitter.GetPane(1, 0));
    auto* display = lower != nullptr ? dynamic_cast<CEntViewManager*>(lower->GetActiveView()) : nullptr;
    ASSERT_NE(display, nullptr);
    const struct {
        const char* form;
        const char* caption; // of the message shown, null for none
    } cases[] = {
        {"Pedigree - 4 G Pictorial", "Animal_PictorialPedigree"},
        {"Record Details - General", nullptr},
        {"Pedigree - 4 G With Text Watermark", "Animal_TextWatermarkPedigree"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.form);
        AfxGetAnsweredModalTexts().RemoveAll();
        display->ShowForm(0, c.form);
        ASSERT_NE(LowerPaneFormView(*frame), nullptr);
        LowerPaneFormView(*frame)->GetFormWnd().UpdateWindow();
        EXPECT_EQ("", AnsweredTexts()) << "nothing shows inside the choice";
        AfxPumpUntilIdle();
        ASSERT_STREQ(c.form, LowerPaneFormView(*frame)->GetCurrentFormName());
        const std::string shown = AnsweredTexts();
        if (c.caption == nullptr) {
            EXPECT_EQ("", shown);
            continue;
        }
        EXPECT_NE(std::string::npos, shown.find(c.caption)) << shown;
        EXPECT_NE(std::string::npos, shown.find("This is one of the sample pedigree forms")) << shown;
        EXPECT_EQ(0, frame->m_aQueuedTexts.GetSize());
    }
}

} // namespace
