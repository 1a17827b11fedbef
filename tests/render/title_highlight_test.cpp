// The title highlight: its text form, description, codes and equality.
#include "render/title_highlight.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

// A highlight has attributes but no face or size, and its reader is lenient: unknown words are
// skipped and null is accepted. "nonsense words" therefore returns TRUE and leaves "Normal",
// replacing the earlier "Bold SmallCaps". ToMarkup gives the codes that switch the attributes on,
// and nothing for a normal highlight.
TEST(TitleHighlight, TextFormDescriptionAndCodes)
{
    CTitleHighLight highlight;
    highlight.Reset();
    EXPECT_EQ(TITLE_HIGHLIGHT_OBJECT_VALUE, highlight.m_nObjectValue);
    EXPECT_STREQ("Normal", highlight.SaveToString());
    EXPECT_STREQ("", highlight.ToMarkup());
    EXPECT_STREQ("", highlight.GetDescription());

    EXPECT_TRUE(highlight.LoadFromString("b caps"));
    EXPECT_STREQ("Bold AllCaps", highlight.SaveToString());
    EXPECT_TRUE(highlight.LoadFromString("Bold SmallCaps"));
    EXPECT_STREQ("Bold, Small Caps", highlight.GetDescription());
    EXPECT_STREQ("{b+}{s+}", highlight.ToMarkup());
    EXPECT_TRUE(highlight.LoadFromString("nonsense words"));
    EXPECT_STREQ("Normal", highlight.SaveToString());
    EXPECT_TRUE(highlight.LoadFromString(nullptr));

    EXPECT_TRUE(highlight.LoadFromString("Underline Bigger Gold"));
    std::unique_ptr<CCloneableObject> copy(highlight.Clone());
    EXPECT_TRUE(highlight.IsEqual(copy.get()));
    CTitleHighLight other(highlight);
    // Bold is not among the loaded attributes, so the exclusive-or switches it on and makes it the
    // only difference.
    other.m_attrs.m_wFlags ^= CTextStyleAttrs::BOLD;
    EXPECT_FALSE(highlight.IsEqual(&other));
    other = highlight;
    other.m_nObjectValue = -1;
    EXPECT_FALSE(highlight.IsEqual(&other));
    other = highlight;
    // The highlight is gold, so the default colour is a real change.
    other.m_attrs.m_crColour = DEFAULT_COLOUR;
    EXPECT_FALSE(highlight.IsEqual(&other));
}

} // namespace
