// The layout steps a form drives: relations to the page and to other boxes
// in every direction, boxes waiting for others, circular relations found by
// the check, stretching to the content and moving to the next page.
#include "boxes/box.h"

#include "box_test_support.h"

#include <gtest/gtest.h>

namespace {

// 100 units per inch; pages of 1000 x 1100 with margins of 50: the
// printable page is 900 x 1000.
class BoxLayoutTest : public ::testing::Test {
protected:
    BoxLayoutTest() : m_form(100, 1000, 1100, 50) {}

    // A box placed by position and size texts.
    FixedContentBox* Box(int id, const char* name, const char* horz, const char* vert, const char* width,
                         const char* height)
    {
        FixedContentBox* box = m_form.Add(new FixedContentBox, id);
        box->m_data.m_strName = name;
        // EXPECT rather than ASSERT, because gtest's fatal assertions need a function that returns
        // void. A text that does not parse is reported with its wording, and the box is still
        // added and returned.
        EXPECT_TRUE(box->m_data.m_horzPos.LoadFromString(horz)) << horz;
        EXPECT_TRUE(box->m_data.m_vertPos.LoadFromString(vert)) << vert;
        EXPECT_TRUE(box->m_data.m_width.LoadFromString(width)) << width;
        EXPECT_TRUE(box->m_data.m_height.LoadFromString(height)) << height;
        return box;
    }

    // gtest builds a new fixture for every TEST_F, so boxes do not pass from one test to the next.
    // A loop that reuses ids inside one test has to remove its boxes itself.
    TestBoxForm m_form;
};

TEST_F(BoxLayoutTest, EveryRelationPlacesTheEdge)
{
    // The anchor box: 100 in from the margins, 200 x 100.
    Box(1, "Anchor", "p0:aa1 in", "p0:aa1 in", "aa2 in", "aa1 in");
    // The anchor covers 150 to 350 across and 150 to 250 down, and the placed box is 50 x 50.
    // Inside the far side that gives x = 350 - 50 - 10 = 290 and y = 250 - 50 - 10 = 190; beyond
    // it, 350 + 10 = 360 and 250 + 10 = 260. A spacing of half the anchor is 100 across but 50
    // down, hence 450 and 300.
    struct Case {
        const char* horz;
        const char* vert;
        int x, y;
    } cases[] = {
        {"p0:aa0.1 in", "p0:aa0.1 in", 60, 60},          // from the near margins
        {"P0:aa0.1 in", "P0:aa0.1 in", 890, 990},        // from the far margins, less the own size
        {"l1:aa0.1 in", "l1:aa0.1 in", 90, 90},          // before the other box
        {"L1:aa0.1 in", "L1:aa0.1 in", 160, 160},        // along its near side
        {"u1:aa0.1 in", "u1:aa0.1 in", 290, 190},        // along its far side, inside
        {"U1:aa0.1 in", "U1:aa0.1 in", 360, 260},        // beyond its far side
        {"U1:ab1,50%", "U1:ab1,50%", 450, 300},          // spacing of half the other box
        {"P0:ap10%", "p0:ap0%", 50 + 900 - 50 - 90, 50}, // 10 % of the printable width
    };
    for (const Case& c : cases) {
        FixedContentBox* box = Box(2, "Placed", c.horz, c.vert, "aa0.5 in", "aa0.5 in");
        ASSERT_TRUE(m_form.Solve()) << c.horz;
        EXPECT_EQ(box->m_x, c.x) << c.horz;
        EXPECT_EQ(box->m_y, c.y) << c.vert;
        EXPECT_EQ(box->m_rect, CRect(c.x, c.y, c.x + 50, c.y + 50));
        // Takes away box 2 so that the next case can use its id again; the anchor, added first,
        // stays.
        m_form.m_boxes.pop_back();
    }
}

// The two boxes wait for each other without a circle, since each direction is solved apart: Right
// needs the width of Wide, and Wide needs the bottom edge of Right.
TEST_F(BoxLayoutTest, AFarMarginRelationWaitsForTheOwnWidth)
{
    FixedContentBox* right = Box(1, "Right", "P0:ap10%", "p0:ap0%", "ab2,50%", "aa1 in");
    FixedContentBox* wide = Box(2, "Wide", "p0:ap0%", "U1:ap0%", "ap100%", "aa1 in");
    // The steps are run by hand here instead of through Solve. DiscardLayout sets the flags to 0,
    // which the exact comparison after the first step relies on.
    right->DiscardLayout();
    wide->DiscardLayout();
    EXPECT_TRUE(right->SolveStep(nullptr, m_form, nullptr, 0));
    EXPECT_EQ(right->m_nLayoutFlags, BOX_KNOWN_CY | BOX_KNOWN_Y) << "width and left edge wait for box 2";
    EXPECT_TRUE(wide->SolveStep(nullptr, m_form, nullptr, 0));
    EXPECT_TRUE(right->SolveStep(nullptr, m_form, nullptr, 0));
    EXPECT_EQ(right->m_nLayoutFlags, BOX_LAYOUT_COMPLETE);
    // Half of the 900 that Wide takes. The left edge can follow only now, because a far margin
    // relation subtracts the box's own width: 50 + 900 - 450 - 90 = 410.
    EXPECT_EQ(right->m_cx, 450);
    EXPECT_EQ(right->m_x, 50 + 900 - 450 - 90);
    // The top margin of 50 plus the 100 units of Right's height, both known since its first step.
    EXPECT_EQ(wide->m_y, 150);
    EXPECT_FALSE(right->SolveStep(nullptr, m_form, nullptr, 0)) << "nothing more to find";
}

TEST_F(BoxLayoutTest, ABoxBeforeTheOneItFollowsResolvesInTheSecondPass)
{
    // B stands before A in the form, so in the first pass it can find its size but not its place,
    // while A completes. The second pass puts B at x = 50 + 90 = 140, and no further pass is
    // counted.
    Box(2, "B", "U1:ap0%", "L1:ap0%", "ap10%", "ap10%");
    Box(1, "A", "p0:ap0%", "p0:ap0%", "ap10%", "ap10%");
    int passes = 0;
    ASSERT_TRUE(m_form.Solve(nullptr, nullptr, &passes));
    EXPECT_EQ(passes, 2);
    EXPECT_EQ(m_form.m_boxes[0]->m_rect, CRect(140, 50, 230, 150));
    EXPECT_EQ(m_form.Check(), "");
}

TEST_F(BoxLayoutTest, CircularRelationsNeverCompleteAndTheCheckNamesTheFirst)
{
    struct Case {
        const char* why;
        const char* firstHorz;
        const char* firstWidth;
        const char* secondHorz;
        const char* secondWidth;
    } cases[] = {
        {"each to the right of the other", "U2:ap0%", "ap10%", "U1:ap0%", "ap10%"},
        {"each aligned to the other", "L2:ap0%", "ap10%", "L1:ap0%", "ap10%"},
        {"widths of each other", "p0:ap0%", "ab2,50%", "p0:ap0%", "ab1,50%"},
    };
    // "Free" depends on no other box and is added first. It completes although Solve fails as a
    // whole, and Check passes over it to name the first box in form order that is stuck.
    for (const Case& c : cases) {
        m_form.m_boxes.clear();
        Box(5, "Free", "p0:ap0%", "p0:ap0%", "ap10%", "ap10%");
        Box(1, "First", c.firstHorz, "p0:ap0%", c.firstWidth, "ap10%");
        Box(2, "Second", c.secondHorz, "p0:ap0%", c.secondWidth, "ap10%");
        EXPECT_FALSE(m_form.Solve()) << c.why;
        EXPECT_EQ(m_form.Check(), "First") << c.why;
        EXPECT_EQ(m_form.m_boxes[0]->m_nLayoutFlags, BOX_LAYOUT_COMPLETE);
    }
}

TEST_F(BoxLayoutTest, ARelationToAMissingBoxNeverCompletes)
{
    // Neither box 9 nor box 8 is in the form, so the left edge and the height stay open, while the
    // width and the top are still found. Check reports such a box by name just as it does a
    // circular one.
    Box(1, "Lost", "U9:ap0%", "p0:ap0%", "ap10%", "ab8,10%");
    EXPECT_FALSE(m_form.Solve());
    EXPECT_EQ(m_form.m_boxes[0]->m_nLayoutFlags, BOX_KNOWN_CX | BOX_KNOWN_Y);
    EXPECT_EQ(m_form.Check(), "Lost");
}

TEST_F(BoxLayoutTest, AStretchingBoxGrowsToItsContentAndFrame)
{
    FixedContentBox* box = Box(1, "Notes", "p0:aa1 in", "p0:aa1 in", "aa3 in", "aa1 in");
    box->m_data.m_bStretchHeight = 1;
    box->m_data.m_frame.SetSingleLine(BoxInches(0.05), BoxInches(0.1), 0); // insets of 15 each way
    box->m_content = CSize(250, 200);
    ASSERT_TRUE(m_form.Solve());
    // Once per Solve: the content is measured when the top and the width are known, and not again
    // in the same run.
    EXPECT_EQ(box->m_nMeasures, 1);
    EXPECT_EQ(box->m_nMeasuredWidth, 300 - 30);
    // From the box's top at 150 down to the bottom margin at 1050 are 900 units; less the 30 of
    // the frame, 870 remain for the content.
    EXPECT_EQ(box->m_nHeightLeft, 1100 - 150 - 50 - 30);
    EXPECT_EQ(box->m_nPageHeight, 1000 - 30);
    EXPECT_EQ(box->m_cy, 200 + 30) << "2 inches of text and the frame, more than its 1 inch";

    box->m_content = CSize(250, 20);
    ASSERT_TRUE(m_form.Solve());
    // Content and frame now need 20 + 30 = 50 units, below the box's own 100. Solving again starts
    // afresh, so the 230 of the first run does not linger.
    EXPECT_EQ(box->m_cy, 100) << "never less than its own height";

    // the stretched height needs the top and the width first
    FixedContentBox* below = Box(2, "Below", "p0:ap0%", "U1:aa0.1 in", "ap10%", "ap10%");
    // The stretched height is 400 + 30 = 430, and the box below must be placed from that height,
    // not from the 100 in the rules.
    box->m_content = CSize(10, 400);
    ASSERT_TRUE(m_form.Solve());
    EXPECT_EQ(below->m_y, 150 + 430 + 10);
}

TEST_F(BoxLayoutTest, MeasuringCanBeLeftOutOfAStep)
{
    FixedContentBox* box = Box(1, "Notes", "p0:ap0%", "p0:ap0%", "aa3 in", "aa1 in");
    box->m_data.m_bStretchHeight = 1;
    box->m_content = CSize(10, 400);
    box->DiscardLayout();
    // Content of 400 would stretch the box, but with BOX_STEP_NO_MEASURE it completes at its own
    // height of 1 inch and the content is not asked for its size.
    box->SolveStep(nullptr, m_form, nullptr, BOX_STEP_NO_MEASURE);
    box->SolveStep(nullptr, m_form, nullptr, BOX_STEP_NO_MEASURE);
    EXPECT_EQ(box->m_nLayoutFlags, BOX_LAYOUT_COMPLETE);
    EXPECT_EQ(box->m_nMeasures, 0);
    EXPECT_EQ(box->m_cy, 100);
}

TEST_F(BoxLayoutTest, ABoxThatMayNotSpanPagesMovesToTheNextPage)
{
    struct Case {
        const char* why;
        const char* vert;
        const char* height;
        int pageSpanning;
        int y;
    } cases[] = {
        {"1 unit above the page boundary", "p0:aa10.49 in", "aa0.1 in", 0, 1100},
        {"crossing the page", "p0:aa10 in", "aa2 in", 0, 1100},
        {"into the bottom margin", "p0:aa9.95 in", "aa0.1 in", 0, 1100},
        {"inside the printable page", "p0:aa9 in", "aa0.5 in", 0, 950},
        {"allowed to span", "p0:aa10 in", "aa2 in", 1, 1050},
        {"at the top margin, taller than a page", "p0:ap0%", "aa12 in", 0, 50},
        {"second page, at its top margin", "p0:aa11 in", "aa12 in", 0, 1150},
    };
    // The offset counts from the top margin, so 10.49 in is y = 50 + 1049 = 1099. At 9.95 in the
    // box runs from 1045 to 1055, past the printable bottom at 1050, and moves. A moved box starts
    // at 1100, the edge of the next page, not at that page's margin of 1150. A box already at a
    // top margin, 50 or 1150, stays there even when it is too tall for a page.
    for (const Case& c : cases) {
        m_form.m_boxes.clear();
        FixedContentBox* box = Box(1, "Box", "p0:ap0%", c.vert, "ap10%", c.height);
        box->m_data.m_bAllowPageSpanning = c.pageSpanning;
        ASSERT_TRUE(m_form.Solve()) << c.why;
        EXPECT_EQ(box->m_y, c.y) << c.why;
    }
}

TEST_F(BoxLayoutTest, ATallBoxMovesOnceWhileItWaitsForOthers)
{
    // Its left edge waits for a box later in the form; a box taller than a
    // page must not slide down a page in every pass.
    FixedContentBox* tall = Box(1, "Tall", "U2:ap0%", "p0:aa5 in", "ap10%", "aa20 in");
    // Start completes in the first pass, Chain in the second and Tall in the third. Tall's top of
    // 550 is known from the beginning, so the page rule could meet it again in every pass; since
    // its 2000 units fit no page, a repeated move would take it from 1100 on to 2200.
    Box(2, "Chain", "U3:ap0%", "p0:ap0%", "ap10%", "ap10%");
    Box(3, "Start", "p0:ap0%", "p0:ap0%", "ap10%", "ap10%");
    int passes = 0;
    ASSERT_TRUE(m_form.Solve(nullptr, nullptr, &passes));
    EXPECT_GE(passes, 3);
    EXPECT_EQ(tall->m_y, 1100);
}

TEST_F(BoxLayoutTest, AbsurdAmountsAreClampedWithoutOverflow)
{
    FixedContentBox* huge =
        Box(1, "Huge", "p0:aa1000000000 in", "p0:aa-1000000000 in", "aa1000000000 in", "ap4000000000%");
    FixedContentBox* after = Box(2, "After", "U1:aa1000000000 in", "U1:aa1000000000 in", "ab1,4000000000%", "aa-5 in");
    // Keeps the page rule from moving the huge box, so that its clamped sizes are tested alone.
    huge->m_data.m_bAllowPageSpanning = 1;
    ASSERT_TRUE(m_form.Solve());
    EXPECT_EQ(huge->m_cx, BOX_MAX_LAYOUT_LENGTH);
    EXPECT_EQ(huge->m_cy, BOX_MAX_LAYOUT_LENGTH);
    // A negative height becomes one unit, the least that a non-zero amount gives.
    EXPECT_EQ(after->m_cy, 1);
    EXPECT_LE(after->m_x, BOX_MAX_LAYOUT_COORD);
    // Had left plus width overflowed, the right edge would typically land before the left one; the
    // same goes for top and bottom.
    EXPECT_GE(after->m_rect.right, after->m_rect.left);
    EXPECT_GE(after->m_rect.bottom, after->m_rect.top);
}

TEST_F(BoxLayoutTest, APageOfNoHeightNeverDividesByZero)
{
    // An integer division by zero would commonly end the whole test program instead of failing one
    // expectation.
    m_form.m_nPageHeight = 0;
    FixedContentBox* box = Box(1, "Box", "p0:ap0%", "p0:aa5 in", "ap10%", "aa1 in");
    box->m_data.m_bStretchHeight = 1;
    box->m_content = CSize(10, 10);
    ASSERT_TRUE(m_form.Solve());
    // The usual sum would give 0 - 550 - 50 = -600 for a top at 550; the content gets the fixed
    // value -1 instead.
    EXPECT_EQ(box->m_nHeightLeft, -1);
}

TEST_F(BoxLayoutTest, TheCheckMarksWithoutValues)
{
    FixedContentBox* box = Box(1, "Box", "P0:ap10%", "p0:aa5 in", "ap10%", "aa1 in");
    box->m_data.m_bStretchHeight = 1;
    // Check works out what could be known and sets the flags accordingly, but fills in no sizes
    // and measures no content. After it, BOX_LAYOUT_COMPLETE therefore does not mean that m_rect
    // can be used for drawing.
    EXPECT_EQ(m_form.Check(), "");
    EXPECT_EQ(box->m_nLayoutFlags, BOX_LAYOUT_COMPLETE);
    EXPECT_EQ(box->m_cx, 0);
    EXPECT_EQ(box->m_nMeasures, 0);
    EXPECT_TRUE(box->m_rect.IsRectEmpty());
}

TEST(BoxCopy, KeepsTheLayoutSoACopyDrawsWithoutANewOne)
{
    TestBoxForm form(100, 1000, 1100, 50);
    FixedContentBox* box = form.Add(new FixedContentBox, 1);
    box->m_data.m_width.SetFixed(BoxInches(1));
    box->m_data.m_height.SetFixed(BoxInches(1));
    ASSERT_TRUE(form.Solve());
    // Four different values, so that an edge that is dropped or swapped in copying shows up.
    box->m_frameInsets = CRect(1, 2, 3, 4);
    FixedContentBox copy(*box);
    EXPECT_EQ(copy.m_rect, box->m_rect);
    EXPECT_EQ(copy.m_nLayoutFlags, BOX_LAYOUT_COMPLETE);
    EXPECT_EQ(copy.m_nUnitsPerInchX, 100);
    EXPECT_EQ(copy.m_frameInsets, CRect(1, 2, 3, 4));
    // Discarding must clear the rectangle and the insets along with the flags, or stale geometry
    // would outlive the layout it came from.
    copy.DiscardLayout();
    EXPECT_EQ(copy.m_nLayoutFlags, 0);
    EXPECT_TRUE(copy.m_rect.IsRectEmpty());
    EXPECT_TRUE(copy.m_frameInsets.IsRectEmpty());
}

} // namespace
