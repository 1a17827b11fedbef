// Placing items across rows and down columns, with gaps, margins and the
// room for separator lines.
#include "ui/dyn_data_layout_cursor.h"

#include <gtest/gtest.h>

namespace {
const RECT kMargins{8, 4, 8, 4};
}

TEST(DynDataLayoutCursor, DownwardsItemsStackAndANewColumnStandsBeside)
{
    CDynDataLayoutCursor c(FALSE, kMargins, 8, 4);
    EXPECT_EQ(c.GetSize(), CSize(0, 0));
    EXPECT_EQ(c.Place(100, 20, FALSE, FALSE, FALSE), CPoint(8, 4));
    EXPECT_EQ(c.Place(60, 10, FALSE, FALSE, FALSE), CPoint(8, 28));
    // A new column: right of the column, at the top of the band.
    EXPECT_EQ(c.Place(50, 30, FALSE, TRUE, FALSE), CPoint(116, 4));
    EXPECT_EQ(c.Place(50, 5, FALSE, FALSE, FALSE), CPoint(116, 38));
    // A new row: a band below everything, at the left margin.
    EXPECT_EQ(c.Place(10, 10, TRUE, FALSE, FALSE), CPoint(8, 47));
    EXPECT_EQ(c.GetSize(), CSize(166 + 8, 57 + 4));
}

TEST(DynDataLayoutCursor, AcrossItemsStandSideBySideAndANewRowGoesBelow)
{
    CDynDataLayoutCursor c(TRUE, kMargins, 8, 4);
    EXPECT_EQ(c.Place(100, 20, FALSE, FALSE, FALSE), CPoint(8, 4));
    EXPECT_EQ(c.Place(60, 30, FALSE, FALSE, FALSE), CPoint(116, 4));
    EXPECT_EQ(c.Place(40, 10, TRUE, FALSE, FALSE), CPoint(8, 38));
    // A new column: right of everything, back at the top.
    EXPECT_EQ(c.Place(20, 20, FALSE, TRUE, FALSE), CPoint(184, 4));
    EXPECT_EQ(c.GetSize(), CSize(204 + 8, 48 + 4));
}

TEST(DynDataLayoutCursor, SeparatorsLeaveRoomAndRecordTheirPositions)
{
    CDynDataLayoutCursor c(TRUE, kMargins, 8, 4);
    c.Place(100, 20, FALSE, FALSE, FALSE);
    // A new row with a separator: the line at the row line plus a gap.
    EXPECT_EQ(c.Place(100, 20, TRUE, FALSE, TRUE), CPoint(8, 4 + 20 + 4 + 2 + 4));
    ASSERT_EQ(c.m_aHorzSeparators.GetSize(), 1);
    EXPECT_EQ(c.m_aHorzSeparators[0], 28);
    // A new column with a separator records the start of the column left.
    EXPECT_EQ(c.Place(10, 10, FALSE, TRUE, TRUE), CPoint(108 + 8 + 2 + 8, 4));
    ASSERT_EQ(c.m_aVertSeparators.GetSize(), 1);
    EXPECT_EQ(c.m_aVertSeparators[0], 8);
    EXPECT_EQ(c.m_aHorzSeparators.GetSize(), 1);
}

TEST(DynDataLayoutCursor, NegativeSizesCountAsNothing)
{
    CDynDataLayoutCursor c(FALSE, kMargins, 8, 4);
    EXPECT_EQ(c.Place(-5, -5, FALSE, FALSE, FALSE), CPoint(8, 4));
    EXPECT_EQ(c.Place(10, 10, FALSE, FALSE, FALSE), CPoint(8, 8));
}
