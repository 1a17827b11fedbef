// The layout of a form's boxes on the pages of a device: sizes and positions fixed
// against the page and against other boxes whatever their order, the design check's
// message naming the first box whose rules go round in a circle, boxes on following
// pages, and forms without boxes or without room.
#include "forms/doc_form.h"
#include "tests/forms/form_test_support.h"

#include "boxes/box.h"
#include "ui/dc_with_ppi_override.h"

#include <gtest/gtest.h>

namespace {

// A device of the resolution given.
class CDeviceAt {
public:
    explicit CDeviceAt(int pixelsPerInch)
    {
        m_dc.CreateCompatibleDC(nullptr);
        m_dc.m_nPixelsPerInchX = pixelsPerInch;
        m_dc.m_nPixelsPerInchY = pixelsPerInch;
    }
    CDeviceAt(const CDeviceAt&) = delete;
    CDeviceAt& operator=(const CDeviceAt&) = delete;
    CDC* get() { return &m_dc; }

private:
    CDCWithPPIOverride m_dc;
};

constexpr int DPI = 100;
constexpr int PAGE_WIDTH = 850;   // 8.5 inches at 100 dpi
constexpr int PAGE_HEIGHT = 1100; // 11 inches

BOOL LayOut(CDocForm& form, CDeviceAt& device)
{
    return form.Layout(nullptr, device.get(), PAGE_WIDTH, PAGE_HEIGHT, TRUE);
}

TEST(DocFormLayout, AFormWithoutBoxesLaysOutOnNoPages)
{
    CDeviceAt device(DPI);
    CDocForm form;
    ASSERT_TRUE(LayOut(form, device));
    EXPECT_EQ(0, form.m_nPageCount);
    EXPECT_TRUE(form.m_bLaidOut);
    EXPECT_TRUE(form.m_bDrawingReady);
    EXPECT_EQ(PAGE_WIDTH, form.m_nPrintableWidth);
    EXPECT_EQ(PAGE_HEIGHT, form.m_nPrintableHeight);
    EXPECT_STREQ("", form.CheckLayout());
}

TEST(DocFormLayout, BoxesArePlacedAgainstThePageAndEachOtherInAnyOrder)
{
    CDeviceAt device(DPI);
    CDocForm form;
    // B comes first but hangs below A; C sits to the right of B, half as wide as A
    CSimpleTextBox* pB = PlacedTextBox("B", 0, 0.25, 2, 1);
    CSimpleTextBox* pA = PlacedTextBox("A", 1, 0.5, 4, 1);
    CSimpleTextBox* pC = PlacedTextBox("C", 0.5, 0, 1, 1.5);
    form.AddBox(pB); // id 1
    form.AddBox(pA); // id 2
    form.AddBox(pC); // id 3
    TieTo(pB->m_data.m_vertPos, BOXREL_AFTER_BOX, 2);
    pB->m_data.m_vertPos.m_spacing.SetFixed(CDecimal::FromDouble(0.25, 8));
    TieTo(pC->m_data.m_horzPos, BOXREL_AFTER_BOX, 1);
    pC->m_data.m_horzPos.m_spacing.SetPagePercent(CDecimal::FromInt(10));
    TieTo(pC->m_data.m_vertPos, BOXREL_ALIGN_NEAR_SIDE, 1);
    pC->m_data.m_width.SetBoxPercent(2, CDecimal::FromInt(50));
    ASSERT_STREQ("", form.CheckLayout());
    ASSERT_TRUE(LayOut(form, device));
    EXPECT_EQ(CRect(100, 50, 500, 150), pA->m_rect);
    EXPECT_EQ(CRect(0, 175, 200, 275), pB->m_rect);
    EXPECT_EQ(CRect(285, 175, 485, 325), pC->m_rect); // 200 + 10 % of 850, 50 % of 400 wide
    EXPECT_EQ(500, form.m_nGreatestRight);            // A reaches furthest
    EXPECT_EQ(325, form.m_nGreatestBottom);
    EXPECT_EQ(1, form.m_nPageCount);
}

TEST(DocFormLayout, TheFarMarginsPlaceBoxesFromTheRightAndBottom)
{
    CDeviceAt device(DPI);
    CDocForm form;
    CSimpleTextBox* pBox = PlacedTextBox("Corner", 0.5, 0.25, 2, 1);
    pBox->m_data.m_horzPos.m_nRelation = BOXREL_FROM_FAR_MARGIN;
    pBox->m_data.m_vertPos.m_nRelation = BOXREL_FROM_FAR_MARGIN;
    form.AddBox(pBox);
    ASSERT_TRUE(LayOut(form, device));
    EXPECT_EQ(CRect(PAGE_WIDTH - 250, PAGE_HEIGHT - 125, PAGE_WIDTH - 50, PAGE_HEIGHT - 25), pBox->m_rect);
}

TEST(DocFormLayout, TheDesignCheckNamesTheFirstBoxOfACircle)
{
    const struct {
        const char* what;
        bool aFirst;
        bool widths; // a circle of sizes rather than positions
        const char* named;
    } cases[] = {
        {"positions, A first", true, false, "A"},
        {"positions, B first", false, false, "B"},
        {"widths, A first", true, true, "A"},
        {"widths, B first", false, true, "B"},
    };
    CDeviceAt device(DPI);
    for (const auto& c : cases) {
        CDocForm form;
        form.AddBox(PlacedTextBox("Free", 0, 0, 1, 1));
        CSimpleTextBox* pA = PlacedTextBox("A", 0, 0, 1, 1);
        CSimpleTextBox* pB = PlacedTextBox("B", 0, 0, 1, 1);
        form.AddBox(c.aFirst ? pA : pB);
        form.AddBox(c.aFirst ? pB : pA);
        const int a = pA->m_data.m_nId, b = pB->m_data.m_nId;
        if (c.widths) {
            pA->m_data.m_width.SetBoxPercent(b, CDecimal::FromInt(50));
            pB->m_data.m_width.SetBoxPercent(a, CDecimal::FromInt(50));
        } else {
            TieTo(pA->m_data.m_horzPos, BOXREL_ALIGN_NEAR_SIDE, b);
            TieTo(pB->m_data.m_horzPos, BOXREL_ALIGN_NEAR_SIDE, a);
        }
        const CString expected = CString("There are circular dependencies on the position or size of '") + c.named +
                                 "' which mean they cannot be determined as it is.";
        EXPECT_STREQ(expected, form.CheckLayout()) << c.what;
        EXPECT_FALSE(LayOut(form, device)) << c.what;
        EXPECT_FALSE(form.m_bLaidOut) << c.what;
        EXPECT_FALSE(form.m_bDrawingReady) << c.what;
        EXPECT_FALSE(form.IsIdIndexValid()) << c.what;
    }
}

TEST(DocFormLayout, AChainAgainstFormOrderResolvesOverSeveralPasses)
{
    CDeviceAt device(DPI);
    CDocForm form;
    // D below C below B below A, added in reverse
    CSimpleTextBox* boxes[4];
    for (int i = 3; i >= 0; --i) {
        boxes[i] = PlacedTextBox(CString(char('A' + i)), 0, 0.5, 1, 1);
        form.AddBox(boxes[i]);
    }
    for (int i = 1; i < 4; ++i)
        TieTo(boxes[i]->m_data.m_vertPos, BOXREL_AFTER_BOX, boxes[i - 1]->m_data.m_nId);
    ASSERT_STREQ("", form.CheckLayout());
    ASSERT_TRUE(LayOut(form, device));
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(50 + 100 * i, boxes[i]->m_rect.top) << i;
}

TEST(DocFormLayout, BoxesBelowTheFirstPageLieOnTheFollowingPages)
{
    const struct {
        double top;
        double height;
        int pages;
    } cases[] = {
        {1, 1, 1},     {16.5, 1, 2}, // its top at one and a half pages
        {21, 1, 2},                  // its bottom exactly at two pages
        {21, 1.01, 3},               // one unit further
        {30, 10, 4},
    };
    CDeviceAt device(DPI);
    for (const auto& c : cases) {
        CDocForm form;
        CSimpleTextBox* pBox = PlacedTextBox("Low", 0, c.top, 1, c.height);
        pBox->m_data.m_bAllowPageSpanning = 1;
        form.AddBox(pBox);
        ASSERT_TRUE(LayOut(form, device)) << c.top;
        EXPECT_EQ(c.pages, form.m_nPageCount) << c.top;
        EXPECT_EQ(int(c.top * DPI + 0.5) / PAGE_HEIGHT, pBox->m_rect.top / PAGE_HEIGHT) << c.top;
    }
}

TEST(DocFormLayout, ThePageBorderTakesItsRoomFromTheBoxes)
{
    CDeviceAt device(DPI);
    CDocForm form;
    form.m_data.m_pageBorder.SetSingleLine(CDecimal::FromDouble(0.5, 8), CDecimal::FromDouble(0, 8), RGB(0, 0, 0));
    CSimpleTextBox* pBox = PlacedTextBox("Inside", 0, 0, 1, 1);
    pBox->m_data.m_width.SetPagePercent(CDecimal::FromInt(100));
    form.AddBox(pBox);
    ASSERT_TRUE(LayOut(form, device));
    EXPECT_GT(form.m_nLeftMargin, 0);
    EXPECT_EQ(PAGE_WIDTH - form.m_nLeftMargin - form.m_nRightMargin, form.m_nPrintableWidth);
    EXPECT_EQ(form.m_nLeftMargin, pBox->m_rect.left);
    EXPECT_EQ(form.m_nTopMargin, pBox->m_rect.top);
    EXPECT_EQ(form.m_nPrintableWidth, pBox->m_rect.Width());
    // a border whose sides meet leaves no room: the layout fails
    CDocForm tight;
    tight.m_data.m_pageBorder.SetSingleLine(CDecimal::FromDouble(4.25, 8), CDecimal::FromDouble(0, 8), RGB(0, 0, 0));
    EXPECT_FALSE(LayOut(tight, device));
    EXPECT_FALSE(tight.m_bLaidOut);
    // nor does a page of no size or a device without a resolution divide by zero
    CDocForm empty;
    EXPECT_FALSE(empty.Layout(nullptr, device.get(), 0, 0, TRUE));
    CDeviceAt flat(0);
    EXPECT_FALSE(empty.Layout(nullptr, flat.get(), PAGE_WIDTH, PAGE_HEIGHT, TRUE));
}

TEST(DocFormLayout, AmountsBecomeDeviceUnits)
{
    const struct {
        double inches;
        int dpi;
        int width;
    } cases[] = {{0, 96, 0}, {0.001, 96, 1}, {1, 96, 96}, {0.004, 300, 1}, {2.5, 300, 750}};
    for (const auto& c : cases) {
        CDeviceAt device(c.dpi);
        CDocForm form;
        CSimpleTextBox* pBox = PlacedTextBox("Sized", 0, 0, c.inches, 1);
        form.AddBox(pBox);
        ASSERT_TRUE(form.Layout(nullptr, device.get(), 10 * c.dpi, 10 * c.dpi, TRUE)) << c.inches;
        EXPECT_EQ(c.width, pBox->m_rect.Width()) << c.inches << " at " << c.dpi;
    }
}

} // namespace
