/*
 * Checks the words a pedigree uses for an ancestor or descendant, chosen by generation number and
 * a set of flag bits. The words sit in a global cache that GetRelativeWord fills on demand, taking
 * a GenNNames term when one exists and English words otherwise. Because that cache outlives each
 * test, a term has to be set before its generation is first asked for.
 */
#include "foundation/generation_words.h"

#include "foundation/program_globals.h"
#include "foundation/term_expansion.h"

#include <gtest/gtest.h>

namespace {

TEST(GenerationWords, AskingForAGenerationFillsTheCacheUpToIt)
{
    // The size is read rather than taken as zero because other tests may already have filled the
    // cache. From an empty cache, wanted is 5, the short form is "GGGGG-Sire" and the cache ends
    // with 6 entries, 0 to 5.
    int first = (int)g_aGenerationWords.GetSize();
    int wanted = first + 5;
    CString expected = CString('G', wanted) + "-Sire";
    EXPECT_STREQ(expected, GetRelativeWord(wanted, RELWORD_SIRE));
    ASSERT_EQ(wanted + 1, g_aGenerationWords.GetSize());
    for (int i = 0; i <= wanted; i++)
        EXPECT_FALSE(g_aGenerationWords[i].IsEmpty()) << i;
}

TEST(GenerationWords, NamesByGenerationAndFlags)
{
    struct Case {
        int generation;
        UINT flags;
        const char* expected;
    };
    // The short form repeats G once per generation, while the long form has one "Great" fewer than
    // the number, since "Grand" covers the first. Raw values such as 0x21 pin the bit layout, and
    // a negative generation counts as 0.
    const Case cases[] = {
        {0, RELWORD_PARENT, "Parent"},
        {0, RELWORD_SIRE | RELWORD_LONG, "Sire"},
        {0, RELWORD_DAM | RELWORD_PLURAL, "Dams"},
        {0, RELWORD_CHILD | RELWORD_PLURAL | RELWORD_LONG, "Children"},
        {1, RELWORD_PARENT, "G-Parent"},
        {1, RELWORD_PARENT | RELWORD_LONG, "Grandparent"},
        {2, 0x21, "Great Grandsire"},
        {3, 0x12, "GGG-Dams"},
        {1, 0x63, "GRANDCHILD"},
        {1, RELWORD_DAUGHTER | RELWORD_PLURAL | RELWORD_LONG, "Granddaughters"},
        {1, 0x0F | RELWORD_LONG, "Granddaughter"}, // kinds above 5 count as 5
        {2, RELWORD_SON | RELWORD_LONG | RELWORD_LOWER, "great grandson"},
        {2, RELWORD_SON | RELWORD_UPPER | RELWORD_LOWER, "gg-son"},
        {-3, RELWORD_SIRE, "Sire"},
    };
    for (const Case& c : cases)
        EXPECT_STREQ(c.expected, GetRelativeWord(c.generation, c.flags)) << c.generation << " " << c.flags;
    EXPECT_STREQ("Great Great Grandparent", GetRelativeWordAlt(3, FALSE));
    EXPECT_STREQ("Grandparents", GetRelativeWordAlt(1, TRUE));
    EXPECT_STREQ("Parent", GenerationName(0, "parent", TRUE));
    EXPECT_STREQ("GG-Parent", GenerationName(2, "parent", FALSE));
}

TEST(GenerationWords, TermWithExactly24WordsRewordsItsGeneration)
{
    CString words;
    for (int i = 0; i < 24; i++) {
        CString w;
        // Word 5 carries a comma inside parentheses, which must not split it, and outer blanks,
        // which are trimmed.
        w.Format(i == 5 ? " Grand Stallion (x,y) " : "w%d", i);
        words += (i ? "," : "") + w;
    }
    SetTerm("Gen30Names", words, FALSE);
    // The positions checked here fit 4 * kind, plus 2 for plural and 1 for long: parent is 0, long
    // sire 4 + 1 = 5, and long plural daughters 20 + 2 + 1 = 23.
    EXPECT_STREQ("Grand Stallion (x,y)", GetRelativeWord(30, RELWORD_SIRE | RELWORD_LONG));
    EXPECT_STREQ("w23", GetRelativeWord(30, RELWORD_DAUGHTER | RELWORD_PLURAL | RELWORD_LONG));
    CStringArray list;
    GetGenerationWordList(30, &list);
    EXPECT_EQ(24, list.GetSize());

    // 23 words: the English words instead, all 24 of them.
    SetTerm("Gen31Names", "a,b,c,d,e,f,g,h,i,j,k,l,m,n,o,p,q,r,s,t,u,v,w", FALSE);
    CString expected;
    // Generation 31 takes 30 times "Great " before "Grandsire".
    for (int i = 0; i < 30; i++)
        expected += "Great ";
    expected += "Grandsire";
    EXPECT_STREQ(expected, GetRelativeWord(31, RELWORD_SIRE | RELWORD_LONG));

    // Once cached, a generation keeps its words for the rest of the run.
    SetTerm("Gen30Names", "changed", FALSE);
    EXPECT_STREQ("w0", GetRelativeWord(30, RELWORD_PARENT));
}

} // namespace
