// Cutting imported text into records: delimited (quotes, delimiters, blank lines, header),
// fixed width, line ends, and every file of the shared CSV test data against the values
// its source says it holds.
#include "interchange/import_text_decoder.h"
#include "interchange/text_record_reader.h"
#include "tests/support/source_folders.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

using Records = std::vector<std::vector<std::string>>;

Records ReadAll(CTextRecordReader& reader, const CString& strText, BOOL bLoneCr = TRUE)
{
    reader.Open(strText, bLoneCr);
    Records records;
    CStringArray values;
    while (reader.ReadRecord(values)) {
        std::vector<std::string> record;
        for (INT_PTR i = 0; i < values.GetSize(); ++i)
            record.emplace_back(values[i].GetString());
        records.push_back(record);
        if (records.size() > 10000)
            break;
    }
    return records;
}

CTextRecordReader Delimited(int nValues, TCHAR chQuote = '"', TCHAR chDelimiter = ',', BOOL bHeader = FALSE)
{
    CTextRecordReader reader;
    reader.m_bDelimited = TRUE;
    reader.m_chDelimiter = chDelimiter;
    reader.m_chQuote = chQuote;
    reader.m_bIgnoreHeader = bHeader;
    reader.m_nValueCount = nValues;
    return reader;
}

TEST(TextRecordReader, DelimitedRecordsKeepQuotesThatAreData)
{
    struct Case {
        const char* pszText;
        int nValues;
        TCHAR chQuote;
        TCHAR chDelimiter;
        Records expected;
    };
    const Case cases[] = {
        {"a,\"b,c\",d\n", 3, '"', ',', {{"a", "b,c", "d"}}},
        // A doubled quote inside a quoted value is one quote of the value.
        {"\"a\"\"b\"\n", 1, '"', ',', {{"a\"b"}}},
        {"\"ha \"\"ha\"\" ha\",x\n", 2, '"', ',', {{"ha \"ha\" ha", "x"}}},
        // A quote inside an unquoted value is data (a second, a minute of a degree...).
        {"37'36.8\"N 121'2\"W,Modesto\n", 2, '"', ',', {{"37'36.8\"N 121'2\"W", "Modesto"}}},
        {"ab\"c,d\"e\n", 2, '"', ',', {{"ab\"c", "d\"e"}}},
        // A quoted value runs over line ends.
        {"\"one\ntwo\",3\n4,5\n", 2, '"', ',', {{"one\ntwo", "3"}, {"4", "5"}}},
        {"\"one\r\ntwo\",3\r\n4,5\r\n", 2, '"', ',', {{"one\r\ntwo", "3"}, {"4", "5"}}},
        // Blanks at either end go, also inside quotes; blank lines make no record.
        {"  a , \" b \" \n\n   \n c,d", 2, '"', ',', {{"a", "b"}, {"c", "d"}}},
        // A line ending in a delimiter has an empty last value; extra values are dropped,
        // missing ones are empty.
        {"a,\nb,c,d\ne\n", 2, '"', ',', {{"a", ""}, {"b", "c"}, {"e", ""}}},
        // Without quoting a quote is an ordinary character.
        {"\"a,b\"\n", 2, 0, ',', {{"\"a", "b\""}}},
        // A tab-delimited line that begins with a tab loses that empty value.
        {"\tx\ty\n", 2, '"', '\t', {{"x", "y"}}},
        // No delimiter at all: each line is one value.
        {"a,b\nc\n", 1, '"', 0, {{"a,b"}, {"c"}}},
        {"'it''s',x\n", 2, '\'', ',', {{"it's", "x"}}},
        // CR LF, lone CR and LF all end a line in a file.
        {"a,b\r\nc,d\re,f\ng,h", 2, '"', ',', {{"a", "b"}, {"c", "d"}, {"e", "f"}, {"g", "h"}}},
        {"", 1, '"', ',', {}},
    };
    for (const Case& c : cases) {
        CTextRecordReader reader = Delimited(c.nValues, c.chQuote, c.chDelimiter);
        EXPECT_EQ(c.expected, ReadAll(reader, c.pszText)) << c.pszText;
    }
}

// The lines where unclosed quotes began, a stop marked with "!".
std::vector<std::string> UnclosedQuotes(const CTextRecordReader& reader)
{
    std::vector<std::string> lines;
    for (const CTextRecordReader::CUnclosedQuote& quote : reader.GetUnclosedQuotes())
        lines.push_back(std::to_string(quote.nLine) + (quote.bReadingStopped ? "!" : ""));
    return lines;
}

std::string Repeated(const std::string& strLine, int nTimes)
{
    std::string strText;
    for (int i = 0; i < nTimes; ++i)
        strText += strLine;
    return strText;
}

TEST(TextRecordReader, AQuotedValueNotClosedIsNotedAndTheRowsAfterItAreRead)
{
    struct Case {
        const char* pszName;
        std::string text;
        TCHAR chQuote;
        BOOL bHeader;
        Records expected;
        std::vector<std::string> unclosed;
    };
    const int nMost = CTextRecordReader::MAX_QUOTED_LINE_ENDS;
    const Case cases[] = {
        {"unclosed in the last row", "a,b\nc,\"d\n", '"', FALSE, {{"a", "b"}}, {"2"}},
        {"unclosed at the very end", "a,b\nc,\"d", '"', FALSE, {{"a", "b"}}, {"2"}},
        {"unclosed in the middle", "a,b\n\"c,d\ne,f\ng,h\n", '"', FALSE, {{"a", "b"}, {"e", "f"}, {"g", "h"}}, {"2"}},
        // Every value quoted: the quote that is missing would be found at the start of the
        // next row, with the rest of that row after it.
        {"unclosed among quoted values",
         "\"a\",\"b\"\n\"c\",\"d\n\"e\",\"f\"\n\"\",\"h\"\n",
         '"',
         FALSE,
         {{"a", "b"}, {"e", "f"}, {"", "h"}},
         {"2"}},
        {"two unclosed", "\"a,b\nc,d\nx,\"e\n\"f\",g\n", '"', FALSE, {{"c", "d"}, {"f", "g"}}, {"1", "3"}},
        // The row of an unclosed quote on the second line of a record goes whole.
        {"unclosed after a value over two lines", "\"a\nb\",\"c\nd,e\n", '"', FALSE, {{"d", "e"}}, {"2"}},
        {"the header line", "\"Name,Sex\nRex,M\n", '"', TRUE, {{"Rex", "M"}}, {"1"}},
        {"apostrophes as quotes", "'Tis,x\nBob,y\n", '\'', FALSE, {{"Bob", "y"}}, {"1"}},
        // Quotes inside unquoted values are data, not quoting.
        {"quote inside an unquoted value",
         "ab\"c,5'2\"\nd\",\"e\"\n",
         '"',
         FALSE,
         {{"ab\"c", "5'2\""}, {"d\"", "e"}},
         {}},
        {"quote after a closed value", "\"1\" \",x\n", '"', FALSE, {{"1 \"", "x"}}, {}},
        // A value over lines may be followed by blanks before its delimiter.
        {"closed over lines, then blanks", "\"a\nb\"  ,c\n\"d\ne\"\t\n", '"', FALSE, {{"a\nb", "c"}, {"d\ne", ""}}, {}},
        // Line ends of any kind count as lines, inside quotes and out.
        {"CR LF, LF and CR mixed",
         "a,b\r\n\"c,d\ne,f\r\ng,h\ri,j\n",
         '"',
         FALSE,
         {{"a", "b"}, {"e", "f"}, {"g", "h"}, {"i", "j"}},
         {"2"}},
        {"mixed line ends inside a closed value",
         "\"one\r\ntwo\nthree\rfour\",x\ny,\"z\r\nw,v",
         '"',
         FALSE,
         {{"one\r\ntwo\nthree\rfour", "x"}, {"w", "v"}},
         {"5"}},
        // A quote closed only far below took more lines than any text holds.
        {"closed too far below",
         "\"x,1\n" + Repeated("y,2\n", nMost) + "z\",3\n",
         '"',
         FALSE,
         [&] {
             Records rows(size_t(nMost), {"y", "2"});
             rows.push_back({"z\"", "3"});
             return rows;
         }(),
         {"1"}},
        {"closed at the bound",
         "\"x" + Repeated("\n", nMost) + "\",1\n2,3\n",
         '"',
         FALSE,
         {{"x", "1"}, {"2", "3"}},
         {}},
        // So many unclosed quotes: the text has another quote character; reading stops.
        {"too many",
         Repeated("\"x\n", CTextRecordReader::MAX_UNCLOSED_QUOTES + 1) + "ok,1\n",
         '"',
         FALSE,
         {},
         [] {
             std::vector<std::string> lines;
             for (int n = 1; n <= CTextRecordReader::MAX_UNCLOSED_QUOTES; ++n)
                 lines.push_back(std::to_string(n));
             lines.push_back(std::to_string(CTextRecordReader::MAX_UNCLOSED_QUOTES + 1) + "!");
             return lines;
         }()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pszName);
        CTextRecordReader reader = Delimited(2, c.chQuote, ',', c.bHeader);
        EXPECT_EQ(c.expected, ReadAll(reader, c.text.c_str()));
        EXPECT_EQ(c.unclosed, UnclosedQuotes(reader));
    }
}

TEST(TextRecordReader, OpeningTheTextAgainForgetsItsUnclosedQuotes)
{
    CTextRecordReader reader = Delimited(2);
    ReadAll(reader, "\"a,b\n");
    EXPECT_EQ((std::vector<std::string>{"1"}), UnclosedQuotes(reader));
    EXPECT_EQ((Records{{"a", "b"}}), ReadAll(reader, "a,b\n"));
    EXPECT_TRUE(reader.GetUnclosedQuotes().empty());
}

TEST(TextRecordReader, ClipboardTextKeepsLoneCarriageReturnsInsideValues)
{
    CTextRecordReader reader = Delimited(2);
    EXPECT_EQ((Records{{"a\rb", "c"}}), ReadAll(reader, "a\rb,c\r", FALSE));
    // There a lone carriage return ends no line, inside quotes or out: an unclosed quote
    // takes the rest of its line, and the next line is that after the line feed.
    EXPECT_EQ((Records{{"d", "e"}}), ReadAll(reader, "\"a\rb,c\r\nd,e\r\n", FALSE));
    EXPECT_EQ((std::vector<std::string>{"1"}), UnclosedQuotes(reader));
    EXPECT_EQ((Records{{"a\rb", "c"}}), ReadAll(reader, "\"a\rb\",c\r\nd,\"e", FALSE));
    EXPECT_EQ((std::vector<std::string>{"2"}), UnclosedQuotes(reader));
}

TEST(TextRecordReader, HeaderLineIsSkipped)
{
    CTextRecordReader delimited = Delimited(1, '"', ',', TRUE);
    EXPECT_EQ((Records{{"b"}}), ReadAll(delimited, "\n\nheader\nb\n"));
    CTextRecordReader fixed;
    fixed.m_bDelimited = FALSE;
    fixed.m_bIgnoreHeader = TRUE;
    fixed.m_columns = {{1, 3}};
    // The fixed-width header is the first line even when it is blank.
    EXPECT_EQ((Records{{"abc"}}), ReadAll(fixed, "\nabcdef\n"));
}

TEST(TextRecordReader, FixedWidthColumnsAreCutAtTheLineEnd)
{
    CTextRecordReader reader;
    reader.m_bDelimited = FALSE;
    reader.m_bIgnoreHeader = FALSE;
    // Column 7 width 5, column 9, then columns a stored layout should never hold.
    reader.m_columns = {{7, 5}, {9, 1}, {1, 2}, {0, 4}, {-5, 10}, {3, 0}, {2147483647, 2147483647}};
    EXPECT_EQ((Records{{"GH", "", "AB", "", "", "", ""}}), ReadAll(reader, "ABCDEFGH\n\n"));

    // A line longer than any column stays one line.
    reader.m_columns = {{1, 2}, {5000, 3}};
    const std::string strLong = "xy" + std::string(4997, '.') + "end\nnext";
    EXPECT_EQ((Records{{"xy", "end"}, {"ne", ""}}), ReadAll(reader, strLong.c_str()));
}

// ---- the shared test files

std::string SharedCsv(const std::string& strRelative)
{
    return std::string(TestSharedDir()) + "/testdata/csv/" + strRelative;
}

std::string ReadBytes(const std::string& strPath)
{
    std::ifstream file(strPath, std::ios::binary);
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

// The csv-spectrum expectations: a JSON array of objects of strings, in file order.
class CJsonRows {
public:
    explicit CJsonRows(std::string text) : m_text(std::move(text)) {}
    // A file of one row may hold the object without the array.
    bool Parse(std::vector<std::vector<std::pair<std::string, std::string>>>& rows)
    {
        Skip();
        const bool bArray = Eat('[');
        Skip();
        while (m_nAt < m_text.size() && m_text[m_nAt] == '{') {
            ++m_nAt;
            std::vector<std::pair<std::string, std::string>> row;
            Skip();
            while (m_nAt < m_text.size() && m_text[m_nAt] == '"') {
                std::string key, value;
                if (!String(key) || (Skip(), !Eat(':')) || (Skip(), !String(value)))
                    return false;
                row.emplace_back(key, value);
                Skip();
                if (Eat(','))
                    Skip();
            }
            if (!Eat('}'))
                return false;
            rows.push_back(row);
            Skip();
            if (Eat(','))
                Skip();
        }
        return !bArray || Eat(']');
    }

private:
    void Skip()
    {
        while (m_nAt < m_text.size() && isspace(static_cast<unsigned char>(m_text[m_nAt])))
            ++m_nAt;
    }
    bool Eat(char ch)
    {
        if (m_nAt < m_text.size() && m_text[m_nAt] == ch) {
            ++m_nAt;
            return true;
        }
        return false;
    }
    bool String(std::string& out)
    {
        if (!Eat('"'))
            return false;
        while (m_nAt < m_text.size() && m_text[m_nAt] != '"') {
            char ch = m_text[m_nAt++];
            if (ch == '\\' && m_nAt < m_text.size()) {
                const char escaped = m_text[m_nAt++];
                ch = escaped == 'n' ? '\n' : escaped == 't' ? '\t' : escaped == 'r' ? '\r' : escaped;
            }
            out += ch;
        }
        return Eat('"');
    }
    std::string m_text;
    size_t m_nAt = 0;
};

TEST(TextRecordReader, EveryCsvSpectrumFileGivesItsExpectedValues)
{
    const std::filesystem::path folder = SharedCsv("csv-spectrum/csvs");
    int nFiles = 0;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        const std::string strStem = entry.path().stem().string();
        std::vector<std::vector<std::pair<std::string, std::string>>> expected;
        ASSERT_TRUE(CJsonRows(ReadBytes(SharedCsv("csv-spectrum/json/" + strStem + ".json"))).Parse(expected))
            << strStem;
        ASSERT_FALSE(expected.empty()) << strStem;
        const std::string bytes = ReadBytes(entry.path().string());
        CImportTextDecoder decoder;
        const CString strText =
            decoder.Decode(bytes, CImportTextDecoder::Detect(bytes, CImportTextDecoder::CHARSET_UNKNOWN));
        CTextRecordReader reader = Delimited(int(expected[0].size()), '"', ',', TRUE);
        const Records records = ReadAll(reader, strText);
        EXPECT_TRUE(reader.GetUnclosedQuotes().empty()) << strStem;
        ASSERT_EQ(expected.size(), records.size()) << strStem;
        for (size_t nRow = 0; nRow < expected.size(); ++nRow)
            for (size_t nValue = 0; nValue < expected[nRow].size(); ++nValue) {
                // The expectations are UTF-8; the program holds Windows-1252, where a
                // character it cannot hold is "?".
                std::string strWanted = CStringToUtf8(CStringFromUtf8(expected[nRow][nValue].second));
                // csv-spectrum's own JSON gives another phone number than its CSV holds.
                if (strStem == "location_coordinates" && nValue == 0)
                    strWanted = "2095257564";
                EXPECT_EQ(strWanted, CStringToUtf8(records[nRow][nValue].c_str()))
                    << strStem << " row " << nRow << " " << expected[nRow][nValue].first;
            }
        ++nFiles;
    }
    EXPECT_EQ(12, nFiles);
}

TEST(TextRecordReader, CsvlintFilesReadWithTheirLineEnds)
{
    struct Case {
        const char* pszFile;
        size_t nRecords;
        std::vector<std::string> firstRecord;
    };
    const Case cases[] = {
        {"cr-line-endings.csv", 3, {"Foo", "Bar", "Baz"}},
        {"crlf-line-endings.csv", 3, {"Foo", "Bsr", "Baz"}},
        {"lf-line-endings.csv", 3, {"Foo", "Bsr", "Baz"}},
        {"windows-line-endings.csv", 2, {"a", "b", "c"}},
        {"inconsistent-line-endings.csv", 3, {"Foo", "Bsr", "Baz"}},
        {"valid.csv", 3, {"Foo", "Bar", "Baz"}},
    };
    for (const Case& c : cases) {
        const std::string bytes = ReadBytes(SharedCsv(std::string("csvlint/") + c.pszFile));
        CImportTextDecoder decoder;
        CTextRecordReader reader = Delimited(3);
        const Records records = ReadAll(
            reader, decoder.Decode(bytes, CImportTextDecoder::Detect(bytes, CImportTextDecoder::CHARSET_UNKNOWN)));
        ASSERT_EQ(c.nRecords, records.size()) << c.pszFile;
        EXPECT_EQ(c.firstRecord, records[0]) << c.pszFile;
        EXPECT_TRUE(reader.GetUnclosedQuotes().empty()) << c.pszFile;
    }
}

std::string DecodedShared(const std::string& strRelative)
{
    const std::string bytes = ReadBytes(SharedCsv(strRelative));
    CImportTextDecoder decoder;
    return decoder.Decode(bytes, CImportTextDecoder::Detect(bytes, CImportTextDecoder::CHARSET_UNKNOWN)).GetString();
}

TEST(TextRecordReader, AStrayQuoteAfterAClosedValueIsData)
{
    // csvlint's invalid_many_rows.csv: its fourth row ends in a blank and a lone quote.
    CTextRecordReader reader = Delimited(3);
    const Records records = ReadAll(reader, DecodedShared("csvlint/invalid_many_rows.csv").c_str());
    ASSERT_EQ(11u, records.size());
    EXPECT_EQ((std::vector<std::string>{"1", "2", "3 \""}), records[3]);
    EXPECT_EQ((std::vector<std::string>{"3", "2", "1"}), records[10]);
    EXPECT_TRUE(reader.GetUnclosedQuotes().empty());
}

TEST(TextRecordReader, CsvlintsUnclosedQuoteIsNotedOnItsRow)
{
    // The scenarios of csvlint's validation errors whose error is an unclosed quote: the
    // CSV between the two lines of three double quotes, and the row it names.
    std::istringstream feature(ReadBytes(SharedCsv("csvlint/validation_errors.feature")));
    std::string strLine, strCsv;
    bool bInCsv = false;
    bool bUnclosed = false;
    int nScenarios = 0;
    while (std::getline(feature, strLine)) {
        if (strLine.find("\"\"\"") != std::string::npos) {
            bInCsv = !bInCsv;
            if (bInCsv)
                strCsv.clear();
            continue;
        }
        if (bInCsv) {
            strCsv += strLine + "\n";
            continue;
        }
        if (strLine.find("error should have the type \"unclosed_quote\"") != std::string::npos)
            bUnclosed = true;
        const std::string strRow = "error should have the row \"";
        const size_t nRow = strLine.find(strRow);
        if (!bUnclosed || nRow == std::string::npos)
            continue;
        CTextRecordReader reader = Delimited(3, '"', ',', TRUE);
        EXPECT_EQ(Records{}, ReadAll(reader, strCsv.c_str()));
        ASSERT_EQ(1u, reader.GetUnclosedQuotes().size());
        EXPECT_EQ(std::stoi(strLine.substr(nRow + strRow.size())), reader.GetUnclosedQuotes()[0].nLine);
        bUnclosed = false;
        ++nScenarios;
    }
    EXPECT_EQ(1, nScenarios);
}

TEST(TextRecordReader, SharedFilesWithAClosingQuoteTakenOutKeepTheirLaterRows)
{
    struct Case {
        const char* pszFile;
        const char* pszClosed; // the last such text of the file loses its last character, a quote
        Records expected;
        int nLine;
    };
    const Case cases[] = {
        {"csv-spectrum/csvs/escaped_quotes.csv", "\"ha \"\"ha\"\" ha\"", {{"3", "4"}}, 2},
        // The value's second line comes back as a row of its own: nothing tells it from one.
        {"csv-spectrum/csvs/newlines.csv", "a time\"", {{"1", "2", "3"}, {"a time", "5", "6"}, {"7", "8", "9"}}, 3},
        {"csv-spectrum/csvs/newlines_crlf.csv",
         "a time\"",
         {{"1", "2", "3"}, {"a time", "5", "6"}, {"7", "8", "9"}},
         3},
        {"csvlint/valid_many_rows.csv",
         "\"1\"",
         {{"1", "2", "3"}, {"3", "2", "1"}, {"1", "2", "3"}, {"3", "2", "1"}, {"1", "2", "3"}},
         7},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pszFile);
        std::string strText = DecodedShared(c.pszFile);
        const size_t nAt = strText.rfind(c.pszClosed);
        ASSERT_NE(std::string::npos, nAt);
        strText.erase(nAt + strlen(c.pszClosed) - 1, 1);
        CTextRecordReader reader = Delimited(int(c.expected[0].size()), '"', ',', TRUE);
        EXPECT_EQ(c.expected, ReadAll(reader, strText.c_str()));
        ASSERT_EQ(1u, reader.GetUnclosedQuotes().size());
        EXPECT_EQ(c.nLine, reader.GetUnclosedQuotes()[0].nLine);
    }
}

} // namespace
