// Border strips around a rectangle painted on a memory bitmap and read back
// pixel by pixel: even frames, the drop-shadow excess with its corner brush,
// clipping and the inset and one-brush forms; and points turned into device
// units at a device context's own resolution.
#include "ui/dc_with_ppi_override.h"
#include "ui/draw_utils.h"

#include "platform/gui/dc.h"
#include "platform/gui/gdi_object.h"
#include "platform/gui/printers.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

const COLORREF WHITE = RGB(255, 255, 255), RED = RGB(255, 0, 0), BLUE = RGB(0, 0, 255), GREEN = RGB(0, 255, 0);

using Picture = std::vector<std::string>;

class BorderCanvas : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dc.CreateCompatibleDC(nullptr));
        ASSERT_TRUE(bitmap.CreateBitmap(40, 40, 1, 32, nullptr));
        old = dc.SelectObject(&bitmap);
        Clear();
    }
    void TearDown() override { dc.SelectObject(old); }
    void Clear() { dc.FillSolidRect(0, 0, 40, 40, WHITE); }

    // One letter a pixel: "r" red (the first brush), "b" blue (the second),
    // "g" green (the corner brush), "." white.
    Picture Grab(int left, int top, int right, int bottom)
    {
        Picture rows;
        for (int y = top; y < bottom; ++y) {
            std::string row;
            for (int x = left; x < right; ++x) {
                COLORREF colour = dc.GetPixel(x, y);
                row += colour == RED ? 'r' : colour == BLUE ? 'b' : colour == GREEN ? 'g' : colour == WHITE ? '.' : '?';
            }
            rows.push_back(row);
        }
        return rows;
    }

    CDC dc;
    CBitmap bitmap;
    CBitmap* old = nullptr;
    CBrush first{RED}, second{BLUE}, corner{GREEN};
    const CRect inner{10, 10, 20, 20};
};

TEST_F(BorderCanvas, EvenWidthsFrameTheRectangle)
{
    FillRectBorders(&dc, inner, &first, &second, &corner, 2, 2, 2, 2);
    // clang-format off
    const Picture expected = {
        ".....................",
        ".....................",
        "..rrrrrrrrrrrrrr.....",
        "..rrrrrrrrrrrrrr.....",
        "..rr..........bb.....",
        "..rr..........bb.....",
        "..rr..........bb.....",
        "..rr..........bb.....",
        "..rr..........bb.....",
        "..rr..........bb.....",
        "..rr..........bb.....",
        "..rr..........bb.....",
        "..rr..........bb.....",
        "..rr..........bb.....",
        "..rrbbbbbbbbbbbb.....",
        "..rrbbbbbbbbbbbb.....",
        ".....................",
        ".....................",
        ".....................",
        ".....................",
        ".....................",
    };
    // clang-format on
    EXPECT_EQ(expected, Grab(6, 6, 27, 27));
}

TEST_F(BorderCanvas, WiderRightAndBottomCastAShadow)
{
    // left 2, top 2, right 5, bottom 5: a 3-pixel excess along the right and
    // bottom in the second brush, the corners it leaves in the corner brush
    FillRectBorders(&dc, inner, &first, &second, &corner, 2, 2, 5, 5);
    // clang-format off
    const Picture shadow = {
        ".....................",
        ".....................",
        "..rrrrrrrrrrrrrrggg..",
        "..rrrrrrrrrrrrrrggg..",
        "..rr..........rrbbb..",
        "..rr..........rrbbb..",
        "..rr..........rrbbb..",
        "..rr..........rrbbb..",
        "..rr..........rrbbb..",
        "..rr..........rrbbb..",
        "..rr..........rrbbb..",
        "..rr..........rrbbb..",
        "..rr..........rrbbb..",
        "..rr..........rrbbb..",
        "..rrrrrrrrrrrrrrbbb..",
        "..rrrrrrrrrrrrrrbbb..",
        "..ggbbbbbbbbbbbbbbb..",
        "..ggbbbbbbbbbbbbbbb..",
        "..ggbbbbbbbbbbbbbbb..",
        ".....................",
        ".....................",
    };
    // clang-format on
    EXPECT_EQ(shadow, Grab(6, 6, 27, 27));
    // without a corner brush the corners are left as they were
    Clear();
    FillRectBorders(&dc, inner, &first, &second, nullptr, 2, 2, 5, 5);
    // clang-format off
    const Picture noCorners = {
        ".....................",
        ".....................",
        "..rrrrrrrrrrrrrr.....",
        "..rrrrrrrrrrrrrr.....",
        "..rr..........rrbbb..",
        "..rr..........rrbbb..",
        "..rr..........rrbbb..",
        "..rr..........rrbbb..",
        "..rr..........rrbbb..",
        "..rr..........rrbbb..",
        "..rr..........rrbbb..",
        "..rr..........rrbbb..",
        "..rr..........rrbbb..",
        "..rr..........rrbbb..",
        "..rrrrrrrrrrrrrrbbb..",
        "..rrrrrrrrrrrrrrbbb..",
        "....bbbbbbbbbbbbbbb..",
        "....bbbbbbbbbbbbbbb..",
        "....bbbbbbbbbbbbbbb..",
        ".....................",
        ".....................",
    };
    // clang-format on
    EXPECT_EQ(noCorners, Grab(6, 6, 27, 27));
}

TEST_F(BorderCanvas, ClipKeepsThePaintInside)
{
    CRect clip(0, 0, 15, 40);
    FillRectBorders(&dc, inner, &first, &second, &corner, 2, 2, 2, 2, &clip);
    // clang-format off
    const Picture expected = {
        ".....................",
        ".....................",
        "..rrrrrrr............",
        "..rrrrrrr............",
        "..rr.................",
        "..rr.................",
        "..rr.................",
        "..rr.................",
        "..rr.................",
        "..rr.................",
        "..rr.................",
        "..rr.................",
        "..rr.................",
        "..rr.................",
        "..rrbbbbb............",
        "..rrbbbbb............",
        ".....................",
        ".....................",
        ".....................",
        ".....................",
        ".....................",
    };
    // clang-format on
    EXPECT_EQ(expected, Grab(6, 6, 27, 27));
}

TEST_F(BorderCanvas, InsetFormsStayInsideTheRectangle)
{
    DrawRectBordersOneBrush(&dc, inner, &first, CSize(2, 3));
    // clang-format off
    const Picture inset = {
        "..............",
        "..............",
        "..rrrrrrrrrr..",
        "..rrrrrrrrrr..",
        "..rrrrrrrrrr..",
        "..rr......rr..",
        "..rr......rr..",
        "..rr......rr..",
        "..rr......rr..",
        "..rrrrrrrrrr..",
        "..rrrrrrrrrr..",
        "..rrrrrrrrrr..",
        "..............",
        "..............",
    };
    // clang-format on
    EXPECT_EQ(inset, Grab(8, 8, 22, 22));
    Clear();
    DrawRectBorders(&dc, inner, &first, &second, nullptr, CSize(1, 1), CSize(1, 1));
    // clang-format off
    const Picture outside = {
        "..............",
        ".rrrrrrrrrrrr.",
        ".r..........b.",
        ".r..........b.",
        ".r..........b.",
        ".r..........b.",
        ".r..........b.",
        ".r..........b.",
        ".r..........b.",
        ".r..........b.",
        ".r..........b.",
        ".r..........b.",
        ".rbbbbbbbbbbb.",
        "..............",
    };
    // clang-format on
    EXPECT_EQ(outside, Grab(8, 8, 22, 22));
}

TEST(PointsToDeviceUnits, UsesTheDeviceContextsOwnResolution)
{
    EXPECT_EQ(12, PointsToDeviceUnits(12, nullptr));
    CDCWithPPIOverride file;
    ASSERT_TRUE(file.CreateCompatibleDC(nullptr));
    EXPECT_EQ(75, GetDCPixelsPerInchX(&file));
    EXPECT_EQ(75, GetDCPixelsPerInchY(&file));
    file.m_nPixelsPerInchX = 150;
    file.m_nPixelsPerInchY = 300;
    EXPECT_EQ(50, PointsToDeviceUnits(12, &file));
    EXPECT_EQ(150, GetDCPixelsPerInchX(&file));
    CDC printer;
    ASSERT_TRUE(printer.CreateDC(nullptr, PDF_PRINTER_NAME, nullptr, nullptr));
    EXPECT_EQ(printer.GetDeviceCaps(LOGPIXELSX), GetDCPixelsPerInchX(&printer));
    EXPECT_EQ(printer.GetDeviceCaps(LOGPIXELSY), GetDCPixelsPerInchY(&printer));
}

} // namespace
