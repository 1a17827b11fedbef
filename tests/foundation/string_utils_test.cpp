#include "foundation/string_utils.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace {

TEST(StringUtilsTest, FoldingCompares)
{
    EXPECT_EQ(0, CompareIgnoringAccents("M\xfcller", "Muller"));
    EXPECT_EQ(1, CompareIgnoringAccents("muller", "Muller"));
    EXPECT_EQ(0, CompareIgnoringAccentsAndCase("M\xdcLLER", "muller"));
    EXPECT_EQ(-1, CompareIgnoringAccents("abc", "abcd"));
    EXPECT_EQ(1, CompareIgnoringAccents("abcd", "abc"));
    EXPECT_EQ(0, CompareIgnoringAccentsAndCase("caf\xe9", "CAFE"));
    EXPECT_EQ(0, CompareIgnoringAccentsAndCase("\x8a"
                                               "a\x9f",
                                               "say"));
    EXPECT_EQ(0, CompareNIgnoringAccents("r\xe9sum\xe9", "resumption", 5));
    EXPECT_NE(0, CompareNIgnoringAccents("r\xe9sum\xe9", "resumption", 6));
    EXPECT_EQ(0, CompareIgnoringAccents(nullptr, ""));
    // Bytes above 127 that do not fold compare as unsigned at the front.
    EXPECT_EQ(1, CompareIgnoringAccents("\xa9", "a"));
}

TEST(StringUtilsTest, EndCompares)
{
    EXPECT_EQ(0, CompareEndsIgnoringAccents("caf\xe9", "cafe"));
    EXPECT_EQ(-1, CompareEndsIgnoringAccents("xcaf\xe9", "ycafe", 4, 4));
    EXPECT_EQ(-1, CompareEndsIgnoringAccents("fe", "cafe"));
    EXPECT_EQ(1, CompareEndsIgnoringAccents("cafe", "fe"));
    EXPECT_EQ(-1, CompareEndsIgnoringAccents(nullptr, "x"));
    EXPECT_EQ(0, CompareEndsIgnoringAccents("", nullptr));
    EXPECT_EQ(1, CompareEndsIgnoringAccents("x", ""));
    // Folded bytes compare signed here: a byte above 127 sorts first.
    EXPECT_EQ(-1, CompareEndsIgnoringAccents("\xa9", "a"));
    EXPECT_EQ(0, CompareLastNIgnoringAccentsAndCase("zzzING", "aaing", 3));
    EXPECT_EQ(0, CompareLastNIgnoringAccents("abc", "xyz", 0));
}

TEST(StringUtilsTest, Finds)
{
    const char* hay = "Cr\xe8me Br\xfbl\xe9"
                      "e";
    const char* found = FindIgnoringAccentsAndCase(hay, "brulee");
    ASSERT_NE(nullptr, found);
    EXPECT_EQ(6, found - hay);
    EXPECT_EQ(nullptr, FindIgnoringAccents(hay, "brulee"));
    EXPECT_EQ(hay, FindIgnoringAccents(hay, ""));
    EXPECT_EQ(nullptr, FindIgnoringAccents("ab", "abc"));
}

struct CompareTextCase {
    const char* a;
    const char* b;
    UINT flags;
    int lengthA;
    int lengthB;
    int expected;
};

TEST(StringUtilsTest, CompareTextFlags)
{
    const CompareTextCase cases[] = {
        {"", "x", 0x02, -1, -1, 1},
        {"", "x", 0x00, -1, -1, -1},
        {"x", "", 0x02, -1, -1, -1},
        {"x", "", 0x00, -1, -1, 1},
        {nullptr, "", 0x00, -1, -1, 0},
        {"abc", "abd", 0x04, 2, -1, 0},
        {"abc", "abd", 0x00, -1, -1, -1},
        {"ABC", "abc", 0x00, -1, -1, -1},
        {"ABC", "abc", 0x01, -1, -1, 0},
        {"\xc9t\xe9", "ete", 0x00, -1, -1, -1},
        {"\xc9t\xe9", "ete", 0x01, -1, -1, 0},
        {"abcd", "abxx", 0x08, -1, 2, 0},
        {"abcd", "abc", 0x0C, 4, 3, 0},
        {"yyend", "xend", 0x10, -1, -1, 1},
        {"xend", "yend", 0x10, -1, -1, -1},
        {"zzend", "end", 0x1C, 5, 3, 0},
        {"zzend", "aend", 0x14, 3, -1, 1},
        {"abc", "xyz", 0x04, 0, -1, 0},
        {"abc", "xyz", 0x06, 0, -1, 0},
    };
    for (const CompareTextCase& c : cases)
        EXPECT_EQ(c.expected, CompareText(c.a, c.b, c.flags, c.lengthA, c.lengthB))
            << (c.a ? c.a : "(null)") << " vs " << c.b << " flags " << c.flags;
}

TEST(StringUtilsTest, TextHasAffix)
{
    EXPECT_TRUE(TextHasAffix("Champion", "CH", 0x05));
    EXPECT_FALSE(TextHasAffix("Champion", "CH", 1));
    EXPECT_TRUE(TextHasAffix("Champion", "pion", 2));
    EXPECT_TRUE(TextHasAffix("Champi\xf3n", "PION", 0x06));
    EXPECT_TRUE(TextHasAffix("Champion", "amp", 3));
    EXPECT_FALSE(TextHasAffix("Champion", "Champ", 0));
    EXPECT_TRUE(TextHasAffix("Champion", "Champion", 0));
    EXPECT_TRUE(TextHasAffix("", "", 3));
    EXPECT_FALSE(TextHasAffix("x", "", 3));
    EXPECT_FALSE(TextHasAffix("ab", "abc", 3));
    EXPECT_TRUE(TextHasAffix(nullptr, nullptr, 0));
}

TEST(StringUtilsTest, CodePages)
{
    // The code page's own characters of 0x80..0x9F are themselves; one it lacks is 0xA1.
    EXPECT_EQ(0x96, CodePointToWindows1252(0x2013));
    EXPECT_EQ(0x85, CodePointToWindows1252(0x2026));
    EXPECT_EQ(0x93, CodePointToWindows1252(0x201C));
    EXPECT_EQ(161, CodePointToWindows1252(0x0416));
    EXPECT_EQ(161, CodePointToWindows1252(0x0080));
    EXPECT_EQ(128, CodePointToWindows1252(0x20AC));
    EXPECT_EQ(0xE9, CodePointToWindows1252(0xE9));
    EXPECT_EQ(159, CodePointToWindows1252(0x178));
    EXPECT_EQ(0x20ACu, Latin9ToCodePoint(0xA4));
    EXPECT_EQ(0xA1u, Latin9ToCodePoint(0x85));
    EXPECT_EQ(0x41u, Latin9ToCodePoint(0x41));
    EXPECT_EQ(0xE9u, Latin9ToCodePoint(0xE9));

    char text[] = "\x80\x8a\x8c\x8e\x9a\x9c\x9e\x9f\x85 e";
    Windows1252ToLatin9(text);
    EXPECT_STREQ("\xa4\xa6\xbc\xb4\xa8\xbd\xb8\xbe\x85 e", text);
    Latin9ToWindows1252(text);
    EXPECT_STREQ("\x80\x8a\x8c\x8e\x9a\x9c\x9e\x9f\x85 e", text);
}

TEST(StringUtilsTest, Transliteration)
{
    CString s("\xc6sop M\xfcller");
    TransliterateString(s);
    EXPECT_STREQ("Aesop Muller", (const char*)s);
    CString street("Stra\xdf"
                   "e \xde\xf0");
    ConvertStringCharset(street, TRUE);
    EXPECT_STREQ("Strasse Thth", (const char*)street);
    CString folded("Stra\xdf"
                   "e");
    ConvertStringCharset(folded, FALSE);
    EXPECT_STREQ("Strase", (const char*)folded);

    CFixedStringBuffer<2000> buf("\xe6"
                                 "bc\xdf");
    TransliterateBuffer(buf);
    EXPECT_STREQ("aebcss", buf.GetText());

    char room[16] = "\xdf\xe9";
    FoldAccentsInPlace(room, TRUE);
    EXPECT_STREQ("sse", room);
}

TEST(StringUtilsTest, LowerCaseLetters)
{
    for (BYTE c : {(BYTE)0xE9, (BYTE)0x9A, (BYTE)0x9C, (BYTE)0xFF, (BYTE)0xF7, (BYTE)'a'})
        EXPECT_TRUE(IsLowerCaseLetter(c)) << (int)c;
    for (BYTE c : {(BYTE)0x9E, (BYTE)0xC9, (BYTE)'1', (BYTE)'A'})
        EXPECT_FALSE(IsLowerCaseLetter(c)) << (int)c;
    CString s("aB\xe9\xc9 1");
    ToggleCase(s);
    EXPECT_STREQ("Ab\xc9\xe9 1", (const char*)s);
}

TEST(StringUtilsTest, Trimming)
{
    char buf[32] = " \t ab c \r\n";
    EXPECT_EQ(4, TrimBuffer(buf));
    EXPECT_STREQ("ab c", buf);
    char left[32] = "  x ";
    EXPECT_EQ(2, TrimBufferLeft(left));
    EXPECT_STREQ("x ", left);
    char right[32] = "  x ";
    EXPECT_EQ(3, TrimBufferRight(right));
    EXPECT_STREQ("  x", right);
    EXPECT_EQ(0, TrimBuffer(nullptr));
    char blanks[8] = "   ";
    EXPECT_EQ(0, TrimBuffer(blanks));
    CString s("\v a \f");
    EXPECT_EQ(1, TrimString(s));
    EXPECT_STREQ("a", (const char*)s);
    CString l(" a "), r(" a ");
    TrimStringLeft(l);
    TrimStringRight(r);
    EXPECT_STREQ("a ", (const char*)l);
    EXPECT_STREQ(" a", (const char*)r);

    char crlf[8] = "a\r\n";
    EXPECT_EQ(1, StripTrailingNewline(crlf));
    EXPECT_STREQ("a", crlf);
    char cr[8] = "a\r";
    EXPECT_EQ(2, StripTrailingNewline(cr));
    EXPECT_STREQ("a\r", cr);
}

TEST(StringUtilsTest, NumberPrefixedAndLengthPrefixed)
{
    EXPECT_LT(CompareNumberPrefixed("9 Oak Lane", "10 Ash Road"), 0);
    EXPECT_LT(CompareNumberPrefixed("007x", "7y"), 0);
    EXPECT_EQ(0, CompareNumberPrefixed("7ABC", "007abc"));
    EXPECT_GT(CompareNumberPrefixed("b", "A"), 0);
    EXPECT_LT(CompareNumberPrefixed(nullptr, "1"), 0);

    const BYTE record[] = {3, 'a', 'b', 'c'};
    EXPECT_EQ(0, CompareLengthPrefixed(record, "abc"));
    EXPECT_LT(CompareLengthPrefixed(record, "abcd"), 0);
    EXPECT_GT(CompareLengthPrefixed(record, "ab"), 0);
    EXPECT_EQ(0, CompareLengthPrefixed(record, "abcdef", 3));
}

} // namespace
