/*
 * Tests the helpers that build, split, clean, sort and search lists of strings, along with name
 * splitting and line reading. Results are mostly turned into standard vectors or C strings and
 * compared with literal values. Many helpers take a flag that changes how texts compare, and its
 * sense differs between them, so the cases try both settings side by side.
 */
#include "foundation/string_lists.h"

#include "foundation/program_globals.h"
#include "foundation/string_splitting.h"

#include <gtest/gtest.h>

#include <cstdio>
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

CStringArray Make(std::initializer_list<const char*> items)
{
    CStringArray a;
    for (const char* s : items)
        a.Add(s);
    return a;
}

TEST(StringListsTest, Building)
{
    CString s;
    // Empty and null texts add nothing, not even a separator, and a null separator joins directly.
    // The text grows from "a" to "a, b", then "a, b c" and "a, b cd".
    AppendWithCommaSeparator(s, "a");
    AppendWithCommaSeparator(s, "");
    AppendWithCommaSeparator(s, nullptr);
    AppendWithCommaSeparator(s, "b");
    AppendWithSpaceSeparator(s, "c");
    AppendWithSeparator(s, "d", nullptr);
    EXPECT_STREQ("a, b cd", (const char*)s);

    CStringArray a = Make({"x", "y", "z"});
    // Both bounds are inclusive and -1 as the last one means the end of the array. A range that
    // ends before it starts, such as 2 to 1, gives an empty text.
    EXPECT_STREQ("y, z", (const char*)JoinStringRange(a, ", ", 1, -1));
    EXPECT_STREQ("y", (const char*)JoinStringRange(a, ", ", 1, 1));
    EXPECT_STREQ("", (const char*)JoinStringRange(a, ", ", 2, 1));
    EXPECT_STREQ("x\ny\nz", (const char*)JoinLines(a));
    EXPECT_STREQ("", (const char*)JoinLines(CStringArray()));
}

TEST(StringListsTest, Splitting)
{
    CStringArray a;
    // A closing CRLF adds no empty item, but an empty line in the middle is kept. Lone line feeds
    // split the text only if it holds no CRLF at all, so "a\r\nb\nc" keeps "b\nc" together.
    SplitAtCRLFPairs("a\r\n\r\nb\r\n\r\n", a);
    EXPECT_EQ((std::vector<std::string>{"a", "", "b"}), ToVector(a));
    SplitAtCRLFPairs("a\nb", a);
    EXPECT_EQ((std::vector<std::string>{"a", "b"}), ToVector(a));
    SplitAtCRLFPairs("a\r\nb\nc", a);
    EXPECT_EQ((std::vector<std::string>{"a", "b\nc"}), ToVector(a));
    SplitAtCRLFPairs(nullptr, a);
    EXPECT_EQ(0, a.GetSize());

    // Unlike SplitAtCRLFPairs, this one gives an empty last item after a closing CRLF and never
    // splits "a\nb". An empty text gives no items rather than one empty item.
    SplitLinesCRLF(a, "a\r\n");
    EXPECT_EQ((std::vector<std::string>{"a", ""}), ToVector(a));
    SplitLinesCRLF(a, "a\nb");
    EXPECT_EQ((std::vector<std::string>{"a\nb"}), ToVector(a));
    SplitLinesCRLF(a, "");
    EXPECT_EQ(0, a.GetSize());
    std::string longLine(5000, 'l');
    SplitLinesCRLF(a, (longLine + "\r\nx").c_str());
    ASSERT_EQ(2, a.GetSize());
    EXPECT_EQ(5000, a[0].GetLength());

    CString t;
    // Just the one carriage return directly before a line feed is dropped: "\r\r\n" becomes
    // "\r\n", and the lone "\r" after "a" stays.
    NormaliseLineEnds(t, "a\rb\r\r\nc\r\n");
    EXPECT_STREQ("a\rb\r\nc\n", (const char*)t);
    NormaliseLineEnds(t, nullptr);
    EXPECT_STREQ("", (const char*)t);
    CFixedStringBuffer<2000> buf("old");
    SetTextBufferLF(buf, "x\r\ny");
    EXPECT_STREQ("x\ny", buf.GetText());
}

TEST(StringListsTest, Cleaning)
{
    CStringArray a = Make({"", "a", "", "b", ""});
    RemoveEmptyStrings(&a);
    EXPECT_EQ((std::vector<std::string>{"a", "b"}), ToVector(a));
    RemoveEmptyStrings(nullptr);

    CStringArray d = Make({"a", "A", "a", "b", "b"});
    // With TRUE, case counts, so only the second "b" goes. With FALSE the run "a", "A", "a"
    // collapses into its first member.
    RemoveAdjacentDuplicateStrings(d, TRUE);
    EXPECT_EQ((std::vector<std::string>{"a", "A", "a", "b"}), ToVector(d));
    RemoveAdjacentDuplicateStrings(d, FALSE);
    EXPECT_EQ((std::vector<std::string>{"a", "b"}), ToVector(d));

    CStringArray f = Make({"cafe", "caf\xe9", "CAFE", "x"});
    // Folding ignores accents whatever the flag says: "caf\xe9" falls to the "cafe" before it even
    // with TRUE, while "CAFE" goes only with FALSE.
    RemoveAdjacentDuplicateStringsFolded(f, TRUE);
    EXPECT_EQ((std::vector<std::string>{"cafe", "CAFE", "x"}), ToVector(f));
    RemoveAdjacentDuplicateStringsFolded(f, FALSE);
    EXPECT_EQ((std::vector<std::string>{"cafe", "x"}), ToVector(f));
}

// The sort with duplicates removed keeps the first of the texts that compare equal; where
// those are spelt alike, it gives exactly what the sort and the removal of adjacent
// duplicates give.
TEST(StringListsTest, SortUniqueFolded)
{
    const struct {
        std::vector<const char*> texts;
        BOOL bCaseKept;
        std::vector<std::string> expected;
    } cases[] = {
        {{}, FALSE, {}},
        {{"b"}, FALSE, {"b"}},
        {{"b", "a", "b", "a", "c"}, FALSE, {"a", "b", "c"}},
        {{"Beagle", "beagle", "BEAGLE", "Akita"}, FALSE, {"Akita", "Beagle"}},
        {{"beagle", "Beagle", "Akita"}, FALSE, {"Akita", "beagle"}},
        {{"beagle", "Beagle", "Akita"}, TRUE, {"Akita", "Beagle", "beagle"}},
        {{"caf\xe9", "cafe", "CAFE", "x"}, FALSE, {"caf\xe9", "x"}},
        {{"CAFE", "caf\xe9", "cafe"}, TRUE, {"CAFE", "caf\xe9"}},
        {{"", "a", ""}, FALSE, {"", "a"}},
    };
    for (const auto& c : cases) {
        CStringArray texts;
        for (const char* pszText : c.texts)
            texts.Add(pszText);
        SortUniqueStringsFolded(texts, c.bCaseKept);
        EXPECT_EQ(c.expected, ToVector(texts))
            << c.texts.size() << " texts, first " << (c.texts.empty() ? "" : c.texts[0]);
    }
}

TEST(StringListsTest, SortUniqueFoldedGivesWhatTheSortAndRemovalGive)
{
    // No two of these words fold to the same text. That must hold for any word added, or the
    // result could depend on which of two equal spellings each method keeps.
    const char* const words[] = {"Whippet", "Beagle", "Border Collie", "Boxer",       "Sable",           "Blue Merle",
                                 "Fawn",    "Ch.",    "Int. Ch.",      "\xc9pagneul", "Epagneul Breton", "Dachshund"};
    for (const int nCount : {1, 9, 200, 2000}) {
        CStringArray texts;
        unsigned nState = 12345;
        for (int i = 0; i < nCount; ++i) {
            // Unsigned arithmetic wraps, so the sequence is the same on each run. The index comes
            // from the upper bits because the low bits of such a generator repeat after few steps.
            nState = nState * 1103515245u + 12345u;
            texts.Add(words[(nState >> 16) % std::size(words)]);
        }
        for (const BOOL bCaseKept : {FALSE, TRUE}) {
            CStringArray expected;
            expected.Copy(texts);
            SortStringArrayFolded(expected, bCaseKept);
            RemoveAdjacentDuplicateStringsFolded(expected, bCaseKept);
            CStringArray actual;
            actual.Copy(texts);
            SortUniqueStringsFolded(actual, bCaseKept);
            EXPECT_EQ(ToVector(expected), ToVector(actual)) << nCount << " texts";
        }
    }
}

TEST(StringListsTest, Searching)
{
    CStringArray a = Make({"Apple", "banana", "Cherry"});
    EXPECT_EQ(1, FindStringInArray(a, "BANANA", FALSE));
    EXPECT_EQ(-1, FindStringInArray(a, "BANANA", TRUE));
    EXPECT_EQ(-1, FindStringInArray(a, nullptr, FALSE));

    CStringArray sorted = Make({"a", "b", "b", "b", "c"});
    EXPECT_EQ(1, SearchSortedStringArray(sorted, "b", TRUE));
    // A miss is coded as -(insertion point) - 1, so "bb", which belongs at 4, gives -5. A null
    // text also gives -1, the same as a miss at place 0.
    EXPECT_EQ(-5, SearchSortedStringArray(sorted, "bb", TRUE));
    EXPECT_EQ(0, SearchSortedStringArray(sorted, "A", FALSE));
    EXPECT_EQ(-1, SearchSortedStringArray(sorted, nullptr, FALSE));
    EXPECT_EQ(-1, SearchSortedStringArray(CStringArray(), "x", FALSE));

    EXPECT_EQ(6, MaxStringLength(a));
    EXPECT_EQ(0, MaxStringLength(CStringArray()));

    // Items are returned untrimmed, with the blank after the comma. An index past the end cannot
    // be told from an empty item, as both give an empty text.
    EXPECT_STREQ(" b", (const char*)GetCommaListItem("a, b,c", 1));
    EXPECT_STREQ("", (const char*)GetCommaListItem("a,b", 2));
    EXPECT_STREQ("", (const char*)GetCommaListItem("a,,b", 1));

    // The result is the item's index, not a character position. The flag also admits items that
    // merely begin with the text, but a complete match wins: in "Northeast,North" the answer is 1
    // although item 0 would fit as well. Case is ignored either way.
    EXPECT_EQ(0, FindInCommaList("North,Northeast", "north", FALSE));
    EXPECT_EQ(0, FindInCommaList("Northeast", "north", TRUE));
    EXPECT_EQ(-1, FindInCommaList("Northeast", "north", FALSE));
    EXPECT_EQ(1, FindInCommaList("Northeast,North", "NORTH", TRUE));

    EXPECT_EQ(2, FindFirstCharNotIn("aab", "a"));
    EXPECT_EQ(-1, FindFirstCharNotIn("aaa", "a"));
    EXPECT_EQ(-1, FindFirstCharNotIn("", "a"));
    // No character is in an empty set, so the first one already qualifies.
    EXPECT_EQ(0, FindFirstCharNotIn("abc", ""));

    int values[] = {4, 5, 6, 5};
    EXPECT_EQ(1, FindIntInBuffer(values, 4, 5));
    // The length limits the search to the 4, so the 5 behind it is not seen.
    EXPECT_EQ(-1, FindIntInBuffer(values, 1, 5));
}

TEST(StringListsTest, ContactNames)
{
    // The titles are filled in before any name is split.
    FillContactTitles();
    // The last word becomes the surname and whatever lies between it and the title the forenames,
    // so "van Oost" gives the forename "van". Titles are matched without regard to case and
    // returned in their listed spelling, "prof" as "Prof." and "mlle." as "Mlle". "John 3rd" is
    // not divided and goes whole into the surname.
    struct Case {
        const char* name;
        BOOL ok;
        const char* title;
        const char* forenames;
        const char* surname;
    } cases[] = {
        {"Mr & Mrs Ann Baker", TRUE, "Mr & Mrs", "Ann", "Baker"},
        {"dr Jones", TRUE, "Dr", "", "Jones"},
        {"van Oost", TRUE, "", "van", "Oost"},
        {"  Mary   Ann    Smith  ", TRUE, "", "Mary Ann", "Smith"},
        {"Smith", TRUE, "", "", "Smith"},
        {"prof John Smith", TRUE, "Prof.", "John", "Smith"},
        {"Rev. J. Smith", TRUE, "Rev.", "J.", "Smith"},
        {"John 3rd", TRUE, "", "", "John 3rd"},
        {"Ann \xc9lise", TRUE, "", "Ann", "\xc9lise"},
        {"Mme Solange Brumeval", TRUE, "Mme", "Solange", "Brumeval"},
        {"mlle. Claire de Vaux", TRUE, "Mlle", "Claire de", "Vaux"},
        {"", FALSE, "", "", ""},
        {"   ", FALSE, "", "", ""},
    };
    for (const auto& c : cases) {
        // The "x" in each output shows that all three are overwritten, even when the name is blank
        // and the call returns FALSE.
        CString surname("x"), title("x"), forenames("x");
        EXPECT_EQ(c.ok, SplitContactName(c.name, &surname, &title, &forenames)) << c.name;
        EXPECT_STREQ(c.title, (const char*)title) << c.name;
        EXPECT_STREQ(c.forenames, (const char*)forenames) << c.name;
        EXPECT_STREQ(c.surname, (const char*)surname) << c.name;
    }
    EXPECT_TRUE(SplitContactName("Mr Smith", nullptr, nullptr, nullptr));
}

TEST(StringListsTest, Other)
{
    CString s("Prof");
    ToggleTrailingChar(s, '.');
    EXPECT_STREQ("Prof.", (const char*)s);
    ToggleTrailingChar(s, '.');
    EXPECT_STREQ("Prof", (const char*)s);

    CArray<int, int> a;
    a.SetSize(3);
    // A count of 0 fills the whole array and returns its size, 3. The later call with 2 changes
    // only the first two elements, so the last keeps its 5.
    EXPECT_EQ(3, FillIntArray(a, 5, 0));
    EXPECT_EQ(5, a[2]);
    FillIntArray(a, 1, 2);
    EXPECT_EQ(5, a[2]);
}

TEST(StringListsTest, ReadTextLine)
{
    // The C library opens this file in binary mode, so the "\r\n" reaches ReadTextLine unchanged,
    // and removes it when it is closed.
    FILE* f = tmpfile();
    ASSERT_NE(nullptr, f);
    fputs("  first  \r\nsecond\n  third", f);
    // A stream must be repositioned between writing and reading, and this also returns to the
    // first line.
    rewind(f);
    char buf[64];
    // The last argument holds flags. 0x07 removes the blanks on both sides and the line end, 0x00
    // keeps even the line feed, and 0x02 is enough to drop the leading blanks of "  third". That
    // last line is returned although no line feed follows it; only the next call fails.
    ASSERT_TRUE(ReadTextLine(f, buf, sizeof buf, 0x07));
    EXPECT_STREQ("first", buf);
    ASSERT_TRUE(ReadTextLine(f, buf, sizeof buf, 0x00));
    EXPECT_STREQ("second\n", buf);
    ASSERT_TRUE(ReadTextLine(f, buf, sizeof buf, 0x02));
    EXPECT_STREQ("third", buf);
    EXPECT_FALSE(ReadTextLine(f, buf, sizeof buf, 0));
    fclose(f);
}

} // namespace
