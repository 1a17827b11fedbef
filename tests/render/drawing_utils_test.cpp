// The output code's drawing services checked on memory bitmaps: lighter
// shades, brushes for a colour or none, scaled rectangles, bitmap sizes,
// clipping for a scope, check-box lists flowed into columns and bitmap
// resources in the system colours.
#include "render/check_item_columns.h"
#include "render/clip_to_rect.h"
#include "render/drawing_utils.h"
#include "render/mapped_bitmap.h"

#include "platform/core/win_resource.h"
#include "platform/gui/dc.h"
#include "platform/gui/gdi_object.h"
#include "platform/gui/sys_colors.h"
#include "ui/system_colours.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace {

// The helpers that only calculate are compared with results worked out by hand. Brushes and clips
// are used to paint a small white bitmap, and the pixels of each colour are then counted or the
// clip box read back. The check item layout gets small round metrics so that each rectangle can be
// added up from edges, boxes and labels. Bitmap resources are built byte by byte, registered under
// a number and loaded again, first intact and then with one thing spoilt at a time.
const COLORREF WHITE = RGB(255, 255, 255), RED = RGB(255, 0, 0);

// Gives each test a memory DC with a white bitmap of 40 by 30 pixels. At 32 bits per pixel the
// colours read back exactly as painted, which Count relies on.
class MemoryCanvas : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dc.CreateCompatibleDC(nullptr));
        ASSERT_TRUE(bitmap.CreateBitmap(40, 30, 1, 32, nullptr));
        old = dc.SelectObject(&bitmap);
        dc.FillSolidRect(0, 0, 40, 30, WHITE);
    }
    // GDI does not delete a bitmap that is still selected into a DC, and the bitmap member is
    // destroyed before dc, so the former bitmap goes back first.
    void TearDown() override { dc.SelectObject(old); }
    int Count(COLORREF colour)
    {
        int n = 0;
        for (int y = 0; y < 30; ++y)
            for (int x = 0; x < 40; ++x)
                n += dc.GetPixel(x, y) == colour ? 1 : 0;
        return n;
    }
    CDC dc;
    CBitmap bitmap;
    CBitmap* old = nullptr;
};

TEST(DrawingUtils, BrighteningScalingAndBitmapSizes)
{
    // Each channel grows by the percentage and stops at 255: 200 would become 300 and is capped,
    // 100 becomes 150, and 0 stays 0.
    EXPECT_EQ(RGB(255, 150, 0), BrightenColour(RGB(200, 100, 0), 50));
    EXPECT_EQ(RGB(255, 150, 0), BrightenColourByHalf(RGB(200, 100, 0)));
    EXPECT_EQ(RGB(200, 100, 0), BrightenColour(RGB(200, 100, 0), 0));
    // Fractions are dropped: 5 gives 7.5 and becomes 7, 7 gives 10.5 and becomes 10, 128 gives
    // exactly 192.
    EXPECT_EQ(RGB(7, 10, 192), BrightenColour(RGB(5, 7, 128), 50)) << "integer steps";
    EXPECT_EQ(RGB(10, 14, 255), BrightenColour(RGB(5, 7, 128), 100));
    // A negative percentage darkens, and the channels stop at 0 when it goes beyond -100.
    EXPECT_EQ(RGB(100, 50, 0), BrightenColour(RGB(200, 100, 0), -50));
    EXPECT_EQ(RGB(0, 0, 0), BrightenColour(RGB(200, 100, 3), -300));

    // The factors are 3/2 across and 1/3 down, both multipliers coming before both divisors.
    // Results round to the nearest: 20/3 gives 7 and 40/3 gives 13, and below zero -20/3 gives -7.
    EXPECT_EQ(CRect(15, 7, 45, 13), ScaleRectMulDiv(CRect(10, 20, 30, 40), 3, 1, 2, 3));
    EXPECT_EQ(CRect(-15, -7, 0, 0), ScaleRectMulDiv(CRect(-10, -20, 0, 0), 3, 1, 2, 3));
    EXPECT_EQ(CSize(300000, 1), ScaleSizeMulDiv(CSize(200000, 2), 300, 1, 200, 2));
    // the intermediate product exceeds 32 bits
    EXPECT_EQ(CSize(1500000000, 0), ScaleSizeMulDiv(CSize(1000000000, 0), 3, 1, 2, 1));

    CBitmap bitmap;
    // A CBitmap without a GDI bitmap and a null pointer both count as size zero.
    EXPECT_EQ(CSize(0, 0), GetBitmapSize(&bitmap));
    EXPECT_EQ(CSize(0, 0), GetBitmapSize(nullptr));
    ASSERT_TRUE(bitmap.CreateBitmap(30, 20, 1, 32, nullptr));
    EXPECT_EQ(CSize(30, 20), GetBitmapSize(&bitmap));
}

TEST_F(MemoryCanvas, BrushesForAColourOrNone)
{
    CBrush brush;
    ASSERT_TRUE(CreateBrushForColour(brush, RGB(0, 0, 255)));
    ASSERT_TRUE(CreateBrushForColour(brush, RED)); // replaces the blue one
    CRect area(0, 0, 10, 10);
    dc.FillRect(&area, &brush);
    EXPECT_EQ(100, Count(RED));
    // This brush must paint nothing: the fill covers all 1200 pixels, yet the 100 red and 1100
    // white ones stay as they were.
    ASSERT_TRUE(CreateBrushForColour(brush, NO_BRUSH_COLOUR));
    CRect rest(0, 0, 40, 30);
    dc.FillRect(&rest, &brush);
    EXPECT_EQ(100, Count(RED));
    EXPECT_EQ(40 * 30 - 100, Count(WHITE));
}

TEST_F(MemoryCanvas, ClipHoldsForItsScopeAndGivesTheOldClipBack)
{
    CBrush red(RED);
    CRect all(0, 0, 40, 30);
    {
        // The fill asks for the whole canvas but only the 10 by 5 pixels inside the clip turn red.
        // The inner braces end the clip's life before the checks.
        CClipToRect clip(&dc, CRect(5, 5, 15, 10));
        dc.FillRect(&all, &red);
    }
    EXPECT_EQ(50, Count(RED));
    // without a clip region before, none after
    CRgn probe;
    // GetClipRgn copies into a region that must already exist. It returns 0 when the DC has no
    // clip region and 1 when it has one.
    probe.CreateRectRgn(0, 0, 0, 0);
    EXPECT_EQ(0, ::GetClipRgn(dc.m_hDC, static_cast<HRGN>(probe.GetSafeHandle())));
    // with one before, the same one after
    CRgn own;
    own.CreateRectRgn(0, 0, 20, 20);
    dc.SelectClipRgn(&own);
    CClipToRect clip;
    EXPECT_FALSE(clip.Set(nullptr, all));
    // The new rectangle lies wholly outside the 20 by 20 region selected before. The clip box
    // shows that it replaces that region; an intersection would be empty.
    ASSERT_TRUE(clip.Set(&dc, CRect(30, 0, 40, 30)));
    CRect box;
    dc.GetClipBox(&box);
    EXPECT_EQ(CRect(30, 0, 40, 30), box);
    // Without that restore, the first Set's rectangle would be saved as the old clip and the
    // caller's region would be lost.
    ASSERT_TRUE(clip.Set(&dc, CRect(0, 25, 40, 30))); // a second Set restores first
    clip.Restore();
    // A repeated Restore must change nothing: the region of 20 by 20 is still the one found below.
    clip.Restore();
    EXPECT_EQ(1, ::GetClipRgn(dc.m_hDC, static_cast<HRGN>(probe.GetSafeHandle())));
    dc.GetClipBox(&box);
    EXPECT_EQ(CRect(0, 0, 20, 20), box);
    dc.SelectClipRgn(nullptr);
}

// Makes items with labels 10 pixels high from pairs of label width and whether the item begins a
// group. The rectangles stay empty for the layout to fill in.
std::vector<CHECK_ITEM> Items(std::initializer_list<std::pair<int, bool>> widthsAndGroups)
{
    std::vector<CHECK_ITEM> items;
    for (const auto& [width, group] : widthsAndGroups)
        items.push_back(CHECK_ITEM{CSize(width, 10), group ? TRUE : FALSE, CRect(), CRect()});
    return items;
}

TEST(CheckItemColumns, RowsColumnsAndGroupsKeptWhole)
{
    // Edges of 2, a check box of 13 by 13 and 3 between rows. A row therefore takes 16, and labels
    // start at 2 + 13 + 4 = 19.
    const CHECK_ITEM_METRICS metrics{2, 2, CSize(13, 13), 3};
    // one column: rows 13 high (the check box beats the 10-pixel labels),
    // 16 apart, labels two edges right of the box and widened to the widest
    std::vector<CHECK_ITEM> items = Items({{40, false}, {25, false}, {30, false}});
    CSize size = LayoutCheckItemColumns(items, 100, metrics);
    EXPECT_EQ(CRect(2, 2, 15, 15), items[0].checkRect);
    EXPECT_EQ(CRect(19, 2, 59, 12), items[0].labelRect);
    EXPECT_EQ(CRect(2, 18, 15, 31), items[1].checkRect);
    EXPECT_EQ(CRect(19, 34, 59, 44), items[2].labelRect);
    // Width is the left edge, box, two edges, widest label and right edge: 2 + 13 + 4 + 40 + 2.
    // Height is the last box's bottom at 47 plus an edge.
    EXPECT_EQ(CSize(61, 49), size);

    // a group gets three edges of space above it; when its last item would
    // cross the bottom, the whole group moves to the next column
    items = Items({{40, false}, {20, false}, {30, true}, {30, false}, {50, false}});
    // In the first column the group would start at 34 + 6 = 40 and its last box would end at 85,
    // beyond 80. In the second it starts at 2 + 6 = 8, keeping its extra space even at the top.
    size = LayoutCheckItemColumns(items, 80, metrics);
    EXPECT_EQ(CRect(2, 2, 15, 15), items[0].checkRect);
    EXPECT_EQ(CRect(2, 18, 15, 31), items[1].checkRect);
    EXPECT_EQ(CRect(19, 18, 59, 28), items[1].labelRect);
    // The first column's edge, box and 40-pixel labels, with five more edges: two between box and
    // label, three between the columns.
    const int second = 2 + 13 + 5 * 2 + 40;
    EXPECT_EQ(CRect(second, 8, second + 13, 21), items[2].checkRect);
    EXPECT_EQ(CRect(second, 24, second + 13, 37), items[3].checkRect);
    EXPECT_EQ(CRect(second, 40, second + 13, 53), items[4].checkRect);
    EXPECT_EQ(CRect(second + 17, 40, second + 17 + 50, 50), items[4].labelRect);
    // Labels widen to the widest of their own column: 50 here, while the first column keeps 40.
    EXPECT_EQ(CRect(second + 17, 8, second + 17 + 50, 18), items[2].labelRect);
    EXPECT_EQ(CSize(second + 17 + 50 + 2, 55), size);

    // a group that begins a column and is longer than it is split after all
    items = Items({{10, true}, {10, false}, {10, false}, {10, false}});
    // The group starts at 8 and its second box ends at 37, but a third would end at 53, beyond 40.
    // The third item therefore opens a new column at the plain top edge of 2, without the group's
    // space.
    LayoutCheckItemColumns(items, 40, metrics);
    EXPECT_EQ(2, items[1].checkRect.left);
    EXPECT_EQ(2 + 13 + 10 + 10, items[2].checkRect.left);
    EXPECT_EQ(2, items[2].checkRect.top);

    // a column too short for even one row still places every item
    items = Items({{10, false}, {10, false}, {10, false}});
    size = LayoutCheckItemColumns(items, 5, metrics);
    EXPECT_EQ(2, items[2].checkRect.top);
    EXPECT_LT(items[1].checkRect.right, items[2].checkRect.left);
    EXPECT_EQ(15 + 2, size.cy);

    items.clear();
    // With no items the width is still that of one column whose labels have no width, and the
    // height is a single edge.
    EXPECT_EQ(CSize(2 + 13 + 4 + 2, 2), LayoutCheckItemColumns(items, 100, metrics));
}

// A bitmap resource as the resource compiler stores it: the information
// header, the colour table and the pixel rows, bottom row first.
std::vector<BYTE> FourBitBitmap(int width, int height, const std::vector<COLORREF>& table,
                                const std::vector<std::vector<int>>& rowsTopFirst)
{
    BITMAPINFOHEADER header{};
    header.biSize = sizeof header;
    header.biWidth = width;
    header.biHeight = height;
    header.biPlanes = 1;
    header.biBitCount = 4;
    header.biCompression = BI_RGB;
    // A count of 0 would mean the full 16 entries for 4-bit pixels, and a reader would then take
    // pixel bytes for colours.
    header.biClrUsed = static_cast<DWORD>(table.size());
    std::vector<BYTE> bytes(sizeof header);
    memcpy(bytes.data(), &header, sizeof header);
    for (COLORREF colour : table) {
        // The table holds blue, green, red and a zero byte, the reverse of a COLORREF, which has
        // red in its lowest byte.
        bytes.push_back(GetBValue(colour));
        bytes.push_back(GetGValue(colour));
        bytes.push_back(GetRValue(colour));
        bytes.push_back(0);
    }
    // Rows are padded to a multiple of four bytes: three 4-bit pixels need two bytes but occupy
    // four.
    const LONG rowBytes = DibRowBytes(width, 4);
    for (int row = height - 1; row >= 0; --row) {
        std::vector<BYTE> line(static_cast<size_t>(rowBytes), 0);
        // Two pixels share a byte, the left one in the high half: the indices 0, 1, 2 become 0x01
        // and 0x20.
        for (int x = 0; x < width; ++x)
            line[static_cast<size_t>(x / 2)] |= static_cast<BYTE>(rowsTopFirst[row][x] << (x % 2 == 0 ? 4 : 0));
        bytes.insert(bytes.end(), line.begin(), line.end());
    }
    return bytes;
}

TEST(MappedBitmap, ColourTableEntriesTakeTheSystemColours)
{
    const COLORREF face = RGB(192, 192, 192), highlight = RGB(255, 255, 255);
    std::vector<BYTE> bytes = FourBitBitmap(3, 2, {face, RED, highlight, RGB(0, 0, 0)}, {{0, 1, 2}, {3, 0, 1}});
    AfxRegisterResource(RT_BITMAP, 39990u, bytes.data(), static_cast<DWORD>(bytes.size()));
    // Red and black are left out of the map on purpose, so the pixels below also show that
    // unmapped entries keep their colours.
    const BITMAP_COLOUR_MAP map[] = {{face, COLOR_3DFACE}, {highlight, COLOR_WINDOW}};
    HBITMAP handle = LoadBitmapResourceWithColours(39990, map, 2);
    ASSERT_NE(nullptr, handle);
    CBitmap loaded;
    // From here on the CBitmap owns the handle and deletes it.
    loaded.Attach(handle);
    EXPECT_EQ(CSize(3, 2), GetBitmapSize(&loaded));
    CDC dc;
    ASSERT_TRUE(dc.CreateCompatibleDC(nullptr));
    CBitmap* old = dc.SelectObject(&loaded);
    EXPECT_EQ(GetSystemColour(COLOR_3DFACE), dc.GetPixel(0, 0));
    EXPECT_EQ(RED, dc.GetPixel(1, 0));
    EXPECT_EQ(GetSystemColour(COLOR_WINDOW), dc.GetPixel(2, 0));
    EXPECT_EQ(RGB(0, 0, 0), dc.GetPixel(0, 1));
    EXPECT_EQ(GetSystemColour(COLOR_3DFACE), dc.GetPixel(1, 1));
    dc.SelectObject(old);

    // missing, damaged and unsupported resources give no bitmap
    EXPECT_EQ(nullptr, LoadBitmapResourceWithColours(39991, map, 2));
    // The last two bytes are only the padding of the last stored row, yet a resource short of them
    // is refused.
    std::vector<BYTE> truncated(bytes.begin(), bytes.end() - 2);
    AfxRegisterResource(RT_BITMAP, 39992u, truncated.data(), static_cast<DWORD>(truncated.size()));
    EXPECT_EQ(nullptr, LoadBitmapResourceWithColours(39992, map, 2));
    std::vector<BYTE> deep = bytes;
    reinterpret_cast<BITMAPINFOHEADER*>(deep.data())->biBitCount = 24;
    AfxRegisterResource(RT_BITMAP, 39993u, deep.data(), static_cast<DWORD>(deep.size()));
    EXPECT_EQ(nullptr, LoadBitmapResourceWithColours(39993, map, 2));
    std::vector<BYTE> huge = bytes;
    // At four bytes a row this height needs 2 to the power 32 bytes, which wraps to 0 in 32-bit
    // arithmetic, so the size check has to hold against overflow.
    reinterpret_cast<BITMAPINFOHEADER*>(huge.data())->biHeight = 1 << 30;
    AfxRegisterResource(RT_BITMAP, 39994u, huge.data(), static_cast<DWORD>(huge.size()));
    EXPECT_EQ(nullptr, LoadBitmapResourceWithColours(39994, map, 2));
}

} // namespace
