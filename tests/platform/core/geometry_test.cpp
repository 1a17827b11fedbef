/*
 * Checks rectangle, point and size arithmetic and the word and colour packing helpers against
 * worked values. In the rectangle test r and both carry their state from step to step, so each
 * expected value depends on the calls before it.
 */
#include "platform/core/geometry.h"

#include <gtest/gtest.h>

namespace {

TEST(Geometry, RectangleOperations)
{
    CRect r(10, 20, 110, 70);
    EXPECT_EQ(r.Width(), 100);
    EXPECT_EQ(r.Height(), 50);
    EXPECT_EQ(r.CenterPoint(), CPoint(60, 45));
    EXPECT_TRUE(r.PtInRect(CPoint(10, 20)));
    EXPECT_FALSE(r.PtInRect(CPoint(110, 20))); // right edge is outside
    r.TopLeft() = CPoint(0, 0);
    EXPECT_EQ(r, CRect(0, 0, 110, 70));
    // The offset gives (5, 5, 115, 75); deflating then moves each edge inward by 5.
    r.OffsetRect(5, 5);
    r.DeflateRect(5, 5);
    EXPECT_EQ(r, CRect(10, 10, 110, 70));
    r.MoveToXY(0, 0);
    EXPECT_EQ(r, CRect(0, 0, 100, 60));

    CRect both;
    EXPECT_TRUE(both.IntersectRect(CRect(0, 0, 10, 10), CRect(5, 5, 20, 20)));
    EXPECT_EQ(both, CRect(5, 5, 10, 10));
    // The two only touch at x = 10, which is outside the first, so the result is nulled.
    EXPECT_FALSE(both.IntersectRect(CRect(0, 0, 10, 10), CRect(10, 0, 20, 10)));
    EXPECT_TRUE(both.IsRectNull());
    EXPECT_TRUE(both.UnionRect(CRect(0, 0, 10, 10), CRect()));
    EXPECT_EQ(both, CRect(0, 0, 10, 10));
    EXPECT_EQ(CRect(0, 0, 10, 10) | CRect(20, 20, 30, 30), CRect(0, 0, 30, 30));

    CRect flipped(10, 10, 0, 0);
    EXPECT_TRUE(flipped.IsRectEmpty());
    flipped.NormalizeRect();
    EXPECT_EQ(flipped, CRect(0, 0, 10, 10));
    EXPECT_TRUE(both.SubtractRect(CRect(0, 0, 10, 10), CRect(0, 0, 4, 10)));
    EXPECT_EQ(both, CRect(4, 0, 10, 10));
}

TEST(Geometry, PointsSizesAndWords)
{
    CPoint p(3, 4);
    p += CSize(1, 1);
    EXPECT_EQ(p - CPoint(1, 1), CSize(3, 4));
    // The WORD cast makes -5 into 0xFFFB, so the constructor must sign-extend each half.
    EXPECT_EQ(CPoint(static_cast<LPARAM>(MAKELPARAM(static_cast<WORD>(-5), 7))), CPoint(-5, 7));
    EXPECT_EQ(LOWORD(0x12345678), 0x5678);
    EXPECT_EQ(HIWORD(0x12345678), 0x1234);
    EXPECT_EQ(MAKELONG(0x5678, 0x1234), 0x12345678);
    EXPECT_EQ(RGB(1, 2, 3), 0x030201u);
    EXPECT_EQ(GetBValue(RGB(1, 2, 3)), 3);
    EXPECT_EQ(min(3, 7u), 3u);
    EXPECT_EQ(max(-1.5, 2), 2.0);
}

} // namespace
