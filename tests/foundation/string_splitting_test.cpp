#include "foundation/string_splitting.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

std::vector<std::string> ToVector(const CStringArray& a)
{
    std::vector<std::string> v;
    for (INT_PTR i = 0; i < a.GetSize(); ++i)
        v.emplace_back((const char*)a[i]);
    return v;
}

struct SplitCase {
    const char* text;
    const char* separators;
    UINT flags;
    int maxParts;
    char open, close;
    std::vector<std::string> expected;
};

TEST(StringSplittingTest, SplitStringTable)
{
    const SplitCase cases[] = {
        {"a,,b", ",", 0, 0, 0, 0, {"a", "b"}},
        {"a,,b", ",", 0x01, 0, 0, 0, {"a", "", "b"}},
        {"f(a,b),c", ",", 0, 0, '(', ')', {"f(a,b)", "c"}},
        {"f((a,b),c),d", ",", 0, 0, '(', ')', {"f((a,b),c)", "d"}},
        {"a),b,c", ",", 0, 0, '(', ')', {"a)", "b", "c"}},
        {"a,b,c", ",", 0, 2, 0, 0, {"a", "b,c"}},
        {"a,b,c", ",", 0, 1, 0, 0, {"a,b,c"}},
        {"\xe9;a\xe9;b", ";", 0, 0, 0, 0, {"\xe9", "a\xe9", "b"}},
        {"a\xe9"
         "b",
         "\xe9",
         0,
         0,
         0,
         0,
         {"a", "b"}},
        {" a , b ,", ",", 0x02, 0, 0, 0, {"a", "b"}},
        {" a , , b ", ",", 0x03, 0, 0, 0, {"a", "", "b"}},
        {" a b ", " ", 0x02, 0, 0, 0, {"a", "b"}},
        {"a;b,c", ",;", 0, 0, 0, 0, {"a", "b", "c"}},
        {"", ",", 0x01, 0, 0, 0, {}},
    };
    for (const SplitCase& c : cases) {
        CStringArray a;
        a.Add("kept");
        int n = SplitString(c.text, &a, c.separators, c.flags, c.maxParts, c.open, c.close);
        std::vector<std::string> expected = c.expected;
        expected.insert(expected.begin(), "kept");
        EXPECT_EQ(expected, ToVector(a)) << c.text;
        EXPECT_EQ((int)c.expected.size(), n) << c.text;
    }
    CStringArray p;
    EXPECT_EQ(2, SplitStringPacked("x|y", &p, '|'));
    EXPECT_EQ(0, SplitString(nullptr, &p, ","));
}

TEST(StringSplittingTest, SplitLines)
{
    CStringArray a;
    EXPECT_EQ(2, SplitLines(a, "a\r\nb"));
    EXPECT_EQ((std::vector<std::string>{"a", "b"}), ToVector(a));
    EXPECT_EQ(3, SplitLines(a, "a\r\nb\n"));
    EXPECT_EQ((std::vector<std::string>{"a", "b", ""}), ToVector(a));
    EXPECT_EQ(3, SplitLines(a, "a\n\rb"));
    EXPECT_EQ((std::vector<std::string>{"a", "", "b"}), ToVector(a));
    EXPECT_EQ(0, SplitLines(a, ""));
    EXPECT_EQ(0, a.GetSize());
}

TEST(StringSplittingTest, TidyAndSort)
{
    CStringArray a;
    a.Add(" b ");
    a.Add("\ta");
    TrimStringArray(a);
    EXPECT_EQ((std::vector<std::string>{"b", "a"}), ToVector(a));
    ReplaceInStringArray(a, "a", "xy");
    EXPECT_EQ((std::vector<std::string>{"b", "xy"}), ToVector(a));

    CStringArray s;
    for (const char* t : {"b", "B", "a", "\xe9t\xe9", "ete", "Ab"})
        s.Add(t);
    SortStringArray(s, TRUE);
    EXPECT_EQ((std::vector<std::string>{"Ab", "B", "a", "b", "ete", "\xe9t\xe9"}), ToVector(s));
    SortStringArrayFolded(s, TRUE);
    EXPECT_EQ("Ab", ToVector(s)[0]);
    EXPECT_EQ("B", ToVector(s)[1]);
    SortStringArrayByLength(s);
    EXPECT_EQ(1, s[0].GetLength());
    EXPECT_EQ(3, s[s.GetSize() - 1].GetLength());
}

TEST(StringSplittingTest, NormaliseSeparatedList)
{
    EXPECT_STREQ("x, y", (const char*)NormaliseSeparatedList("x, \r\ny"));
    EXPECT_STREQ("x, , y", (const char*)NormaliseSeparatedList("x\n\ny\n\n"));
    EXPECT_STREQ("a;b", (const char*)NormaliseSeparatedList(" a; \n b ", ";"));
    EXPECT_STREQ("", (const char*)NormaliseSeparatedList(""));
}

} // namespace
