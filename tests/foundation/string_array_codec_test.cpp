#include "foundation/string_array_codec.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

namespace {

CStringArray MakeArray(std::initializer_list<const char*> items)
{
    CStringArray a;
    for (const char* s : items)
        a.Add(s);
    return a;
}

std::vector<std::string> ToVector(const CStringArray& a)
{
    std::vector<std::string> v;
    for (INT_PTR i = 0; i < a.GetSize(); ++i)
        v.emplace_back((const char*)a[i], (size_t)a[i].GetLength());
    return v;
}

struct EncodeCase {
    std::vector<const char*> items;
    const char* text;
};

TEST(StringArrayCodecTest, WorkedExamples)
{
    const EncodeCase cases[] = {
        {{}, "a0,"},
        {{"cat", "dog", "cow"}, "a3,3:3,catdogcow"},
        {{"x", "", "x"}, "a3,1,0,1,xx"},
        {{"", ""}, "a2,2:0,"},
        {{"ox", "ox", "ox", "ox", "hen"}, "a5,4:2,3,oxoxoxoxhen"},
        {{"ox", "ox", "ox", "ox", "ox", "hen"}, "r6,2,5:2,3,oxhen"},
        {{"Sire", "Dam", "Pup"}, "a3,4,2:3,SireDamPup"},
        {{"x", "x"}, "a2,2:1,xx"},
        {{"x", "x", "x"}, "a3,3:1,xxx"},
        {{"x", "x", "x", "x"}, "r4,1,4:1,x"},
    };
    for (const EncodeCase& c : cases) {
        CStringArray a;
        for (const char* s : c.items)
            a.Add(s);
        EXPECT_STREQ(c.text, (const char*)EncodeStringArray(a));
        CStringArray back;
        back.Add("stale");
        EXPECT_TRUE(DecodeStringArray(c.text, back)) << c.text;
        EXPECT_EQ(ToVector(a), ToVector(back)) << c.text;
    }
}

TEST(StringArrayCodecTest, RejectsMalformedTexts)
{
    const char* bad[] = {
        "a2,1,1,xyz",     // one character too many
        "a2,1,1,x",       // one too few
        "a2,1:1,xy",      // count below 2
        "a2,3:1,xyz",     // more lengths than strings
        "r4,1,3:1,x",     // runs add up to 3, not 4
        "b1,1,x",         // unknown form
        "a",              // no count
        "a2, 1,1,xy",     // an item must begin with a digit
        "",               // empty
        "a-1,",           // negative count
        "ax,1,x",         // count not a number
        "a2,1,1",         // no strings and no comma after the last item
        "a1,-1,",         // negative length
        "a1,1:,x",        // no length after the colon
        "r2,0,",          // no runs
        "r2,1,2:1,xy",    // run string once only: one character too many
        "r2,1",           // no comma after the run count
        "a1,1,",          // string missing
        "a3,2:1,1,1,xyz", // items past N
        "a99999999,",     // absurd count
    };
    for (const char* text : bad) {
        CStringArray a;
        EXPECT_FALSE(DecodeStringArray(text, a)) << text;
        EXPECT_EQ(0, a.GetSize()) << text;
    }
    CStringArray a;
    EXPECT_FALSE(DecodeStringArray(nullptr, a));
    // A run that would repeat a long string into gigabytes is refused.
    std::string huge = "r4000000,1,4000000:1000," + std::string(1000, 'x');
    EXPECT_FALSE(DecodeStringArray(huge.c_str(), a));
    EXPECT_EQ(0, a.GetSize());
}

TEST(StringArrayCodecTest, ZeroCountIgnoresTheRest)
{
    CStringArray a = MakeArray({"old"});
    EXPECT_TRUE(DecodeStringArray("a0,anything", a));
    EXPECT_EQ(0, a.GetSize());
    EXPECT_TRUE(DecodeStringArray("r0,", a));
}

TEST(StringArrayCodecTest, NestedArrays)
{
    CStringArray inner = MakeArray({"a"});
    CString innerText = EncodeStringArray(inner);
    EXPECT_STREQ("a1,1,a", (const char*)innerText);
    CStringArray outer = MakeArray({"x", innerText});
    CStringArray back;
    ASSERT_TRUE(DecodeStringArray(EncodeStringArray(outer), back));
    CStringArray innerBack;
    ASSERT_TRUE(DecodeStringArray(back[1], innerBack));
    EXPECT_STREQ("a", (const char*)innerBack[0]);
}

// Random arrays with the characters that matter to the form: digits, commas,
// colons, line breaks, characters above 127, empty strings and repeated runs.
TEST(StringArrayCodecTest, RoundTripProperty)
{
    std::mt19937 rng(20261212);
    const std::string alphabet = "ab,:0123456789\r\n\xe9\xff ";
    for (int iteration = 0; iteration < 3000; ++iteration) {
        CStringArray a;
        int n = (int)(rng() % 40);
        std::string previous;
        for (int i = 0; i < n; ++i) {
            std::string s;
            int kind = (int)(rng() % 10);
            if (kind < 3 && i > 0)
                s = previous; // a repeated run
            else if (kind == 3)
                s = "";
            else {
                int len = (int)(rng() % (kind == 9 ? 300 : 12));
                for (int k = 0; k < len; ++k)
                    s += alphabet[rng() % alphabet.size()];
            }
            previous = s;
            a.Add(CString(s.c_str(), (int)s.size()));
        }
        CString text = EncodeStringArray(a);
        CStringArray back;
        ASSERT_TRUE(DecodeStringArray(text, back)) << (const char*)text;
        ASSERT_EQ(ToVector(a), ToVector(back)) << (const char*)text;
    }
}

// Cutting a valid text short or lengthening it always breaks it.
TEST(StringArrayCodecTest, DamagedTextsAreRejected)
{
    CStringArray a = MakeArray({"alpha", "be,ta", "", "gamma:1", "gamma:1", "gamma:1"});
    CString text = EncodeStringArray(a);
    for (int cut = 1; cut < text.GetLength(); ++cut) {
        CStringArray back;
        EXPECT_FALSE(DecodeStringArray(text.Left(cut), back)) << (const char*)text.Left(cut);
    }
    CStringArray back;
    EXPECT_FALSE(DecodeStringArray(text + "x", back));
}

} // namespace
