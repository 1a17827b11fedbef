/*
 * Checks ReplaceAll and its single-character variants. Matches are taken from left to right
 * without overlap, and replaced text is not searched again.
 */
#include "foundation/replace_all.h"

#include <gtest/gtest.h>

#include <string>

namespace {

struct ReplaceCase {
    const char* text;
    const char* pattern;
    const char* replacement;
    int length;
    const char* expected;
};

TEST(ReplaceAllTest, Table)
{
    // For "aaa" the match at 0 uses two characters and leaves "a", giving "xa". In "xxyy" the
    // match at 1 gives "xyxy", whose new "xy" stays. A length of 4 cuts "abcabcabc" to "abca",
    // hence "xa", while -1 takes the whole text. An empty pattern changes nothing.
    const ReplaceCase cases[] = {
        {"aaa", "aa", "x", -1, "xa"},
        {"xxyy", "xy", "yx", -1, "xyxy"},
        {"ab", "abc", "z", -1, "ab"},
        {"xxab", "ab", "Q", -1, "xxQ"},
        {"a-b-c", "-", "+++", -1, "a+++b+++c"},
        {"a-b-c", "-", "", -1, "abc"},
        {"a-b-c", "", "zz", -1, "a-b-c"},
        {"abcabc", "bc", "", -1, "aa"},
        {"abcabcabc", "abc", "x", 4, "xa"},
        {"one two one", "one", "three", -1, "three two three"},
        {"123456789012345678901-", "123456789012345678901", "long replacement text of 27c", -1,
         "long replacement text of 27c-"},
        {"", "ab", "x", -1, ""},
    };
    for (const ReplaceCase& c : cases) {
        // Old content shows that the output is overwritten, even by an empty result.
        CString out("old");
        ReplaceAll(out, c.text, c.pattern, c.replacement, c.length);
        EXPECT_STREQ(c.expected, (const char*)out) << c.text << " / " << c.pattern;
    }
}

TEST(ReplaceAllTest, OutMayBeTheText)
{
    CString s("a.b.c");
    ReplaceAll(s, s, ".", "::");
    EXPECT_STREQ("a::b::c", (const char*)s);
}

TEST(ReplaceAllTest, SingleCharacterForms)
{
    CString out;
    ReplaceAllString(out, "a, b, c", ", ", ';');
    EXPECT_STREQ("a;b;c", (const char*)out);
    ReplaceCharWithString(out, "a/b", '/', "\\", -1);
    EXPECT_STREQ("a\\b", (const char*)out);
    std::string big(3000, '/');
    ReplaceCharWithString(out, big.c_str(), '/', "ab", -1);
    EXPECT_EQ(6000, out.GetLength());
}

} // namespace
