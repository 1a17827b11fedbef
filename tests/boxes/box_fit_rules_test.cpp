// A box moved or sized on the page (as design mode drags it) gets rules that put it
// there: each edge keeps its relation, to a margin or to another box, with its spacing
// changed by the distance; a length keeps its kind of amount; nothing goes below zero,
// and rules the move does not touch stay as they were.
#include "boxes/box.h"

#include "box_test_support.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// 100 units per inch; pages of 1000 x 1100 with margins of 50: the printable page is
// 900 x 1000. An anchor box 1 in from the margins, 2 in x 1 in.
class BoxFitRulesTest : public ::testing::Test {
protected:
    BoxFitRulesTest() : m_form(100, 1000, 1100, 50) { Box(1, "Anchor", "p0:aa1 in", "p0:aa1 in", "aa2 in", "aa1 in"); }

    FixedContentBox* Box(int id, const char* name, const char* horz, const char* vert, const char* width,
                         const char* height)
    {
        FixedContentBox* box = m_form.Add(new FixedContentBox, id);
        box->m_data.m_strName = name;
        EXPECT_TRUE(box->m_data.m_horzPos.LoadFromString(horz)) << horz;
        EXPECT_TRUE(box->m_data.m_vertPos.LoadFromString(vert)) << vert;
        EXPECT_TRUE(box->m_data.m_width.LoadFromString(width)) << width;
        EXPECT_TRUE(box->m_data.m_height.LoadFromString(height)) << height;
        return box;
    }

    TestBoxForm m_form;
};

TEST_F(BoxFitRulesTest, EveryRelationFollowsTheMovedBox)
{
    struct Case {
        const char* horz;
        const char* vert;
        const char* width;
        const char* height;
        CPoint move;  // of the top-left corner
        CSize resize; // of the width and height
    } cases[] = {
        {"p0:aa0.5 in", "p0:aa0.5 in", "aa1 in", "aa0.5 in", {30, -20}, {0, 0}},    // from the near margins
        {"P0:aa0.5 in", "P0:aa0.5 in", "aa1 in", "aa0.5 in", {-30, -20}, {0, 0}},   // from the far margins
        {"l1:aa0.1 in", "l1:aa0.1 in", "aa0.4 in", "aa0.4 in", {-25, -5}, {0, 0}},  // before the anchor
        {"L1:aa0.1 in", "L1:aa0.1 in", "aa0.5 in", "aa0.5 in", {40, 10}, {0, 0}},   // along its near side
        {"u1:aa0.1 in", "u1:aa0.1 in", "aa0.5 in", "aa0.5 in", {-40, -10}, {0, 0}}, // inside its far side
        {"U1:aa0.1 in", "U1:aa0.1 in", "aa0.5 in", "aa0.5 in", {40, 20}, {0, 0}},   // beyond its far side
        {"U1:ab1,10%", "U1:ab1,10%", "ab1,25%", "ab1,50%", {20, 30}, {0, 0}},       // amounts of the anchor
        {"p0:ap50%", "p0:ap20%", "ap10%", "ap5%", {-90, 100}, {0, 0}},              // amounts of the page
        {"p0:aa0.5 in", "p0:aa0.5 in", "aa1 in", "aa0.5 in", {0, 0}, {40, 25}},     // sized at the far sides
        {"P0:aa0.5 in", "P0:aa0.5 in", "aa1 in", "aa0.5 in", {-40, 0}, {40, 0}},    // sized at the near side
        {"U1:ab1,10%", "p0:ap20%", "ab1,25%", "ap5%", {10, 0}, {-10, 30}},          // sized from the left
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.horz) + " " + c.vert + " " + c.width + " " + c.height);
        FixedContentBox* box = Box(2, "Moved", c.horz, c.vert, c.width, c.height);
        ASSERT_TRUE(m_form.Solve());
        const CRect before = box->m_rect;
        CRect wanted = before;
        wanted.OffsetRect(c.move);
        wanted.right += c.resize.cx;
        wanted.bottom += c.resize.cy;
        CBoxData rules = box->m_data;
        EXPECT_TRUE(box->FitRulesToRect(m_form, wanted, rules));
        EXPECT_EQ(rules.m_horzPos.m_nRelation, box->m_data.m_horzPos.m_nRelation) << "the relations stay";
        EXPECT_EQ(rules.m_vertPos.m_nRelation, box->m_data.m_vertPos.m_nRelation);
        EXPECT_EQ(rules.m_width.m_nHow, box->m_data.m_width.m_nHow) << "the kinds of amount stay";
        EXPECT_EQ(rules.m_height.m_nHow, box->m_data.m_height.m_nHow);
        if (c.resize == CSize(0, 0)) {
            EXPECT_EQ(std::string(rules.m_width.SaveToString()), std::string(box->m_data.m_width.SaveToString()));
            EXPECT_EQ(std::string(rules.m_height.SaveToString()), std::string(box->m_data.m_height.SaveToString()));
        }
        box->m_data = rules;
        ASSERT_TRUE(m_form.Solve());
        EXPECT_NEAR(wanted.left, box->m_rect.left, 1);
        EXPECT_NEAR(wanted.top, box->m_rect.top, 1);
        EXPECT_NEAR(wanted.right, box->m_rect.right, 1);
        EXPECT_NEAR(wanted.bottom, box->m_rect.bottom, 1);
        EXPECT_EQ(CRect(150, 150, 350, 250), m_form.m_boxes[0]->m_rect) << "the anchor stays";
        m_form.m_boxes.pop_back();
    }
}

TEST_F(BoxFitRulesTest, ASpacingStopsAtZero)
{
    // 0.5 in from the left margin, moved an inch left: it stops at the margin
    FixedContentBox* box = Box(2, "Moved", "p0:aa0.5 in", "p0:aa0.5 in", "aa1 in", "aa0.5 in");
    ASSERT_TRUE(m_form.Solve());
    CRect wanted = box->m_rect;
    wanted.OffsetRect(-100, 0);
    CBoxData rules = box->m_data;
    ASSERT_TRUE(box->FitRulesToRect(m_form, wanted, rules));
    box->m_data = rules;
    ASSERT_TRUE(m_form.Solve());
    EXPECT_EQ(50, box->m_rect.left);
    EXPECT_EQ(100, box->m_rect.Width());
}

TEST_F(BoxFitRulesTest, NoChangeMeansNoNewRules)
{
    FixedContentBox* box = Box(2, "Kept", "U1:ab1,10%", "p0:ap20%", "ab1,25%", "ap5%");
    ASSERT_TRUE(m_form.Solve());
    CBoxData rules = box->m_data;
    EXPECT_FALSE(box->FitRulesToRect(m_form, box->m_rect, rules));
    EXPECT_EQ(std::string(box->m_data.m_horzPos.SaveToString()), std::string(rules.m_horzPos.SaveToString()));
    EXPECT_FALSE(box->FitRulesToRect(m_form, CRect(0, 0, 0, 0), rules)) << "an empty rectangle places nothing";
    box->DiscardLayout();
    EXPECT_FALSE(box->FitRulesToRect(m_form, CRect(10, 10, 20, 20), rules)) << "a box not laid out moves nothing";
}

} // namespace
