// Files read a piece at a time give what the whole file gives, wherever the pieces are
// cut: the same records with their lines, the same unclosed quotes, the same character
// set and the same bad bytes counted (a UTF-8 character, a UTF-16 surrogate pair, a CR
// LF, a quoted value over lines, a bad byte, a byte-order mark cut between pieces), and
// GEDCOM files alike, read twice as the import reads them.
#include "interchange/gedcom_reader.h"
#include "interchange/import_source_file.h"
#include "interchange/import_text_decoder.h"
#include "interchange/text_record_reader.h"
#include "tests/support/source_folders.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <unistd.h>

namespace {

// The piece sizes each file is read in: every cut of a short text, and larger pieces.
const size_t kPieceSizes[] = {1, 2, 3, 4, 5, 7, 13, 4096};

// The process id in the folder name keeps two test programs that run at once from overwriting each
// other's files. Within one process the same name gives the same path, so a file written by one
// case is replaced by the next. An existing folder is no error to create_directories, so this may
// be called again and again.
std::string PiecesScratch(const std::string& strName)
{
    const std::string strFolder = ::testing::TempDir() + "stirpex-pieces-" + std::to_string(::getpid());
    std::filesystem::create_directories(strFolder);
    return strFolder + "/" + strName;
}

std::string WritePieces(const std::string& strName, const std::string& bytes)
{
    const std::string strPath = PiecesScratch(strName);
    // The stream is a temporary, destroyed at the end of this statement, so the bytes are flushed
    // and the file closed before the path goes back to a caller that opens it. Binary mode keeps
    // each CR and LF as given, and trunc drops the rest of a longer file from an earlier case.
    std::ofstream(strPath, std::ios::binary | std::ios::trunc) << bytes;
    return strPath;
}

std::string ReadPiecesFile(const std::string& strPath)
{
    // Binary mode matters here too: the whole reading starts from these bytes while the readers
    // open the file themselves, so a translated line end would make the two differ.
    std::ifstream file(strPath, std::ios::binary);
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

// A text in UTF-16 (with the byte-order mark when asked).
std::string Utf16(const std::u16string& text, bool bBig, bool bMark)
{
    std::string bytes;
    // Splits one 16-bit unit into two bytes in the chosen order: 0x00EB becomes EB 00
    // little-endian and 00 EB big-endian. The mark goes through the same path, so 0xFEFF comes out
    // as FF FE or FE FF. Surrogates are not joined or checked, which lets a case hold a lone half.
    const auto add = [&](char16_t unit) {
        const char high = char(unit >> 8);
        const char low = char(unit & 0xFF);
        bytes += bBig ? high : low;
        bytes += bBig ? low : high;
    };
    if (bMark)
        add(0xFEFF);
    for (char16_t unit : text)
        add(unit);
    return bytes;
}

// The layout settings a case can vary. The defaults describe a comma-delimited file of two values
// with no header, so a case that passes {} gets those; the comma itself is set in PiecesReader.
struct CPiecesLayout {
    BOOL bDelimited = TRUE;
    TCHAR chQuote = '"';
    BOOL bHeader = FALSE;
    int nValues = 2;
    std::vector<CTextRecordReader::CColumn> columns;
};

// Everything a text import takes from a file.
struct CReadOut {
    std::vector<std::vector<std::string>> records;
    std::vector<int> recordLines;
    // The line of each unclosed quote, with whether the reading stopped there. A pair, so that the
    // whole list can be compared with ==.
    std::vector<std::pair<int, BOOL>> unclosed;
    int nCharset = 0;
    int nReplaced = 0;
    int nInvalid = 0;
    std::vector<std::string> notes;
};

// Drains an opened reader and is shared by both ways of reading, so a difference between two
// results comes from how the text was supplied and not from how it was collected.
void ReadOutRecords(CTextRecordReader& reader, CReadOut& out)
{
    CStringArray values;
    while (reader.ReadRecord(values)) {
        std::vector<std::string> record;
        for (INT_PTR i = 0; i < values.GetSize(); ++i)
            record.emplace_back(values[i].GetString());
        out.records.push_back(record);
        // Asked inside the loop because it speaks of the record just read; after the next
        // ReadRecord the answer would belong to another record.
        out.recordLines.push_back(reader.GetRecordLine());
    }
    // Taken after the last record, when the reader has met every quote it is going to meet.
    for (const CTextRecordReader::CUnclosedQuote& quote : reader.GetUnclosedQuotes())
        out.unclosed.emplace_back(quote.nLine, quote.bReadingStopped);
}

// Returns a reader that is set up but not opened. The caller opens it, either with the whole
// decoded text or with a function that supplies text bit by bit; a new layout setting must be
// copied here to reach both.
CTextRecordReader PiecesReader(const CPiecesLayout& layout)
{
    CTextRecordReader reader;
    reader.m_bDelimited = layout.bDelimited;
    reader.m_chDelimiter = ',';
    reader.m_chQuote = layout.chQuote;
    reader.m_bIgnoreHeader = layout.bHeader;
    reader.m_nValueCount = layout.nValues;
    reader.m_columns = layout.columns;
    return reader;
}

// The file's bytes decoded whole, then cut into records.
CReadOut ReadWhole(const std::string& bytes, const CPiecesLayout& layout)
{
    CReadOut out;
    CImportTextDecoder decoder;
    const CImportTextDecoder::ECharset nCharset =
        CImportTextDecoder::Detect(bytes, CImportTextDecoder::CHARSET_UNKNOWN);
    CTextRecordReader reader = PiecesReader(layout);
    reader.Open(decoder.Decode(bytes, nCharset));
    ReadOutRecords(reader, out);
    out.nCharset = nCharset;
    // The counts belong to the decoder and are complete here, since Decode was given all the bytes
    // in one call.
    out.nReplaced = decoder.GetReplacedCount();
    out.nInvalid = decoder.GetInvalidCount();
    CStringArray notes;
    decoder.AddReplacementNotes(nCharset, notes);
    for (INT_PTR i = 0; i < notes.GetSize(); ++i)
        out.notes.emplace_back(notes[i].GetString());
    return out;
}

// The file read and decoded a piece at a time as the records are cut.
CReadOut ReadInPieces(const std::string& strPath, const CPiecesLayout& layout, size_t nPieceBytes)
{
    CReadOut out;
    CImportTextFile file;
    file.SetPieceBytes(nPieceBytes);
    CString strError;
    // EXPECT and not ASSERT, because GoogleTest's ASSERT macros return without a value and so
    // cannot be used in a function that returns a result.
    EXPECT_TRUE(file.Open(strPath.c_str(), strError)) << strError.GetString();
    CTextRecordReader reader = PiecesReader(layout);
    // The reader calls back for more text while it cuts records, so decoding and cutting take
    // turns. The lambda holds the file by reference: the file must outlive the reader, which its
    // earlier declaration ensures.
    reader.Open([&file](CString& strText) { return file.ReadText(strText); });
    ReadOutRecords(reader, out);
    // Progress is worked out from the characters the reader has used, not from the bytes fetched,
    // and must come to exactly 100 once the last record is out, whatever the piece size.
    EXPECT_EQ(100, file.GetPercentRead(ULONGLONG(reader.GetCharactersRead())));
    // The lambda passes on nothing but ReadText's result, so the error text is looked at
    // separately; otherwise a reading broken off halfway would show up merely as missing records.
    EXPECT_TRUE(file.GetReadError().IsEmpty());
    // The character set, counts and notes are collected after the records, since the decoder goes
    // on counting while pieces are still being read.
    out.nCharset = file.GetCharset();
    out.nReplaced = file.GetDecoder().GetReplacedCount();
    out.nInvalid = file.GetDecoder().GetInvalidCount();
    CStringArray notes;
    file.AddReplacementNotes(notes);
    for (INT_PTR i = 0; i < notes.GetSize(); ++i)
        out.notes.emplace_back(notes[i].GetString());
    return out;
}

// Compares every member of CReadOut; a member added there needs a line here or it goes unchecked.
// EXPECT lets one failing cut report all its differences, and strWhat names the case and piece
// size.
void ExpectSameReadOut(const CReadOut& whole, const CReadOut& pieces, const std::string& strWhat)
{
    EXPECT_EQ(whole.records, pieces.records) << strWhat;
    EXPECT_EQ(whole.recordLines, pieces.recordLines) << strWhat;
    EXPECT_EQ(whole.unclosed, pieces.unclosed) << strWhat;
    EXPECT_EQ(whole.nCharset, pieces.nCharset) << strWhat;
    EXPECT_EQ(whole.nReplaced, pieces.nReplaced) << strWhat;
    EXPECT_EQ(whole.nInvalid, pieces.nInvalid) << strWhat;
    EXPECT_EQ(whole.notes, pieces.notes) << strWhat;
}

// Each text is first read whole and held against counts written by hand, then read in each of the
// piece sizes and held against the whole reading. Without the counts, two readings wrong in the
// same way would pass.
TEST(PiecewiseReading, EveryCutOfATextFileGivesTheWholeFilesRecords)
{
    struct Case {
        const char* pszName;
        std::string bytes;
        CPiecesLayout layout;
        // What the whole file gives, so that the case shows what it is about.
        int nRecords;
        // Bad bytes are counted one by one, not per broken character. In the case of bad bytes
        // among UTF-8 that is FF, a lone C3, E2 82, ED A0 80 and C0 AF: 1 + 1 + 2 + 3 + 2 = 9.
        int nInvalid;
    };
    CPiecesLayout fixed;
    fixed.bDelimited = FALSE;
    fixed.columns = {{1, 3}, {4, 20}};
    CPiecesLayout header;
    header.bHeader = TRUE;
    // Blank lines give no record and an ignored header is not counted, so the first text has four
    // lines but three records. In the UTF-16 case the closing "Z" is an odd byte with no partner:
    // it counts as invalid beside the lone half, and still makes a fourth record. The NUL case
    // passes its length of 11, since a string built from the bare literal would end at the NUL.
    const Case cases[] = {
        {"UTF-8 characters of two, three and four bytes",
         "Name,Breed\nZo\xC3\xAB,\xE2\x82\xAC uro\n\xF0\x9F\x90\x95 Rex,Coll\xC3\xA9\n\xC3\xA9\xC3\xA9,x\n", header, 3,
         0},
        {"a quoted value over lines", "a,\"one\r\ntwo\nthree\",c\r\nd,\"\"\"e\"\"\"\r\nf,g", {}, 3, 0},
        {"CR LF, lone CR and blank lines", "a,b\r\nc,d\re,f\r\n\r\n\r\ng,h\r", {}, 4, 0},
        {"bad bytes among UTF-8",
         "\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9,\xC3\xA9\nZo\xC3\xAB,\xFF\r\nJos\xC3\xA9,\xC3\r\n\xE2\x82,x\n"
         "\xED\xA0\x80,\xC0\xAF\n\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9,x\n",
         {},
         6,
         9},
        {"a file that ends inside a character", "\xC3\xA9,\xC3\xA9\nc,d\xE2\x82", {}, 2, 2},
        {"a UTF-8 byte-order mark", "\xEF\xBB\xBFName,Sex\nRex,M\n", {}, 2, 0},
        {"Windows-1252", "Jos\xE9,M\xFCller\r\n\x80 5,\x81\r\n", {}, 2, 0},
        {"UTF-16 with its mark, a pair and a lone half",
         Utf16(u"A,\u00EB\r\n\U0001F415,x\r\n", false, true) + Utf16(u"\xD800,y\r\n", false, false) + "Z",
         {},
         4,
         2},
        {"UTF-16 big-endian without a mark",
         Utf16(u"Zo\u00EB,\u00C5ngstr\u00F6m\n\"a\nb\",c\n", true, false),
         {},
         2,
         0},
        {"unclosed quotes", "a,b\n\"c,d\ne,f\n\"g\",h\n\"i\nj\" k,l\nm,n\n", {}, 5, 0},
        {"fixed width", "ABCdefgh\r\n\r\nIJ\nKLMnop\rQRS", fixed, 4, 0},
        {"a NUL byte", std::string("ab,c\0d\ne,f\n", 11), {}, 2, 0},
    };
    for (const Case& c : cases) {
        const std::string strPath = WritePieces("cut.csv", c.bytes);
        const CReadOut whole = ReadWhole(c.bytes, c.layout);
        EXPECT_EQ(size_t(c.nRecords), whole.records.size()) << c.pszName;
        EXPECT_EQ(c.nInvalid, whole.nInvalid) << c.pszName;
        for (const size_t nPieceBytes : kPieceSizes)
            ExpectSameReadOut(whole, ReadInPieces(strPath, c.layout, nPieceBytes),
                              std::string(c.pszName) + ", pieces of " + std::to_string(nPieceBytes));
    }
}

TEST(PiecewiseReading, TheCharacterSetIsDecidedByTheWholeFile)
{
    // Past the head the file is read through once: one Windows-1252 letter at its end
    // makes it Windows-1252, one UTF-8 letter UTF-8.
    std::string strAscii;
    // Pure ASCII fits several character sets, so the head alone cannot settle the question; the
    // letters added later lie at least 5000 bytes beyond it. The current size serves as a number
    // that differs from line to line: "Animal 0,M" and its CR LF take 12 bytes, so the next line
    // is "Animal 12,M".
    while (strAscii.size() < CImportTextFile::HEAD_BYTES + 5000)
        strAscii += "Animal " + std::to_string(strAscii.size()) + ",M\r\n";
    struct Case {
        const char* pszName;
        std::string bytes;
        CImportTextDecoder::ECharset nCharset;
    };
    // Good UTF-8 letters are weighed against stray bytes. Two good and one stray stay UTF-8; one
    // good and two stray (FC and E9) give the mixed set; a stray with no good letter gives
    // Windows-1252.
    const Case cases[] = {
        {"a Windows-1252 letter at the end", strAscii + "Jos\xE9,F\r\n", CImportTextDecoder::CHARSET_CP1252},
        {"a UTF-8 letter at the end", strAscii + "Jos\xC3\xA9,F\r\n", CImportTextDecoder::CHARSET_UTF8},
        {"two letters, one astray", strAscii + "Jos\xC3\xA9,\xE9\xC3\xA9\r\n", CImportTextDecoder::CHARSET_UTF8},
        {"one letter in UTF-8, two astray", strAscii + "Jos\xC3\xA9,M\xFCll\xE9r\r\n",
         CImportTextDecoder::CHARSET_UTF8_CP1252},
    };
    for (const Case& c : cases) {
        const std::string strPath = WritePieces("long.csv", c.bytes);
        const CReadOut whole = ReadWhole(c.bytes, {});
        EXPECT_EQ(c.nCharset, whole.nCharset) << c.pszName;
        // The sizes are spelled as size_t because a braced list in a range-for needs a single
        // element type.
        for (const size_t nPieceBytes : {size_t(7), size_t(4096), CImportTextFile::PIECE_BYTES})
            ExpectSameReadOut(whole, ReadInPieces(strPath, {}, nPieceBytes),
                              std::string(c.pszName) + ", pieces of " + std::to_string(nPieceBytes));
    }
}

TEST(PiecewiseReading, TheSharedCsvFilesReadAlikeInPieces)
{
    const std::filesystem::path root = std::string(TestSharedDir()) + "/testdata/csv";
    int nFiles = 0;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(root)) {
        // The comparison is case-sensitive, so a file ending in ".CSV" is passed over and does not
        // count towards the minimum below.
        if (entry.path().extension() != ".csv")
            continue;
        const std::string bytes = ReadPiecesFile(entry.path().string());
        for (const BOOL bHeader : {FALSE, TRUE}) {
            CPiecesLayout layout;
            layout.bHeader = bHeader;
            layout.nValues = 4;
            const CReadOut whole = ReadWhole(bytes, layout);
            for (const size_t nPieceBytes : {size_t(1), size_t(3), size_t(64)})
                ExpectSameReadOut(whole, ReadInPieces(entry.path().string(), layout, nPieceBytes),
                                  entry.path().filename().string() + ", pieces of " + std::to_string(nPieceBytes));
        }
        ++nFiles;
    }
    // Guards against passing without having compared anything: a folder with no matching files
    // would run the loop to its end with no failure. The same goes for the GEDCOM minimum further
    // down.
    EXPECT_GE(nFiles, 24);
}

TEST(PiecewiseReading, AFileThatCannotBeOpenedIsRefusedWithItsMessage)
{
    CImportTextFile file;
    CString strError;
    const std::string strPath = PiecesScratch("no such file.csv");
    EXPECT_FALSE(file.Open(strPath.c_str(), strError));
    EXPECT_EQ("Failed to open file " + strPath + " for read access.", std::string(strError.GetString()));
    CString strText;
    // After a refused Open, asking for text must report that there is none, so a caller's reading
    // loop ends at once.
    EXPECT_FALSE(file.ReadText(strText));
}

// ---- GEDCOM

struct CGedcomReadOut {
    // Number, level, tag and value joined into one string, so that a mismatch prints as a readable
    // line and one comparison covers all four.
    std::vector<std::string> lines;
    int nCharset = 0;
    int nReplaced = 0;
    int nMalformed = 0;
};

// Reads from wherever the reader stands and leaves it at the end, so a second call on the same
// reader needs Rewind first.
CGedcomReadOut ReadGedcomOut(CGedcomReader& reader)
{
    CGedcomReadOut out;
    CGedcomReader::CLine line;
    while (reader.ReadLine(line))
        out.lines.push_back(std::to_string(line.nLineNumber) + " " + std::to_string(line.nLevel) + " " +
                            line.strTag.GetString() + " " + line.strValue.GetString());
    // Brings the reader to the end of the file before the totals are asked for, so that they cover
    // the same bytes however the file was supplied.
    reader.ReadToEnd();
    out.nCharset = reader.GetCharset();
    out.nReplaced = reader.GetReplacedCount();
    out.nMalformed = reader.GetMalformedCount();
    return out;
}

void ExpectSameGedcom(const CGedcomReadOut& whole, const CGedcomReadOut& pieces, const std::string& strWhat)
{
    EXPECT_EQ(whole.lines, pieces.lines) << strWhat;
    EXPECT_EQ(whole.nCharset, pieces.nCharset) << strWhat;
    EXPECT_EQ(whole.nReplaced, pieces.nReplaced) << strWhat;
    EXPECT_EQ(whole.nMalformed, pieces.nMalformed) << strWhat;
}

TEST(PiecewiseReading, EveryGedcomFileReadsAlikeInPiecesAndAgainAfterRewinding)
{
    const std::filesystem::path folder = std::string(TestSharedDir()) + "/testdata/gedcom";
    int nFiles = 0;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        const std::string strExtension = entry.path().extension().string();
        if (strExtension != ".ged" && strExtension != ".GED")
            continue;
        const std::string strName = entry.path().filename().string();
        const std::string bytes = ReadPiecesFile(entry.path().string());
        CGedcomReader whole;
        whole.Open(bytes);
        const CGedcomReadOut expected = ReadGedcomOut(whole);
        // Two empty readings would agree with each other, so the expected one must hold something.
        EXPECT_FALSE(expected.lines.empty()) << strName;
        std::vector<size_t> pieceSizes = {7, 4096};
        // One-byte pieces cost a step per byte and are kept to small files: one of 19999 bytes is
        // read in three sizes, one of 20000 in two.
        if (bytes.size() < 20000)
            pieceSizes.push_back(1);
        for (const size_t nPieceBytes : pieceSizes) {
            CGedcomReader reader;
            CString strError;
            ASSERT_TRUE(reader.Open(entry.path().string().c_str(), strError, nPieceBytes)) << strError.GetString();
            const std::string strWhat = strName + ", pieces of " + std::to_string(nPieceBytes);
            ExpectSameGedcom(expected, ReadGedcomOut(reader), strWhat);
            EXPECT_EQ(100, reader.GetPercentRead()) << strWhat;
            // Rewinding must reset the counts along with the position: a file with 3 malformed
            // lines has to report 3 again on the second reading, not 6.
            reader.Rewind();
            EXPECT_EQ(0, reader.GetPercentRead()) << strWhat;
            ExpectSameGedcom(expected, ReadGedcomOut(reader), strWhat + ", read again");
        }
        ++nFiles;
    }
    EXPECT_GE(nFiles, 29);
}

TEST(PiecewiseReading, AGedcomFileSaysHowFarItHasBeenRead)
{
    const std::string strPath = std::string(TestSharedDir()) + "/testdata/gedcom/willis.ged";
    CGedcomReader reader;
    CString strError;
    ASSERT_TRUE(reader.Open(strPath.c_str(), strError, 4096));
    std::vector<int> percents;
    CGedcomReader::CLine line;
    for (int n = 0; reader.ReadLine(line); ++n)
        if (n % 500 == 0)
            percents.push_back(reader.GetPercentRead());
    // ASSERT, because percents[1] and back() below would be undefined on too short a list.
    ASSERT_GE(percents.size(), 10u);
    EXPECT_TRUE(std::is_sorted(percents.begin(), percents.end()));
    // The second sample comes after 501 lines. A low figure here and a high one in the last sample
    // show that progress follows the lines handed out and does not jump to the end early.
    EXPECT_LT(percents[1], 20);
    EXPECT_GT(percents.back(), 80);
    EXPECT_EQ(100, reader.GetPercentRead());
}

} // namespace
