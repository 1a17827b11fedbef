/*
 * Checks the text form of a CIntQuad, a_b_flag_d, in both directions.
 */
#include "foundation/int_quad.h"

#include <gtest/gtest.h>

namespace {

TEST(IntQuadTest, TextForm)
{
    // The constructor takes d, flag, a, b, so the text reverses the order: flag 1 is written t, 0
    // is f and 2 is i.
    CIntQuad q(-1, 1, 3, 0);
    EXPECT_STREQ("3_0_t_-1", (const char*)q.ToText());
    q.Clear();
    EXPECT_STREQ("0_0_f_0", (const char*)q.ToText());
    CIntQuad u(7, 2, 4294967295u, 1);
    EXPECT_STREQ("4294967295_1_i_7", (const char*)u.ToText());

    CIntQuad back;
    ASSERT_TRUE(back.FromText("4294967295_1_i_7"));
    EXPECT_EQ(4294967295u, back.m_a);
    EXPECT_EQ(1u, back.m_b);
    EXPECT_EQ(2, back.m_flag);
    EXPECT_EQ(7, back.m_d);
    ASSERT_TRUE(back.FromText("3_0_t_-1"));
    EXPECT_EQ(-1, back.m_d);
}

TEST(IntQuadTest, RejectedTextsChangeNothing)
{
    CIntQuad q(5, 1, 6, 7);
    // Each text breaks one rule, such as a missing or extra part, an unknown flag letter or a
    // negative unsigned number. The old value must survive each failure.
    for (const char* bad : {"1_2_t", "1_2_x_3", "1_2_t_3_4", "", "a_2_t_3", "1_-2_t_3", "1_2_t_"}) {
        EXPECT_FALSE(q.FromText(bad)) << bad;
        EXPECT_STREQ("6_7_t_5", (const char*)q.ToText()) << bad;
    }
    EXPECT_FALSE(q.FromText(nullptr));
}

} // namespace
