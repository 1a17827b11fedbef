#include "foundation/packed_text.h"

#include <gtest/gtest.h>

#include <random>
#include <string>

namespace {

std::string LongRepetitiveText()
{
    std::string s;
    for (int i = 0; i < 200; ++i)
        s += "Pedigree chart box, font Arial, size 10;\r\n";
    return s;
}

TEST(PackedTextTest, ShortAndEmptyTexts)
{
    EXPECT_STREQ("", (const char*)EncodePackedText(""));
    EXPECT_STREQ("", (const char*)EncodePackedText(nullptr));
    EXPECT_STREQ("", (const char*)DecodePackedText(""));
    EXPECT_STREQ("", (const char*)DecodePackedText(nullptr));
    std::string ninetyNine(99, 'a');
    EXPECT_EQ("u" + ninetyNine, std::string(EncodePackedText(ninetyNine.c_str())));
    EXPECT_STREQ("c,u,x", (const char*)DecodePackedText("uc,u,x"));
}

TEST(PackedTextTest, IncompressibleTextStaysPlain)
{
    std::mt19937 rng(7);
    std::string noise;
    for (int i = 0; i < 100; ++i)
        noise += (char)(33 + rng() % 90);
    EXPECT_EQ("u" + noise, std::string(EncodePackedText(noise.c_str())));
}

TEST(PackedTextTest, LongTextRoundTrips)
{
    std::string text = LongRepetitiveText();
    CString stored = EncodePackedText(text.c_str());
    ASSERT_EQ('c', stored[0]);
    int comma1 = stored.Find(',');
    int comma2 = stored.Find(',', comma1 + 1);
    int m = atoi(stored.Mid(1, comma1 - 1));
    EXPECT_EQ((int)text.size() + 1, atoi(stored.Mid(comma1 + 1, comma2 - comma1 - 1)));
    EXPECT_EQ(4 * ((m + 2) / 3), stored.GetLength() - comma2 - 1);
    for (int i = comma2 + 1; i < stored.GetLength(); ++i) {
        ASSERT_GE((BYTE)stored[i], 33);
        ASSERT_LE((BYTE)stored[i], 96);
    }
    EXPECT_EQ(text, std::string(DecodePackedText(stored)));

    std::string accented = text + "\xe9\xff\x80";
    EXPECT_EQ(accented, std::string(DecodePackedText(EncodePackedText(accented.c_str()))));
}

TEST(PackedTextTest, DamagedInputDecodesToEmpty)
{
    std::string text = LongRepetitiveText();
    CString stored = EncodePackedText(text.c_str());
    int comma1 = stored.Find(',');
    int comma2 = stored.Find(',', comma1 + 1);
    CString header = stored.Left(comma2 + 1);
    CString body = stored.Mid(comma2 + 1);

    const CString damaged[] = {
        stored + "!",                                       // one character too long
        stored.Left(stored.GetLength() - 1),                // one too short
        CString("c0") + stored.Mid(comma1),                 // zero length
        CString("c") + stored.Mid(comma1 + 1),              // no second comma
        stored.Left(comma1 + 1) + "0" + stored.Mid(comma2), // zero text length
        CString("x") + stored.Mid(1),                       // unknown form
        header + CString('!', body.GetLength()),            // not zlib data
        header + "\x7f" + body.Mid(1),                      // character outside the alphabet
        CString("cx,5,!!!!"),
        CString("c"),
    };
    for (const CString& d : damaged)
        EXPECT_STREQ("", (const char*)DecodePackedText(d)) << (const char*)d.Left(40);

    // A text length too small for the data fails to decompress.
    CString small = stored.Left(comma1 + 1) + "10" + stored.Mid(comma2);
    EXPECT_STREQ("", (const char*)DecodePackedText(small));
    // A claim of an absurd text length is refused without allocating it.
    CString huge = stored.Left(comma1 + 1) + "4000000000" + stored.Mid(comma2);
    EXPECT_STREQ("", (const char*)DecodePackedText(huge));
    // A generous but possible claim still decodes; the buffer is bounded by what the
    // data can expand to, not by the claim.
    CString generous = stored.Left(comma1 + 1) + "200000000" + stored.Mid(comma2);
    EXPECT_EQ(text, std::string(DecodePackedText(generous)));
}

} // namespace
