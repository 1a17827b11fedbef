// Box, frame and text box texts read and write alike in a locale with a
// decimal comma: stored forms move between machines, and a reader that took
// "0.125 in" as 0 would shrink every frame line of the database.
#include "boxes/frame_styles.h"
#include "boxes/simple_text_box.h"
#include "boxes/text_box.h"

#include "box_test_support.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cstdio>
#include <memory>
#include <string>

namespace {

// Texts written in the "C" locale, then read and written again in the comma locale.
class BoxTextCommaLocale : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_previous = std::setlocale(LC_ALL, nullptr);
        if (std::setlocale(LC_ALL, "de_DE.UTF-8") == nullptr)
            FAIL() << "the locale de_DE.UTF-8 is missing: run scripts/install-deps.sh";
        char text[16];
        std::snprintf(text, sizeof text, "%.1f", 2.5);
        ASSERT_STREQ(text, "2,5") << "the C library writes with a comma here";
        std::setlocale(LC_ALL, "C");
    }
    void TearDown() override { std::setlocale(LC_ALL, m_previous.c_str()); }
    static void UseCommaLocale() { std::setlocale(LC_ALL, "de_DE.UTF-8"); }

private:
    std::string m_previous;
};

std::unique_ptr<CTextBox> FilledTextBox()
{
    auto box = std::make_unique<CTextBox>();
    box->m_data.m_strName = "Heading";
    box->m_data.m_nId = 4;
    EXPECT_TRUE(box->m_data.m_horzPos.LoadFromString("U2:aa0.125 in"));
    EXPECT_TRUE(box->m_data.m_vertPos.LoadFromString("L2:ab2,12.5%"));
    EXPECT_TRUE(box->m_data.m_width.LoadFromString("ap33.33333%"));
    EXPECT_TRUE(box->m_data.m_height.LoadFromString("aa1.75 in"));
    box->m_data.m_frame = *FindFrameStyle("Frame - Double Line With Leaves");
    box->m_textData.m_textArea.m_nParagraphGap = 3;
    box->m_textData.m_textArea.m_astrTexts[5] = "Reg. 12,5 / 1.5";
    return box;
}

TEST_F(BoxTextCommaLocale, EveryKindWritesTheSameBytesAndReadsBackEqual)
{
    auto text = FilledTextBox();
    CSimpleTextBox simple("Title");
    simple.m_data = text->m_data;
    simple.m_textData.m_strText = "0.5 in";
    simple.m_textData.m_nAnchor = 7;
    struct Case {
        const char* kind;
        CBox* box;
        CBox* blank;
    } cases[] = {
        {"text box", text.get(), new CTextBox},
        {"simple text box", &simple, new CSimpleTextBox},
    };
    for (const Case& c : cases) {
        std::unique_ptr<CBox> blank(c.blank);
        const CString written = c.box->SaveToString();
        UseCommaLocale();
        EXPECT_EQ(c.box->SaveToString(), written) << c.kind;
        ASSERT_TRUE(blank->LoadFromString(written)) << c.kind;
        EXPECT_TRUE(blank->IsEqual(c.box)) << c.kind;
        EXPECT_EQ(blank->SaveToString(), written) << c.kind;
        std::setlocale(LC_ALL, "C");
    }
}

TEST_F(BoxTextCommaLocale, EveryLibraryFrameReadsBackEqual)
{
    CStringArray written;
    for (int index = 0; index < GetFrameStyleCount(); index++)
        written.Add(GetFrameStyle(index).SaveToString());
    UseCommaLocale();
    for (int index = 0; index < GetFrameStyleCount(); index++) {
        const CFrame& style = GetFrameStyle(index);
        EXPECT_EQ(style.SaveToString(), written[index]) << index;
        CFrame back;
        ASSERT_TRUE(back.LoadFromString(written[index])) << index;
        EXPECT_TRUE(back.IsEqual(style)) << index;
        EXPECT_EQ(back.GetInsets(600, 600), style.GetInsets(600, 600)) << index;
    }
}

TEST_F(BoxTextCommaLocale, AmountsLayOutAlike)
{
    UseCommaLocale();
    TestBoxForm form(600, 5100, 6600, 300);
    auto* first = form.Add(new FixedContentBox, 2);
    ASSERT_TRUE(first->m_data.m_width.LoadFromString("aa1.5 in"));
    ASSERT_TRUE(first->m_data.m_height.LoadFromString("ap12.5%"));
    auto* second = form.Add(FilledTextBox().release(), 4);
    second->m_data.m_frame.Reset();
    ASSERT_TRUE(form.Solve());
    EXPECT_EQ(first->m_rect, CRect(300, 300, 1200, 300 + 750));
    // 0.125 in after the first box, top at 12.5 % of its height below its top,
    // a third of the printable width, 1.75 in high
    EXPECT_EQ(second->m_rect, CRect(1275, 300 + 93, 1275 + 1499, 300 + 93 + 1050));
}

} // namespace
