// The common import options: every field comes back from its text form, older forms
// read with their own fields, and anything else resets the options.
#include "foundation/string_array_codec.h"
#include "interchange/import_options.h"

#include <gtest/gtest.h>

#include <climits>
#include <initializer_list>
#include <string>

namespace {

// The arguments follow the order in which the text form lists the fields after its letter, so a
// row of MakeOptions can be checked item by item against a row of Encoded.
CImportOptions MakeOptions(const char* pszFile, BOOL bClipboard, int nValue1, const char* pszText1,
                           const char* pszText2, int nValue2, BOOL bPrompt, BOOL bRemoveAccents)
{
    CImportOptions options;
    options.m_strFileName = pszFile;
    options.m_bFromClipboard = bClipboard;
    options.m_nFormatValue1 = nValue1;
    options.m_strFormatText1 = pszText1;
    options.m_strFormatText2 = pszText2;
    options.m_nFormatValue2 = nValue2;
    options.m_bPromptToResolveAmbiguities = bPrompt;
    options.m_bRemoveDiacriticalMarks = bRemoveAccents;
    return options;
}

// Builds a text form by hand from its items, the form's letter first, so that a test can also make
// lists with a wrong letter, a wrong number of items or a word where a number belongs.
CString Encoded(std::initializer_list<const char*> items)
{
    CStringArray list;
    for (const char* pszItem : items)
        list.Add(pszItem);
    return EncodeStringArray(list);
}

TEST(ImportOptions, EveryValueComesBackFromItsTextForm)
{
    // Commas, semicolons, quotes, backslashes and line breaks could be mistaken for the list's own
    // punctuation, and INT_MAX and INT_MIN are the ends of the number range.
    const CImportOptions cases[] = {
        CImportOptions(),
        MakeOptions("/home/breeder/kennel.csv", FALSE, 7, "dd/mm/yyyy", "a,b;c", -3, TRUE, TRUE),
        MakeOptions("C:\\Data\\Stammbaum ÄÖÜ.txt", TRUE, INT_MAX, "", "\"quoted\"", INT_MIN, FALSE, TRUE),
        MakeOptions("", TRUE, 0, "line one\r\nline two", "", 0, TRUE, FALSE),
    };
    for (const CImportOptions& options : cases) {
        SCOPED_TRACE(options.m_strFileName.GetString());
        const CString strText = options.SaveToString();
        // The target starts with other values so that a field the load leaves alone fails the
        // comparison. Each flag is FALSE in at least one case, so a flag left at TRUE shows too.
        CImportOptions read = MakeOptions("stale", TRUE, 99, "x", "y", 99, TRUE, TRUE);
        ASSERT_TRUE(read.LoadFromString(strText));
        EXPECT_TRUE(read == options);
        EXPECT_EQ(read.SaveToString(), strText);
    }
}

TEST(ImportOptions, OlderFormsKeepTheDefaultsOfWhatTheyLack)
{
    struct Case {
        CString strText;
        CImportOptions expected;
    };
    // Each letter has a fixed number of items and adds to the one before: "a" has two, "b" three
    // with the clipboard flag, "c" seven, "d" eight, "e" nine. The "b" row must give "clip.csv"
    // and TRUE, then 1, two empty texts, 0 and two FALSE flags.
    const Case cases[] = {
        {Encoded({"a", "old.csv"}), MakeOptions("old.csv", FALSE, 1, "", "", 0, FALSE, FALSE)},
        {Encoded({"b", "clip.csv", "1"}), MakeOptions("clip.csv", TRUE, 1, "", "", 0, FALSE, FALSE)},
        {Encoded({"c", "f.txt", "0", "5", "t1", "t2", "6"}),
         MakeOptions("f.txt", FALSE, 5, "t1", "t2", 6, FALSE, FALSE)},
        {Encoded({"d", "f.txt", "1", "5", "t1", "t2", "6", "1"}),
         MakeOptions("f.txt", TRUE, 5, "t1", "t2", 6, TRUE, FALSE)},
        {Encoded({"e", "f.txt", "1", "5", "t1", "t2", "6", "0", "1"}),
         MakeOptions("f.txt", TRUE, 5, "t1", "t2", 6, FALSE, TRUE)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.strText.GetString());
        // Fields the older form lacks must be set, not kept: after the "a" row the first format
        // value is 1, not 99.
        CImportOptions read = MakeOptions("stale", TRUE, 99, "x", "y", 99, TRUE, TRUE);
        ASSERT_TRUE(read.LoadFromString(c.strText));
        EXPECT_TRUE(read == c.expected);
    }
}

TEST(ImportOptions, ATextThatIsNoneOfTheFormsResetsEveryField)
{
    const CString cases[] = {
        CString(),
        CString("not a list"),
        Encoded({}),
        Encoded({"f", "x.csv"}),
        Encoded({"a", "x.csv", "1"}),                      // "a" has two items
        Encoded({"e", "f", "1", "5", "t", "t", "6", "0"}), // "e" has nine
        Encoded({"b", "x.csv", "yes"}),                    // a flag that is no number
        Encoded({"c", "f", "0", "five", "t1", "t2", "6"}),
        Encoded({"E", "f", "1", "5", "t1", "t2", "6", "0", "1"}),
    };
    for (const CString& strText : cases) {
        SCOPED_TRACE(strText.GetString());
        CImportOptions read = MakeOptions("stale", TRUE, 99, "x", "y", 99, TRUE, TRUE);
        EXPECT_FALSE(read.LoadFromString(strText));
        // A failed load keeps nothing it had read: in the "five" row the file name "f" comes
        // before the bad number, yet the result must equal new options.
        EXPECT_TRUE(read == CImportOptions());
    }
}

} // namespace
