// The fonts a first page needs, prepared ahead of it: the page comes out the same, and
// the preparation ends whatever fonts there are.
#include "platform/gui/dc.h"
#include "platform/gui/gdi_object.h"
#include "render/first_page_fonts.h"
#include "render/typesetter.h"
#include "tests/support/test_in_new_process.h"
#include "ui/dc_with_ppi_override.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

#include <algorithm>
#include <cstdlib>
#include <vector>

namespace {

// Set in the new processes the tests below start, naming the file of their answer.
const char* const CHILD_OUTPUT = "STIRPEX_FIRST_PAGE_OUTPUT";

// Pedigree cells as the standard forms set them, at 600 dpi on a page bitmap: a bold
// small-capital name, an italic parent, details a size smaller.
std::vector<BYTE> DrawPedigreeCells()
{
    const int width = 1800, height = 2400;
    CDC screen;
    screen.CreateDC("DISPLAY", nullptr, nullptr, nullptr);
    CDCWithPPIOverride dc;
    dc.CreateCompatibleDC(&screen);
    dc.m_nPixelsPerInchX = dc.m_nPixelsPerInchY = 600;
    CBitmap page;
    page.CreateCompatibleBitmap(&screen, width, height);
    CBitmap* old = dc.SelectObject(&page);
    dc.FillSolidRect(0, 0, width, height, RGB(255, 255, 255));
    CNamedStringMap names;
    names.SetAt("Default", "Times New Roman,10");
    for (int cell = 0; cell < 6; ++cell) {
        CString text;
        text.Format("{b+}{s+}Ch. Dralec Sovereign %d{s-}{b-}\nSire: {i+}Wendover Regent{i-} 0123-4567\n"
                    "{h-2}Born 12/03/2019, Red Sable, Hips 4:5 [QZX] \"quoted\" 50%%",
                    cell);
        CTypesetter typesetter;
        typesetter.Layout(names, &dc, width - 40, height / 6, 0, text, "Default", -1, -1, 1);
        typesetter.JustifyLines(0, TRUE);
        const CRect target(20 + cell, cell * height / 6, 20 + cell + typesetter.m_nExtentWidth,
                           cell * height / 6 + typesetter.m_nExtentHeight);
        typesetter.Draw(&dc, target, CRect(0, 0, width, height), 0);
    }
    dc.SelectObject(old);
    std::vector<BYTE> bits(static_cast<size_t>(width) * height * 4);
    bits.resize(page.GetBitmapBits(static_cast<DWORD>(bits.size()), bits.data()));
    return bits;
}

} // namespace

// In a new process only: the page, with the fonts prepared first when asked.
TEST(FirstPageFontsChild, DrawsThePage)
{
    if (std::getenv(CHILD_OUTPUT) == nullptr)
        GTEST_SKIP() << "runs in the new process that FirstPageFonts.LeaveThePageAsItWouldBe starts";
    if (std::getenv("STIRPEX_FIRST_PAGE_PREPARED") != nullptr) {
        int slices = 0;
        while (PrepareFirstPageFonts())
            ++slices;
        EXPECT_GT(slices, 10);
    }
    ASSERT_TRUE(WriteAnswerBytes(CHILD_OUTPUT, DrawPedigreeCells()));
}

TEST(FirstPageFonts, LeaveThePageAsItWouldBe)
{
    QTemporaryDir folder;
    const QString cold = folder.filePath("cold"), prepared = folder.filePath("prepared");
    ASSERT_TRUE(RunTestInNewProcess("FirstPageFontsChild.DrawsThePage", {{CHILD_OUTPUT, cold}}));
    ASSERT_TRUE(RunTestInNewProcess("FirstPageFontsChild.DrawsThePage",
                                    {{CHILD_OUTPUT, prepared}, {"STIRPEX_FIRST_PAGE_PREPARED", "1"}}));
    const std::vector<BYTE> coldPage = ReadAnswerBytes(cold), preparedPage = ReadAnswerBytes(prepared);
    ASSERT_EQ(coldPage.size(), 1800u * 2400u * 4u);
    const auto inked = std::count_if(coldPage.begin(), coldPage.end(), [](BYTE value) { return value < 128; });
    EXPECT_GT(inked, 100000) << "the cells are drawn";
    EXPECT_TRUE(coldPage == preparedPage) << "the prepared fonts draw the page pixel for pixel as it would be";
}

// In a new process only: every slice taken, whatever fonts the process has.
TEST(FirstPageFontsChild, PreparesToTheEnd)
{
    if (std::getenv(CHILD_OUTPUT) == nullptr)
        GTEST_SKIP() << "runs in the new process that FirstPageFonts.EndWithoutAnyFont starts";
    const int samples = CFirstPageFonts().GetSampleCount();
    int slices = 0;
    while (PrepareFirstPageFonts() && slices <= samples)
        ++slices;
    EXPECT_EQ(slices + 1, samples) << "one slice a sample, the last answering that none remain";
    EXPECT_FALSE(PrepareFirstPageFonts()) << "done once and for all";
    ASSERT_TRUE(WriteAnswerBytes(CHILD_OUTPUT, DrawPedigreeCells()));
}

TEST(FirstPageFonts, EndWithoutAnyFont)
{
    QTemporaryDir folder;
    // A font configuration that names no font folder: the process finds no font at all.
    QFile configuration(folder.filePath("fonts.conf"));
    ASSERT_TRUE(configuration.open(QIODevice::WriteOnly));
    configuration.write("<?xml version=\"1.0\"?>\n<fontconfig><cachedir>" + folder.path().toUtf8() +
                        "</cachedir></fontconfig>\n");
    configuration.close();
    const QString answer = folder.filePath("page");
    ASSERT_TRUE(RunTestInNewProcess("FirstPageFontsChild.PreparesToTheEnd",
                                    {{CHILD_OUTPUT, answer}, {"FONTCONFIG_FILE", configuration.fileName()}}));
    EXPECT_EQ(ReadAnswerBytes(answer).size(), 1800u * 2400u * 4u) << "and a page is still drawn after it";
}

TEST(FirstPageFonts, PassOverFacesNotInstalledAndFontsNotMade)
{
    CFirstPageFonts fonts({{"Ag", "No Such Face At All,10,Bold", FALSE},
                           {"{b+}Wendover", "No Such Face At All,12", TRUE},
                           {"", "Times New Roman,10", TRUE},
                           {"x", "Times New Roman,0", TRUE}},
                          600);
    int slices = 0;
    while (fonts.PrepareNext())
        ++slices;
    EXPECT_EQ(slices, 3);
    EXPECT_TRUE(fonts.IsDone());
    EXPECT_FALSE(fonts.PrepareNext());
}

TEST(FirstPageFonts, OpenEachStandardFaceOnceAndDrawTheDefaultStyle)
{
    const std::vector<FIRST_PAGE_SAMPLE> samples = CFirstPageFonts::StandardSamples();
    std::vector<CString> opened, drawn;
    for (const FIRST_PAGE_SAMPLE& sample : samples)
        (sample.draw ? drawn : opened).push_back(sample.style);
    // Times New Roman plain, bold, italic; Arial plain and italic; Courier New.
    EXPECT_EQ(opened.size(), 6u);
    EXPECT_NE(std::find(opened.begin(), opened.end(), CString("Courier New,10,FixedWidth")), opened.end());
    ASSERT_FALSE(drawn.empty());
    for (const CString& style : drawn)
        EXPECT_STREQ(style, "Times New Roman,10");
}
