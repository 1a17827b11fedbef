/*
 * Checks how a typed query is split into search terms, each with a match mode at the same index of
 * a second array. Spaces part the terms except inside parentheses, and a star at either end of a
 * term picks the mode and is removed. A query that yields no term is refused with both arrays
 * empty.
 */
#include "fields/simple_search_query.h"
#include "fields/text_field_match_data.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

constexpr DWORD kContains = TEXT_MATCH_CONTAINS | TEXT_MATCH_IGNORE_CASE;
constexpr DWORD kStarts = TEXT_MATCH_LEFT | TEXT_MATCH_IGNORE_CASE;
constexpr DWORD kEnds = TEXT_MATCH_RIGHT | TEXT_MATCH_IGNORE_CASE;

struct Term {
    std::string text;
    DWORD mode;
    bool operator==(const Term&) const = default;
};

// Lets a failed comparison print the terms readably.
std::ostream& operator<<(std::ostream& out, const Term& term)
{
    return out << '"' << term.text << "\" mode " << term.mode;
}

} // namespace

TEST(SimpleSearchQuery, SplitsIntoTermsWithTheirModes)
{
    struct Case {
        const char* query;
        std::vector<Term> terms;
    };
    // A trailing star means the text starts with the term, a leading one that it ends with it, and
    // both or neither that it contains it. For "**fred**" one star comes off each end, leaving
    // "*fred*". In "* fred **" the outer words are used up by this and give no term. Letter case
    // stays as typed, since the mode ignores it.
    const Case cases[] = {
        {"fred", {{"fred", kContains}}},
        {"Fred*", {{"Fred", kStarts}}},
        {"*fred", {{"fred", kEnds}}},
        {"*fred*", {{"fred", kContains}}},
        {"  fred   smith ", {{"fred", kContains}, {"smith", kContains}}},
        {"bella* *glen", {{"bella", kStarts}, {"glen", kEnds}}},
        {"(a b) c", {{"(a b)", kContains}, {"c", kContains}}},
        {"(a (b c) d) e", {{"(a (b c) d)", kContains}, {"e", kContains}}},
        {"*(a b)*", {{"(a b)", kContains}}},
        {"(a b", {{"(a b", kContains}}}, // an open group runs to the end
        {"a) b", {{"a)", kContains}, {"b", kContains}}},
        {"***", {{"*", kContains}}}, // only one star comes off each end
        {"**fred**", {{"*fred*", kContains}}},
        {"* fred **", {{"fred", kContains}}},
        {"o'brien 12-b", {{"o'brien", kContains}, {"12-b", kContains}}},
    };
    for (const Case& c : cases) {
        CStringArray terms;
        CDWordArray modes;
        EXPECT_TRUE(ParseSimpleSearchQuery(c.query, terms, modes)) << c.query;
        // This has to stop the test on failure, because the loop below indexes modes by the number
        // of terms.
        ASSERT_EQ(terms.GetSize(), modes.GetSize()) << c.query;
        std::vector<Term> got;
        for (INT_PTR i = 0; i < terms.GetSize(); ++i)
            got.push_back({std::string(static_cast<LPCTSTR>(terms[i])), modes[i]});
        EXPECT_EQ(got, c.terms) << c.query;
    }
}

TEST(SimpleSearchQuery, QueriesWithoutATermAreRefused)
{
    const char* const queries[] = {"", " ", "    ", "*", "**", "* ** *"};
    for (const char* pszQuery : queries) {
        CStringArray terms;
        CDWordArray modes;
        // Stale entries show that a refused query clears both arrays instead of leaving the last
        // result.
        terms.Add("stale");
        modes.Add(1);
        EXPECT_FALSE(ParseSimpleSearchQuery(pszQuery, terms, modes)) << '"' << pszQuery << '"';
        EXPECT_EQ(terms.GetSize(), 0) << pszQuery;
        EXPECT_EQ(modes.GetSize(), 0) << pszQuery;
    }
    CStringArray terms;
    CDWordArray modes;
    EXPECT_FALSE(ParseSimpleSearchQuery(nullptr, terms, modes));
}

TEST(SimpleSearchQuery, LongQueryOfManyWords)
{
    // The text ends in a space, which must not add an empty term after the 3000th.
    CString strQuery;
    for (int i = 0; i < 3000; ++i)
        strQuery += "word* ";
    CStringArray terms;
    CDWordArray modes;
    ASSERT_TRUE(ParseSimpleSearchQuery(strQuery, terms, modes));
    EXPECT_EQ(terms.GetSize(), 3000);
    EXPECT_EQ(modes[2999], kStarts);
}
