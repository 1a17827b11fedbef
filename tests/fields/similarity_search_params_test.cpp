/*
 * Checks the text form of the similarity search parameters, an encoded array of five parts: a tag,
 * the field number, the search text in hex, the threshold and a flag letter. Good texts must give
 * back each value, and a text with one bad part must be refused as a whole, leaving the defaults
 * rather than a mix of old and new values.
 */
#include "fields/similarity_search_params.h"
#include "foundation/string_array_codec.h"

#include <gtest/gtest.h>

namespace {

void ExpectDefaults(const CSimilaritySearchParams& params, const char* pszWhy)
{
    EXPECT_EQ(params.m_nField, 0) << pszWhy;
    EXPECT_STREQ(params.m_strText, "") << pszWhy;
    EXPECT_TRUE(params.m_threshold == CDecimal::FromInt(80)) << pszWhy;
    EXPECT_TRUE(params.m_bIgnoreExactMatches) << pszWhy;
}

// Takes the parts as raw strings in stored order, so that a test can spoil one of them and leave
// the other four valid.
CString Stored(const char* a, const char* field, const char* hex, const char* threshold, const char* flag)
{
    CStringArray parts;
    for (const char* part : {a, field, hex, threshold, flag})
        parts.Add(part);
    return EncodeStringArray(parts);
}

} // namespace

TEST(SimilaritySearchParams, StoredFormRoundTripsEveryValue)
{
    struct Case {
        int field;
        const char* text;
        double threshold;
        BOOL ignore;
    };
    // Fields 1 and 88 are the ends of the accepted range, as 0 and 89 are refused below. Quotes,
    // commas and bytes such as 0x01 and 0xFF must come through unchanged.
    const Case cases[] = {
        {34, "Bella of Glen", 80, TRUE},
        {1, "", 5, FALSE},
        {88, "\xC6sop, \"quoted\" 100% \x01\xFF", 100, TRUE},
        {65, "O'Brien", 87.5, FALSE},
    };
    for (const Case& c : cases) {
        CSimilaritySearchParams params;
        params.m_nField = c.field;
        params.m_strText = c.text;
        params.m_threshold = CDecimal::FromDouble(c.threshold);
        params.m_bIgnoreExactMatches = c.ignore;
        CSimilaritySearchParams back;
        // No case uses field 7, so a load that left the field alone would be noticed.
        back.m_nField = 7;
        ASSERT_TRUE(back.LoadFromString(params.SaveToString())) << c.text;
        EXPECT_EQ(back.m_nField, c.field);
        EXPECT_STREQ(back.m_strText, c.text);
        EXPECT_TRUE(back.m_threshold == params.m_threshold) << c.text;
        EXPECT_EQ(back.m_bIgnoreExactMatches, c.ignore);
    }
    CSimilaritySearchParams params;
    params.m_nField = 34;
    params.m_strText = "Az";
    // "Az" is the bytes 0x41 and 0x7a, hence "417a" in lower case. The threshold 80 and the flag
    // "t" were not set here and come from a new object's defaults.
    EXPECT_STREQ(params.SaveToString(), Stored("a", "34", "417a", "80", "t"));
}

TEST(SimilaritySearchParams, FlagLettersReadBothWays)
{
    for (const char* pszFlag : {"0", "F", "N", "f", "n"}) {
        CSimilaritySearchParams params;
        ASSERT_TRUE(params.LoadFromString(Stored("a", "34", "", "80", pszFlag))) << pszFlag;
        EXPECT_FALSE(params.m_bIgnoreExactMatches) << pszFlag;
    }
    for (const char* pszFlag : {"1", "T", "Y", "t", "y"}) {
        CSimilaritySearchParams params;
        // The default is TRUE, so without this line the check would pass even if the flag were
        // never read.
        params.m_bIgnoreExactMatches = FALSE;
        ASSERT_TRUE(params.LoadFromString(Stored("a", "34", "", "80", pszFlag))) << pszFlag;
        EXPECT_TRUE(params.m_bIgnoreExactMatches) << pszFlag;
    }
}

TEST(SimilaritySearchParams, MalformedTextsGiveTheDefaults)
{
    struct Case {
        CString text;
        const char* why;
    };
    const Case cases[] = {
        {"", "empty"},
        {"not a codec text", "no array"},
        {Stored("b", "34", "41", "80", "t"), "wrong tag"},
        {Stored("a", "0", "41", "80", "t"), "field 0"},
        {Stored("a", "89", "41", "80", "t"), "field 89"},
        {Stored("a", "x", "41", "80", "t"), "field not a number"},
        {Stored("a", "34", "4", "80", "t"), "odd hex"},
        {Stored("a", "34", "4g", "80", "t"), "not hex"},
        {Stored("a", "34", "00", "80", "t"), "a NUL byte"},
        {Stored("a", "34", "41", "abc", "t"), "threshold not a number"},
        {Stored("a", "34", "41", "80", "x"), "flag letter"},
        {Stored("a", "34", "41", "80", "tt"), "flag word"},
    };
    for (const Case& c : cases) {
        CSimilaritySearchParams params;
        // These values all differ from the defaults, so a refused load has to reset them and not
        // merely leave the object alone.
        params.m_nField = 12;
        params.m_strText = "stale";
        params.m_bIgnoreExactMatches = FALSE;
        EXPECT_FALSE(params.LoadFromString(c.text)) << c.why;
        ExpectDefaults(params, c.why);
    }
    // The first five parts are valid on their own, so it is the extra one that causes the refusal.
    CStringArray six;
    for (const char* part : {"a", "34", "41", "80", "t", "extra"})
        six.Add(part);
    CSimilaritySearchParams params;
    EXPECT_FALSE(params.LoadFromString(EncodeStringArray(six)));
    EXPECT_FALSE(params.LoadFromString(nullptr));
    ExpectDefaults(params, "six parts or none");
}
