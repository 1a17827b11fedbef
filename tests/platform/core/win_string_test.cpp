/*
 * Checks CString and its helpers for the Windows-1252 code page: case mapping, comparison,
 * formatting, searching, editing, buffers, UTF-8 conversion and three-way ordering. Most tests
 * build their own strings and compare results with literals whose accented letters are written as
 * byte escapes. The ordering test instead walks a table of text pairs, deriving the answer of
 * every operator and of pairs, tuples and vectors from one expected ordering. The two tests that
 * format from string resources first register a text under an id of their own, since the
 * formatting call finds the text through that id.
 */
#include "platform/core/win_string.h"

#include "platform/core/exception.h"
#include "platform/core/win_resource.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <compare>
#include <cstring>
#include <map>
#include <set>
#include <tuple>
#include <utility>
#include <vector>

namespace {

struct CaseRow {
    unsigned char lower;
    unsigned char upper;
};

// Windows-1252 letters that change case, and those that must not.
TEST(CString1252, CaseMappingTable)
{
    // Most pairs lie 0x20 apart, but not all: 0xFF and 0x9F are 0x60 apart, 0x9A and 0x8A just
    // 0x10. Taking 0x20 from 0xFF would give 0xDF, which is ß, so a plain offset cannot pass this
    // table.
    const CaseRow pairs[] = {
        {'a', 'A'},
        {'z', 'Z'},
        {0xE9, 0xC9} /* é É */,
        {0xE0, 0xC0},
        {0xFE, 0xDE} /* þ Þ */,
        {0xFF, 0x9F} /* ÿ Ÿ */,
        {0x9A, 0x8A} /* š Š */,
        {0x9C, 0x8C} /* œ Œ */,
        {0x9E, 0x8E} /* ž Ž */,
        {0xF1, 0xD1} /* ñ Ñ */,
        {0xE6, 0xC6} /* æ Æ */,
    };
    for (const auto& p : pairs) {
        // Where char is signed, 0xE9 comes back as -23 and would never equal 201, hence the cast
        // to unsigned char. The int() makes a failure print the code, not a raw byte.
        EXPECT_EQ(static_cast<unsigned char>(CharUpper1252(static_cast<char>(p.lower))), p.upper) << int(p.lower);
        EXPECT_EQ(static_cast<unsigned char>(CharLower1252(static_cast<char>(p.upper))), p.lower) << int(p.upper);
    }
    // ß, µ, ƒ have no capital in the code page; × and ÷ are not letters.
    for (unsigned char unchanged : {0xDF, 0xB5, 0x83, 0xD7, 0xF7, 0x31, 0x20}) {
        // 0xF7 less 0x20 is 0xD7, so a mapping by offset would turn ÷ into ×.
        EXPECT_EQ(static_cast<unsigned char>(CharUpper1252(static_cast<char>(unchanged))), unchanged);
        EXPECT_EQ(static_cast<unsigned char>(CharLower1252(static_cast<char>(unchanged))), unchanged);
    }
}

TEST(CString1252, MakeUpperAndLower)
{
    // The literals are split because a hex escape swallows every hex digit after it: "\xE9cole"
    // would read E9c as one number.
    CString s("\xE9"
              "cole stra\xDF"
              "e \xFF");
    s.MakeUpper();
    EXPECT_STREQ(s, "\xC9"
                    "COLE STRA\xDF"
                    "E \x9F");
    s.MakeLower();
    EXPECT_STREQ(s, "\xE9"
                    "cole stra\xDF"
                    "e \xFF");
}

TEST(CString1252, CompareNoCaseFoldsAccentedLetters)
{
    EXPECT_EQ(CString("\xC9"
                      "COLE")
                  .CompareNoCase("\xE9"
                                 "cole"),
              0);
    // Folding removes case but not accents, so E and é stay different.
    EXPECT_NE(CString("ECOLE").CompareNoCase("\xE9"
                                             "cole"),
              0);
    // Unfolded, 'a' (0x61) against 'A' (0x41) would already decide for greater. Folded, the first
    // two letters tie and c against d gives less.
    EXPECT_LT(CString("abc").CompareNoCase("ABD"), 0);
    EXPECT_GT(CString("abcd").CompareNoCase("ABC"), 0);
    // Bytes compare unsigned: an accented letter sorts after z.
    EXPECT_LT(CString("z").Compare("\xE9"), 0);
}

TEST(CString1252, CollatePutsAccentsBesideTheirLetter)
{
    // By byte value é (0xE9) would follow f (0x66). Collation has to rank it by its base letter
    // instead.
    EXPECT_LT(CString("\xE9"
                      "a")
                  .Collate("f"),
              0);                               // éa < f
    EXPECT_GT(CString("\xE9").Collate("e"), 0); // e < é
    EXPECT_LT(CString("e").Collate("E"), 0);    // lower case first
    EXPECT_EQ(CString("\xC9t\xE9").CollateNoCase("\xE9T\xC9"), 0);
}

TEST(CString1252, Format)
{
    CString s;
    // %05.1f rounds 3.14159 to 3.1 and pads it with zeros to five characters, giving 003.1.
    s.Format("%d-%05.1f-%s-%c-%x", 42, 3.14159, "abc", 'Z', 255u);
    EXPECT_STREQ(s, "42-003.1-abc-Z-ff");
    CString longText(std::string(1000, 'x').c_str());
    s.Format("[%s]", longText.GetString());
    // 1000 letters and two brackets: the result may not be cut to some fixed buffer size.
    EXPECT_EQ(s.GetLength(), 1002);
    s.AppendFormat("%d", 7);
    EXPECT_EQ(s.Right(2), "]7");
    // Formatting a string into itself works.
    s = "ab";
    // Both arguments point into the text of s itself, so the result has to be complete before the
    // old text is overwritten or released.
    s.Format("%s%s", s.GetString(), s.GetString());
    EXPECT_EQ(s, "abab");
}

TEST(CString1252, FormatUnderstandsWindowsSizePrefixes)
{
    const char* format = "%I64X|%I64d|%Iu";
    CString s;
    // 0x1234567890 needs more than 32 bits. If the I64 prefix were dropped, the upper digits would
    // be lost and the arguments after it could be misread.
    s.Format(format, 0x1234567890ULL, -5LL, size_t(7));
    EXPECT_EQ(s, "1234567890|-5|7");
    // A format from a string resource is a Windows one: "%lu" takes a DWORD.
    static AfxStringRegistrar text(64901, "%lu bytes, %ld, %lx, %lf, %llu%%");
    // The unsigned first argument selects the overload that takes a resource id. DWORD and LONG
    // have 32 bits even where long has 64, so %lu and %ld must read 32 bits here. 4000000000 is
    // above INT_MAX and would show as negative if read as signed.
    s.Format(64901u, DWORD(4000000000u), LONG(-3), DWORD(255), 1.5, 9ULL);
    EXPECT_EQ(s, "4000000000 bytes, -3, ff, 1.500000, 9%");
}

TEST(CString1252, Extraction)
{
    const CString s("Hello, World");
    EXPECT_EQ(s.Mid(7), "World");
    EXPECT_EQ(s.Mid(7, 3), "Wor");
    EXPECT_EQ(s.Mid(20), "");
    // A negative start counts as 0 and leaves the count alone, so two characters come back, not
    // none.
    EXPECT_EQ(s.Mid(-3, 2), "He");
    // Ten characters are asked for from index 10 of 12, and the count is cut to the two that
    // remain.
    EXPECT_EQ(s.Mid(10, 10), "ld");
    EXPECT_EQ(s.Left(5), "Hello");
    EXPECT_EQ(s.Left(50), s);
    EXPECT_EQ(s.Left(-1), "");
    EXPECT_EQ(s.Right(5), "World");
    EXPECT_EQ(s.Right(99), s);
    EXPECT_EQ(s.SpanIncluding("HeloW"), "Hello");
    EXPECT_EQ(s.SpanExcluding(",!"), "Hello");
    EXPECT_EQ(s[1], 'e');
    // Reading at the index equal to the length is allowed and gives the terminating NUL. SetAt
    // refuses that same index, as the Changes test shows.
    EXPECT_EQ(s.GetAt(s.GetLength()), '\0');
}

TEST(CString1252, FindFamily)
{
    const CString s("abcabc");
    EXPECT_EQ(s.Find('b'), 1);
    // The search starts at index 2, but the answer still counts from the start of the string.
    EXPECT_EQ(s.Find('b', 2), 4);
    EXPECT_EQ(s.Find('x'), -1);
    EXPECT_EQ(s.Find("ca"), 2);
    EXPECT_EQ(s.Find("bc", 3), 4);
    EXPECT_EQ(s.Find("bc", 10), -1);
    EXPECT_EQ(s.ReverseFind('a'), 3);
    EXPECT_EQ(s.FindOneOf("xc"), 2);
    EXPECT_EQ(s.FindOneOf("xyz"), -1);
}

TEST(CString1252, Changes)
{
    CString s("a.b.c");
    EXPECT_EQ(s.Replace('.', '/'), 2);
    EXPECT_EQ(s, "a/b/c");
    EXPECT_EQ(s.Replace("/", "--"), 2);
    EXPECT_EQ(s, "a--b--c");
    // An empty search text matches nothing, so the call reports 0 and the string stays as it was.
    EXPECT_EQ(s.Replace("", "x"), 0);
    EXPECT_EQ(s.Remove('-'), 4);
    EXPECT_EQ(s, "abc");
    EXPECT_EQ(s.Insert(1, 'X'), 4);
    // Insert answers the new length. A position past the end is taken as the end, so 99 appends: 4
    // + 2 = 6.
    EXPECT_EQ(s.Insert(99, "YZ"), 6);
    EXPECT_EQ(s, "aXbcYZ");
    EXPECT_EQ(s.Delete(1, 1), 5);
    // Delete also answers the new length, and a count past the end is cut: from index 3 just Y and
    // Z go, leaving 3.
    EXPECT_EQ(s.Delete(3, 99), 3);
    EXPECT_EQ(s, "abc");
    s.MakeReverse();
    EXPECT_EQ(s, "cba");
    s.SetAt(0, 'C');
    EXPECT_EQ(s, "Cba");
    // The string has length 3, so these are the nearest invalid indexes on either side.
    for (int at : {3, -1}) {
        bool thrown = false;
        try {
            s.SetAt(at, 'x');
        } catch (CInvalidArgException* e) {
            thrown = true;
            // The exception arrives as a pointer, so the handler has to release it, and does so
            // through its own Delete.
            e->Delete();
        }
        EXPECT_TRUE(thrown) << at;
    }
}

TEST(CString1252, TrimFamily)
{
    CString s(" \t x y \r\n");
    EXPECT_EQ(s.Trim(), "x y");
    s = "xxhixx";
    // Trimming changes the object it is called on, so each call works on a copy and s keeps its x
    // characters for the next line.
    EXPECT_EQ(CString(s).Trim('x'), "hi");
    EXPECT_EQ(CString(s).TrimLeft('x'), "hixx");
    EXPECT_EQ(CString(s).TrimRight('x'), "xxhi");
    s = ".-hi-.";
    EXPECT_EQ(s.Trim(".-"), "hi");
}

TEST(CString1252, Tokenize)
{
    const CString s(";;one;two;;three;");
    // pos carries the state between calls: each one starts there and moves it past the token
    // found. Runs of separators count as one, so no empty tokens appear between them.
    int pos = 0;
    EXPECT_EQ(s.Tokenize(";", pos), "one");
    EXPECT_EQ(s.Tokenize(";", pos), "two");
    EXPECT_EQ(s.Tokenize(";", pos), "three");
    // Just the last separator is left, so the token is empty and pos turns to -1, which marks the
    // end for a calling loop.
    EXPECT_EQ(s.Tokenize(";", pos), "");
    EXPECT_EQ(pos, -1);
}

TEST(CString1252, Buffers)
{
    CString s("abc");
    char* p = s.GetBuffer(10);
    std::strcpy(p, "hello");
    // Without a length, ReleaseBuffer takes the text up to its NUL, so strcpy's terminator is
    // needed here. The later call passes 3 and does not depend on one.
    s.ReleaseBuffer();
    EXPECT_EQ(s, "hello");
    // Setting the length to 3 cuts "hello" to "hel", and the next write makes it "jel".
    p = s.GetBufferSetLength(3);
    p[0] = 'j';
    s.ReleaseBuffer(3);
    EXPECT_EQ(s, "jel");
    s.Preallocate(100);
    EXPECT_GE(s.GetAllocLength(), 100);
    s.FreeExtra();
    EXPECT_EQ(s, "jel");
}

TEST(CString1252, OperatorsAndComparisons)
{
    CString a("ab");
    EXPECT_EQ(a + "c", "abc");
    EXPECT_EQ("z" + a, "zab");
    EXPECT_EQ(a + 'x', "abx");
    EXPECT_EQ('x' + a, "xab");
    a += 'c';
    a += "d";
    a += CString("e");
    EXPECT_EQ(a, "abcde");
    EXPECT_TRUE(a != "abc");
    EXPECT_TRUE(CString("a") < CString("b"));
    EXPECT_TRUE(CString("b") > "a");
    EXPECT_TRUE(CString("x") == 'x');
    EXPECT_TRUE(CString('-', 3) == "---");
    CString empty((LPCTSTR) nullptr);
    EXPECT_TRUE(empty.IsEmpty());
}

TEST(CString1252, Utf8RoundTrip)
{
    const CString s("Caf\xE9 \x80 \x9F\x8C");
    // Code 0x80 is the euro sign and takes three bytes in UTF-8. The others take two, Ÿ and Œ too,
    // whose code points lie above 0xFF although their Windows-1252 codes are single bytes.
    EXPECT_EQ(CStringToUtf8(s), "Caf\xC3\xA9 \xE2\x82\xAC \xC5\xB8\xC5\x92");
    // The three bytes E4 B8 AD form one character and give one '?', not three. C3 lacks its second
    // byte, and must not swallow the '|' that follows it.
    EXPECT_EQ(CStringFromUtf8(CStringToUtf8(s)), s);
    // A character outside the code page and broken bytes both become '?'.
    EXPECT_EQ(CStringFromUtf8("\xE4\xB8\xAD|\xC3|\xFF"), "?|?|?");
}

// Pairs, tuples and the standard containers compare their elements with <=>:
// a CString must answer it by its text, as Compare does, never by where the
// text lies in memory.
struct OrderRow {
    const char* left;
    const char* right;
    std::strong_ordering expected;
};

const OrderRow kOrderRows[] = {
    {"a", "b", std::strong_ordering::less},
    {"b", "a", std::strong_ordering::greater},
    {"abc", "abc", std::strong_ordering::equal},
    {"", "", std::strong_ordering::equal},
    {"", "a", std::strong_ordering::less},
    {"abc", "ab", std::strong_ordering::greater},
    {"B", "a", std::strong_ordering::less},       // case counts, capitals first
    {"\xE9", "z", std::strong_ordering::greater}, // bytes compare unsigned
    {"Caf\xE9", "Cafe", std::strong_ordering::greater},
};

TEST(CStringOrder, EveryComparisonFollowsCompare)
{
    for (const OrderRow& row : kOrderRows) {
        SCOPED_TRACE(testing::Message() << '"' << row.left << "\" vs \"" << row.right << '"');
        const CString left(row.left);
        const CString right(row.right);
        const std::strong_ordering expected = row.expected;
        EXPECT_TRUE((left <=> right) == expected);
        EXPECT_TRUE((left <=> row.right) == expected);
        EXPECT_TRUE((row.left <=> right) == expected);
        EXPECT_TRUE(std::compare_three_way()(left, right) == expected);
        // Comparing the expected ordering with 0 yields the right answer for each operator, so one
        // column in the table serves them all.
        EXPECT_EQ(left == right, expected == 0);
        EXPECT_EQ(left != right, expected != 0);
        EXPECT_EQ(left == row.right, expected == 0);
        EXPECT_EQ(row.left != right, expected != 0);
        EXPECT_EQ(left < right, expected < 0);
        EXPECT_EQ(left >= row.right, expected >= 0);
        EXPECT_EQ(row.left > right, expected > 0);
        EXPECT_EQ(row.left <= right, expected <= 0);

        // The numbers are equal, so for equal texts the pair is equal and otherwise the CString
        // alone decides. The tuples and vectors below likewise tie on all but their last element.
        const std::pair<CString, int> leftPair(left, 7);
        const std::pair<CString, int> rightPair(right, 7);
        EXPECT_TRUE((leftPair <=> rightPair) == expected);
        EXPECT_EQ(leftPair < rightPair, expected < 0);
        EXPECT_EQ(leftPair == rightPair, expected == 0);

        const std::tuple<int, CString, CString> leftTuple(1, "same", left);
        const std::tuple<int, CString, CString> rightTuple(1, "same", right);
        EXPECT_TRUE((leftTuple <=> rightTuple) == expected);
        EXPECT_EQ(leftTuple > rightTuple, expected > 0);
        EXPECT_EQ(leftTuple == rightTuple, expected == 0);

        const std::vector<CString> leftList{"same", left};
        const std::vector<CString> rightList{"same", right};
        EXPECT_TRUE((leftList <=> rightList) == expected);
        EXPECT_EQ(leftList <= rightList, expected <= 0);
    }
    // A null text counts as empty.
    EXPECT_TRUE((CString() <=> static_cast<LPCTSTR>(nullptr)) == 0);
    EXPECT_TRUE((static_cast<LPCTSTR>(nullptr) <=> CString("a")) < 0);
    EXPECT_TRUE(CString() == static_cast<LPCTSTR>(nullptr));
    EXPECT_TRUE('x' == CString("x"));
    EXPECT_TRUE('x' != CString("xy"));
    // Two CStrings compare every byte, a NUL inside the text too, so that ==
    // and <=> agree.
    const CString nulThenB("a\0b", 3);
    // The explicit length keeps the text past the NUL. Stopping at the NUL would see "a" in both
    // strings and call them equal.
    const CString nulThenC("a\0c", 3);
    EXPECT_FALSE(nulThenB == nulThenC);
    EXPECT_TRUE(nulThenB < nulThenC);
}

TEST(CStringOrder, SortedContainersOfPairsOrderByText)
{
    std::vector<std::pair<CString, int>> pairs{{"pear", 1}, {"apple", 2}, {"fig", 3}, {"apple", 1}};
    // The two apples tie on their text, so the number orders them: 1 before 2.
    std::sort(pairs.begin(), pairs.end());
    const std::vector<std::pair<CString, int>> sorted{{"apple", 1}, {"apple", 2}, {"fig", 3}, {"pear", 1}};
    EXPECT_EQ(pairs, sorted);

    // Equal texts held by different objects are one key.
    std::set<std::pair<CString, int>> keys(pairs.begin(), pairs.end());
    keys.insert({CString("fig"), 3});
    EXPECT_EQ(keys.size(), 4u);
    EXPECT_TRUE(keys.contains({"pear", 1}));

    std::map<std::tuple<CString, CString>, int> byName;
    byName[{"Rex", "Smith"}] = 1;
    byName[{"Ada", "Jones"}] = 2;
    // An equal key exists already, so this overwrites the 1 stored under it and the map keeps two
    // entries.
    byName[{CString("Rex"), CString("Smith")}] = 3;
    ASSERT_EQ(byName.size(), 2u);
    EXPECT_EQ(std::get<0>(byName.begin()->first), "Ada");
    EXPECT_EQ(byName.rbegin()->second, 3);
}

} // namespace

namespace {

TEST(CString1252, MessageFormatting)
{
    CString s;
    // %1 and %2 pick arguments by position, in whatever order the text names them. A printf format
    // between exclamation marks says how to read the argument, and without one it is taken as
    // text.
    s.FormatMessage("%2 then %1, %3!d! and %4!.2f! at 100%%", "first", "second", 42, 2.5);
    EXPECT_EQ(s, "second then first, 42 and 2.50 at 100%");

    static AfxStringRegistrar text(64902, "Save changes to %1?\n%2 (%3)");
    // One text is given for three placeholders, and the ones left over come out empty, which
    // leaves the bare "()".
    AfxFormatString1(s, 64902, "Dogs.gzk");
    EXPECT_EQ(s, "Save changes to Dogs.gzk?\n ()");
    AfxFormatString2(s, 64902, "a", "b");
    EXPECT_EQ(s, "Save changes to a?\nb ()");
    // A percent sign without a digit after it is copied as it is, and with a count of 0 the array
    // may be null.
    AfxFormatStrings(s, "50% of %1", nullptr, 0);
    EXPECT_EQ(s, "50% of ");
}

} // namespace
