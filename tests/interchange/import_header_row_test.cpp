// A file's header row as the start of an import layout: the line of column names read
// with the delimiter and quotation the file uses, and each name matched to the field of
// the register it names, however it is written.
#include "tests/interchange/import_test_support.h"

#include "interchange/import_header_row.h"
#include "interchange/import_text_item.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <unistd.h>

namespace {

// Copies the names into standard strings in column order, so one EXPECT_EQ compares a whole header
// row and prints both lists when they differ.
std::vector<std::string> Names(const CImportHeaderRow& header)
{
    std::vector<std::string> names;
    for (INT_PTR i = 0; i < header.names.GetSize(); ++i)
        names.emplace_back(header.names[i].GetString());
    return names;
}

TEST(ImportHeaderRow, TheFirstLineGivesTheNamesDelimiterAndQuotation)
{
    struct Case {
        const char* pszName;
        const char* pszText;
        bool bRead;
        // In the cases below, 0 goes with a tab, 1 with a comma and 2 with another character,
        // which pszOther then gives. A line with no delimiter at all, such as "Name", is reported
        // as 1.
        int nDelimiterKind;
        const char* pszOther;
        int nQuoteKind;
        std::vector<std::string> names;
    };
    // The tab case holds two tabs and one comma: split at the tabs it gives three names, and
    // "Sire, Name" stays whole. In "Name,Sex," the empty text after the last comma gives no third
    // name.
    const Case cases[] = {
        {"commas", "Name,Sex,Sire\r\nRex,M,Bo\r\n", true, 1, "", 0, {"Name", "Sex", "Sire"}},
        {"tabs", "Name\tDate of birth\tDam\nRex\t\t\n", true, 0, "", 0, {"Name", "Date of birth", "Dam"}},
        {"semicolons", "Name;Sex;Dam\n", true, 2, ";", 0, {"Name", "Sex", "Dam"}},
        {"quoted, a comma inside", "\"Name\",\"Sire, Name\"\n\"Rex\",\"Bo\"\n", true, 1, "", 2, {"Name", "Sire, Name"}},
        {"blank lines first", "\r\n  \r\nName,Sex\r\n", true, 1, "", 0, {"Name", "Sex"}},
        {"a trailing delimiter", "Name,Sex,\n", true, 1, "", 0, {"Name", "Sex"}},
        {"one column", "Name\nRex\n", true, 1, "", 0, {"Name"}},
        {"a tab beats a comma in a name", "Name\tSire, Name\tDam\n", true, 0, "", 0, {"Name", "Sire, Name", "Dam"}},
        {"nothing", "", false, 1, "", 0, {}},
        {"only blank lines", "\r\n \r\n\t\r\n", false, 1, "", 0, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pszName);
        CImportHeaderRow header;
        EXPECT_EQ(c.bRead, bool(ParseImportHeaderRow(c.pszText, header)));
        // An unread header is judged by the return value alone; the kinds and names listed for
        // those cases are not compared.
        if (!c.bRead)
            continue;
        EXPECT_EQ(c.nDelimiterKind, header.nDelimiterKind);
        EXPECT_STREQ(c.pszOther, header.strOtherDelimiter);
        EXPECT_EQ(c.nQuoteKind, header.nQuoteKind);
        EXPECT_EQ(c.names, Names(header));
    }
}

// Writes the bytes to a file whose name carries the process number, so test processes running side
// by side don't share it. The caller removes the file.
std::string ScratchFile(const char* pszName, const std::string& bytes)
{
    const char* pszScratch = std::getenv("STIRPEX_TEST_SCRATCH");
    const std::string path =
        std::string(pszScratch != nullptr ? pszScratch : std::filesystem::temp_directory_path().c_str()) + "/" +
        std::to_string(::getpid()) + "-" + pszName;
    // The unnamed stream is closed at the end of this statement, so the bytes are in the file
    // before the path is returned.
    std::ofstream(path, std::ios::binary) << bytes;
    return path;
}

TEST(ImportHeaderRow, AFileIsDecodedAsWhatItIs)
{
    struct Case {
        const char* pszName;
        std::string bytes;
        bool bRead;
        std::vector<std::string> names;
    };
    // The literals break off after a hex escape because "c" is itself a hex digit: "\xBCchter"
    // would be read as one longer escape. C3 BC in UTF-8 and FC in Windows-1252 must both come out
    // as the single byte FC.
    const Case cases[] = {
        {"UTF-8 with its mark",
         "\xEF\xBB\xBF"
         "Name,Z\xC3\xBC"
         "chter\r\n",
         true,
         {"Name", "Z\xFC"
                  "chter"}},
        {"Windows-1252",
         "Name,Z\xFC"
         "chter\r\n",
         true,
         {"Name", "Z\xFC"
                  "chter"}},
        {"empty", "", false, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pszName);
        const std::string path = ScratchFile("header.csv", c.bytes);
        CImportHeaderRow header;
        CString strError;
        EXPECT_EQ(c.bRead, bool(ReadImportHeaderRow(path.c_str(), header, strError)));
        if (c.bRead)
            EXPECT_EQ(c.names, Names(header));
        else
            EXPECT_NE(-1, strError.Find("holds no line of column names")) << strError.GetString();
        std::remove(path.c_str());
    }
    CImportHeaderRow header;
    CString strError;
    // A file that can't be opened must also leave an error text, though its wording is not fixed
    // here.
    EXPECT_FALSE(ReadImportHeaderRow("/nonexistent/folder/file.csv", header, strError));
    EXPECT_FALSE(strError.IsEmpty());
}

using ImportColumnNames = ImportTest;

TEST_F(ImportColumnNames, ANameFindsItsFieldHoweverItIsWritten)
{
    struct Case {
        const char* pszName;
        EField nField;
        // The field of the linked record that the column's text is matched against, or field_none
        // when the column fills a field of the animal itself.
        EField nLink;
    };
    // Case, outer spaces, underscores and missing spaces make no difference. "Sire" alone means
    // the same as "Sire Name": a link to the father, found by name.
    const Case cases[] = {
        {"Name", a_str_name, field_none},
        {"NAME", a_str_name, field_none},
        {" name ", a_str_name, field_none},
        {"Date of Birth", a_date_birth, field_none},
        {"date_of_birth", a_date_birth, field_none},
        {"DateOfBirth", a_date_birth, field_none},
        {"Sire", a_refanimal_father, a_str_name},
        {"Sire Name", a_refanimal_father, a_str_name},
        {"Dam", a_refanimal_mother, a_str_name},
        {"Breed", a_str_breed, field_none},
    };
    CImportColumnNames names(Animals());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pszName);
        CImportColumnField column;
        ASSERT_TRUE(names.Find(c.pszName, column));
        EXPECT_EQ(c.nField, column.nField);
        EXPECT_EQ(c.nLink, column.nLinkField);
    }
    CImportColumnField column;
    EXPECT_FALSE(names.Find("Notes On Coat", column));
    EXPECT_FALSE(names.Find("", column));
    EXPECT_FALSE(names.Find("!!!", column));
}

TEST_F(ImportColumnNames, AColumnNoFieldTakesIsSkippedAndAFieldIsTakenOnce)
{
    CStringArray header;
    for (const char* pszName : {"Name", "Coat", "name", "Sire", "Sire Name"})
        header.Add(pszName);
    // The result has one entry for each header column, in the same order, so an ignored column
    // keeps its place and the later ones stay lined up with the file. "Sire Name" loses to "Sire"
    // because both resolve to the father field.
    const std::vector<CImportColumnField> columns = CImportColumnNames(Animals()).MatchAll(header);
    ASSERT_EQ(5u, columns.size());
    EXPECT_EQ(a_str_name, columns[0].nField);
    EXPECT_EQ(IMPORT_IGNORE_FIELD, columns[1].nField);
    EXPECT_EQ(IMPORT_IGNORE_FIELD, columns[2].nField) << "the name is taken already";
    EXPECT_EQ(a_refanimal_father, columns[3].nField);
    EXPECT_EQ(IMPORT_IGNORE_FIELD, columns[4].nField) << "the sire is taken already";
}

} // namespace
