#include "foundation/term_expansion.h"

#include <gtest/gtest.h>

#include <string>

namespace {

class TermExpansionTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        SetTerm("Father", "Sire", 1);
        SetTerm("Sex", "Male\nFemale", 1);
        SetTerm("Pair", "first\nsecond", 0);
        SetTerm("Months", "January,February,March", 0);
        SetTerm("Crlf", "one\r\ntwo", 0);
    }
};

struct ExpandCase {
    const char* text;
    const char* expected;
};

TEST_F(TermExpansionTest, GrammarTable)
{
    const ExpandCase cases[] = {
        {"~Father~ and ~father~", "Sire and sire"},
        {"~NoSuchTerm~", "NoSuchTerm"},
        {"~~", ""},
        {"a~~b", "ab"},
        {"50~% done", "50"},
        {"~Pair,1~", "second"},
        {"~Pair,0~", "first"},
        {"~Pair,5~", "Pair"},
        {"~Pair,~", "first"},
        {"~Pair,-1~", "first\nsecond"},
        {"~Pair,-2~", "Pair"},
        {"~Pair, 1~", "second"},
        {"~Pair,1x~", "second"},
        {"~Months,1~", "Months"},
        {"~a,b,2~", "a,b"},
        {"~Sex,1~", "Female"},
        {"~Crlf,0~", "one\r"},
        {"~Missing,3~", "Missing"},
        {"no tokens at all\r\n\xe9\xff", "no tokens at all\r\n\xe9\xff"},
        {"", ""},
        {"~Father~~Father~", "SireSire"},
        {"x~Father", "x"},
    };
    for (const ExpandCase& c : cases) {
        CString out("previous");
        const char* result = ExpandTerms(c.text, out, nullptr, nullptr, '~', '~');
        EXPECT_STREQ(c.expected, (const char*)out) << "text: " << c.text;
        EXPECT_STREQ(c.expected, result) << "text: " << c.text;
    }
}

TEST(TerminologyMapTest, SizedTo1009Buckets) { EXPECT_EQ(1009u, GetTerminologyMap().GetHashTableSize()); }

TEST_F(TermExpansionTest, NullTextGivesEmptyOutAndNull)
{
    CString out("previous");
    EXPECT_EQ(nullptr, ExpandTerms(nullptr, out, nullptr, nullptr, '~', '~'));
    EXPECT_TRUE(out.IsEmpty());
}

TEST_F(TermExpansionTest, ArgumentsTakeTheKeyOfAtTokens)
{
    CString out;
    ExpandTerms("~@~ / ~@,1~ / ~@~", out, nullptr, nullptr, '~', '~', "Sex", "Sex", "Father");
    EXPECT_STREQ("Male\nFemale / Female / Sire", (const char*)out);
    // A CString argument works as well as a C string.
    CString arg("Father");
    ExpandTerms("~@~", out, nullptr, nullptr, '~', '~', arg);
    EXPECT_STREQ("Sire", (const char*)out);
}

TEST_F(TermExpansionTest, MissingArgumentExpandsToNothing)
{
    CString out;
    ExpandTerms("[~@~]", out, nullptr, nullptr, '~', '~');
    EXPECT_STREQ("[]", (const char*)out);
}

TEST_F(TermExpansionTest, OwnMapHidesTheTerminologyMapUnlessSecond)
{
    CNamedStringMap own;
    own.SetAt("b", "B!");
    own.SetAt("field", "zero\none\ntwo\nthree");
    CString out;
    ExpandTerms("a (b) c", out, &own, nullptr, '(', ')');
    EXPECT_STREQ("a B! c", (const char*)out);
    ExpandTerms("a (b (c) d", out, &own, nullptr, '(', ')');
    EXPECT_STREQ("a b (c d", (const char*)out);
    ExpandTerms("(@,3)", out, &own, nullptr, '(', ')', "field");
    EXPECT_STREQ("three", (const char*)out);
    // Father is only in the terminology map.
    ExpandTerms("~Father~", out, &own, nullptr, '~', '~');
    EXPECT_STREQ("Father", (const char*)out);
    ExpandTerms("~Father~ ~b~", out, &own, &GetTerminologyMap(), '~', '~');
    EXPECT_STREQ("Sire B!", (const char*)out);
}

TEST_F(TermExpansionTest, SameDelimiterBothEnds)
{
    CString out;
    ExpandTerms("!Father! x", out, nullptr, nullptr, '!', '!');
    EXPECT_STREQ("Sire x", (const char*)out);
}

TEST_F(TermExpansionTest, LongResultsAndTokens)
{
    std::string longKey(150, 'K');
    SetTerm(longKey.c_str(), "long key value", 0);
    std::string value(2500, 'v');
    SetTerm("LongValue", value.c_str(), 0);
    std::string text = "<~" + longKey + "~>" + std::string(1990, 'x') + "~LongValue~";
    CString out;
    ExpandTerms(text.c_str(), out, nullptr, nullptr, '~', '~');
    EXPECT_EQ("<long key value>" + std::string(1990, 'x') + value, std::string(out));

    CFixedStringBuffer<100> buf;
    ExpandTermsToBuffer(text.c_str(), buf, nullptr, nullptr, '~', '~');
    EXPECT_EQ(std::string(out), std::string(buf.GetText()));
    EXPECT_TRUE(buf.IsOnHeap());
}

TEST_F(TermExpansionTest, ToBufferFollowsTheSameRules)
{
    CFixedStringBuffer<100> buf("old");
    EXPECT_STREQ("Sire 50", ExpandTermsToBuffer("~Father~ 50~%", buf, nullptr, nullptr, '~', '~'));
    EXPECT_EQ(nullptr, ExpandTermsToBuffer(nullptr, buf, nullptr, nullptr, '~', '~'));
    EXPECT_EQ(0, buf.GetLength());
}

// What is left of the terms in a text put together for the user: whole tokens only, every
// other tilde (a path's, a typed value's) kept.
TEST_F(TermExpansionTest, RemainingTermsAreExpandedAndOtherTildesKept)
{
    const ExpandCase cases[] = {
        {"Error ~initialising~ printer", "Error initialising printer"},
        {"~Father~ and ~father~", "Sire and sire"},
        {"~NoSuchTerm~ stays a word", "NoSuchTerm stays a word"},
        {"~Pair,1~ ~Pair,-1~ ~Pair,5~", "second first\nsecond Pair"},
        {"~Gen2_Names~", "Gen2_Names"},
        {"no tokens at all\r\n\xe9\xff", "no tokens at all\r\n\xe9\xff"},
        {"", ""},
        {"~/Dogs.gzk", "~/Dogs.gzk"},
        {"/home/ann/~Father~/Dogs.gzk~", "/home/ann/Sire/Dogs.gzk~"},
        {"C:\\KENNEL~1\\DOGS~1.GZK", "C:\\KENNEL~1\\DOGS~1.GZK"},
        {"50~% done", "50~% done"},
        {"~~Father~~", "~Sire~"},
        {"~Father", "~Father"},
        {"~two words~ ~Father ~ ~Pair,~ ~Pair,x~ ~@~", "~two words~ ~Father ~ ~Pair,~ ~Pair,x~ ~@~"},
        {"a~b~c", "abc"},
    };
    for (const ExpandCase& c : cases)
        EXPECT_STREQ(c.expected, (const char*)ExpandRemainingTerms(c.text)) << "text: " << c.text;
    EXPECT_STREQ("", (const char*)ExpandRemainingTerms(nullptr));
    // However long the text, it comes back whole. (The texts are appended to one string:
    // gcc 12 at -O2 misjudges the bounds of a temporary string that "+" moves from.)
    const std::string before(5000, 'x'), after(5000, 'y');
    std::string longText = before;
    longText.append("~Father~").append(after);
    std::string expected = before;
    expected.append("Sire").append(after);
    EXPECT_EQ(expected, std::string(ExpandRemainingTerms(longText.c_str())));
}

struct VariantCase {
    const char* token;
    const char* value;
    BOOL flag;
    const char* key;
    const char* expected; // NULL: the key must not have been entered
};

TEST(SetTermTest, VariantsTable)
{
    const VariantCase cases[] = {
        {"Animal", "Animal", 1, "animal", "animal"},
        {"Father", "Sire", 1, "father", "sire"},
        {"MaleAnimal", "Male", 1, "maleanimal", "male"},
        {"MaleAnimal", "Male", 1, "Maleanimal", "Male"},
        {"DateOfBirth", "Date Of Birth", 1, "dateofbirth", "date of birth"},
        {"DateOfBirth", "Date Of Birth", 1, "Dateofbirth", "Date of birth"},
        {"ancestorsfound", "ancestors found", 1, "Ancestorsfound", "Ancestors Found"},
        {"ext", "gzk", 1, "Ext", "Gzk"},
        {"Config7", "SxRudavid", 0, "config7", nullptr},
        {"\xc9tat", "x", 1, "\xe9tat", nullptr},
        {"9lives", "x", 1, "9Lives", nullptr},
        {"_under", "x", 1, "_Under", nullptr},
        {"Colour7",
         "\xc9"
         "CRU",
         1, "colour7",
         "\xe9"
         "cru"},
        {"pelt7", "\xe9t\xe9 coat", 1, "Pelt7", "\xe9t\xe9 Coat"},
        {"Empty7", "", 1, "empty7", ""},
        {"EmptyTwo7", "", 1, "Emptytwo7", ""},
    };
    for (const VariantCase& c : cases) {
        SetTerm(c.token, c.value, c.flag);
        CString value;
        BOOL found = GetTerminologyMap().Lookup(c.key, value);
        if (c.expected == nullptr)
            EXPECT_FALSE(found) << c.token << " -> " << c.key;
        else {
            EXPECT_TRUE(found) << c.token << " -> " << c.key;
            EXPECT_STREQ(c.expected, (const char*)value) << c.token << " -> " << c.key;
        }
    }
}

TEST(SetTermTest, NullValueOrEmptyTokenChangesNothing)
{
    SetTerm("Keep7", "kept", 0);
    SetTerm("Keep7", nullptr, 1);
    INT_PTR before = GetTerminologyMap().GetCount();
    SetTerm("", "x", 1);
    SetTerm(nullptr, "x", 1);
    EXPECT_EQ(before, GetTerminologyMap().GetCount());
    CString value;
    ASSERT_TRUE(GetTerminologyMap().Lookup("Keep7", value));
    EXPECT_STREQ("kept", (const char*)value);
}

TEST(SetTermTest, LaterCallWithoutVariantsLeavesOldVariants)
{
    SetTerm("Pet7", "Dog", 1);
    SetTerm("Pet7", "Cat", 0);
    CString out;
    ExpandTerms("~Pet7~ ~pet7~", out, nullptr, nullptr, '~', '~');
    EXPECT_STREQ("Cat dog", (const char*)out);
}

TEST(TitleCaseWordsTest, Examples)
{
    EXPECT_STREQ("Red-Brown Coat", (const char*)TitleCaseWords("red-brown coat"));
    EXPECT_STREQ("O'neil", (const char*)TitleCaseWords("o'neil"));
    EXPECT_STREQ("All Caps", (const char*)TitleCaseWords("ALL CAPS"));
    EXPECT_STREQ("A.B;C:D\nE\tF", (const char*)TitleCaseWords("a.b;c:d\ne\tf"));
    EXPECT_STREQ("\xe9t\xc9 Coat", (const char*)TitleCaseWords("\xe9t\xc9 coat"));
    EXPECT_STREQ("", (const char*)TitleCaseWords(nullptr));
}

TEST(ResourceHookTest, LoadedStringsAreExpanded)
{
    SetTerm("HookTerm7", "expanded", 0);
    AfxRegisterString(64123, "~HookTerm7~ text \xe9");
    CString loaded;
    ASSERT_TRUE(loaded.LoadString(64123));
    EXPECT_STREQ("expanded text \xe9", (const char*)loaded);
    AfxRegisterString(64124, "~~");
    ASSERT_TRUE(loaded.LoadString(64124));
    EXPECT_STREQ("", (const char*)loaded);
    AfxUnregisterString(64123);
    AfxUnregisterString(64124);
    EXPECT_STREQ("expanded", (const char*)ExpandTermsText("~HookTerm7~"));
}

} // namespace
