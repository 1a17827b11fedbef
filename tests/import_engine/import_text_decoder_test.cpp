// The imported text's character sets: what a GEDCOM header declares is honoured (UTF-8,
// ANSI, IBMPC as code page 437, MACINTOSH as Mac Roman), a file that is UTF-8 but for a
// few stray bytes is read as UTF-8, UTF-8 is read strictly (an overlong "/" is no "/"),
// and every byte that is no character, and every character the program cannot hold,
// becomes "?" and is counted in the lines the imports list.
#include "interchange/gedcom_reader.h"
#include "interchange/import_text_decoder.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using ECharset = CImportTextDecoder::ECharset;

// The value of the file's NAME line as the GEDCOM reader gives it.
std::string NameOfFirstIndividual(CGedcomReader& reader)
{
    CGedcomReader::CLine line;
    while (reader.ReadLine(line))
        if (line.strTag == "NAME")
            return line.strValue.GetString();
    return "<no NAME line>";
}

std::vector<std::string> NotesOf(const CGedcomReader& reader)
{
    CStringArray lines;
    reader.AddReplacementNotes(lines);
    std::vector<std::string> notes;
    for (INT_PTR i = 0; i < lines.GetSize(); ++i)
        notes.emplace_back(lines[i].GetString());
    return notes;
}

TEST(ImportTextDecoder, TheDeclaredOrEvidentCharacterSetIsHonoured)
{
    struct Case {
        const char* pszName;
        std::string bytes;
        ECharset nCharset;
        std::string expectedName; // in Windows-1252
        int nReplaced;
        int nInvalid;
    };
    const Case cases[] = {
        // A stray byte does not turn the whole file into Windows-1252.
        {"UTF-8 declared, a stray byte",
         "0 HEAD\n1 CHAR UTF-8\n0 @I1@ INDI\n1 NAME John /Gr\xC3\xBC"
         "ber/\n1 NOTE Gr\xFC"
         "ber\n",
         CImportTextDecoder::CHARSET_UTF8,
         "John /Gr\xFC"
         "ber/",
         1, 1},
        {"UTF-8 undeclared, a stray byte", "0 @I1@ INDI\n1 NAME Zo\xC3\xAB M\xC3\xBCller\n1 NOTE \x81\n",
         CImportTextDecoder::CHARSET_UTF8, "Zo\xEB M\xFCller", 1, 1},
        {"UTF-8 said to be ASCII, a stray byte",
         "0 HEAD\n1 CHAR ASCII\n0 @I1@ INDI\n1 NAME Ren\xC3\xA9"
         "e\n1 NOTE \xE9\n",
         CImportTextDecoder::CHARSET_UTF8,
         "Ren\xE9"
         "e",
         1, 1},
        {"one name in UTF-8, one stray byte", "0 @I1@ INDI\n1 NAME Zo\xC3\xAB\n1 NOTE \xFF\n",
         CImportTextDecoder::CHARSET_UTF8, "Zo\xEB", 1, 1},
        {"UTF-8 declared, its name cut", "0 HEAD\n1 CHAR UTF-8\n1 NAME Jos\xC3\n", CImportTextDecoder::CHARSET_UTF8,
         "Jos?", 1, 1},
        {"Windows-1252 undeclared", "0 @I1@ INDI\n1 NAME M\xFCller Zo\xEB\n", CImportTextDecoder::CHARSET_CP1252,
         "M\xFCller Zo\xEB", 0, 0},
        // ANSI is read as ANSI even where its bytes would make sense as UTF-8.
        {"ANSI that looks like UTF-8", "0 HEAD\n1 CHAR ANSI\n1 NAME Gr\xC3\xBC\n", CImportTextDecoder::CHARSET_CP1252,
         "Gr\xC3\xBC", 0, 0},
        {"IBMPC", "0 HEAD\n1 CHAR IBMPC\n1 NAME M\x81ller Jos\x82 \x9A\x62\x65r Stra\xE1\x65\n",
         CImportTextDecoder::CHARSET_CP437,
         "M\xFCller Jos\xE9 \xDC"
         "ber Stra\xDF"
         "e",
         0, 0},
        // A box-drawing character has no place in the program's code page.
        {"IBMPC box drawing", "0 HEAD\n1 CHAR IBMPC\n1 NAME \xC4\x41\xC4\n", CImportTextDecoder::CHARSET_CP437, "?A?",
         2, 0},
        {"MACINTOSH", "0 HEAD\n1 CHAR MACINTOSH\n1 NAME M\x9Fller Jos\x8E \x86\x62\x65r \xAE\x72\x61\xD5s\n",
         CImportTextDecoder::CHARSET_MAC_ROMAN,
         "M\xFCller Jos\xE9 \xDC"
         "ber \xC6"
         "ra\x92s",
         0, 0},
        {"MACINTOSH apple", "0 HEAD\n1 CHAR MACINTOSH\n1 NAME \xF0 Farm\n", CImportTextDecoder::CHARSET_MAC_ROMAN,
         "? Farm", 1, 0},
        {"ANSEL unassigned byte", "0 HEAD\n1 CHAR ANSEL\n1 NAME Bo\x80\n", CImportTextDecoder::CHARSET_ANSEL, "Bo?", 1,
         1},
    };
    for (const Case& c : cases) {
        CGedcomReader reader;
        reader.Open(c.bytes);
        EXPECT_EQ(c.nCharset, reader.GetCharset()) << c.pszName;
        EXPECT_EQ(c.expectedName, NameOfFirstIndividual(reader)) << c.pszName;
        EXPECT_EQ(c.nReplaced, reader.GetReplacedCount()) << c.pszName;
        // Each replaced byte is in the lines the import lists.
        const std::vector<std::string> notes = NotesOf(reader);
        EXPECT_EQ(size_t(c.nReplaced > c.nInvalid) + size_t(c.nInvalid > 0), notes.size()) << c.pszName;
        if (c.nInvalid == 1) {
            EXPECT_EQ(std::string("1 byte that is not valid ") + CImportTextDecoder::GetCharsetName(c.nCharset) +
                          " was replaced by \"?\".",
                      notes.back())
                << c.pszName;
        }
    }
}

TEST(ImportTextDecoder, OnlyWellFormedUtf8IsText)
{
    struct Case {
        const char* pszName;
        std::string bytes;
        std::string expected;
        int nInvalid;
        int nUnheld;
    };
    const Case cases[] = {
        // Overlong forms would smuggle in characters ("/", a NUL) that a check of the bytes missed.
        {"overlong slash",
         "a\xC0\xAF"
         "b",
         "a??b", 2, 0},
        {"overlong NUL",
         "a\xC0\x80"
         "b",
         "a??b", 2, 0},
        {"overlong slash in three bytes", "\xE0\x80\xAF", "???", 3, 0},
        {"overlong slash in four bytes", "\xF0\x80\x80\xAF", "????", 4, 0},
        {"surrogate", "\xED\xA0\x80", "???", 3, 0},
        {"past U+10FFFF", "\xF4\x90\x80\x80", "????", 4, 0},
        {"F5 lead", "x\xF5y", "x?y", 1, 0},
        {"stray continuation", "\x80x", "?x", 1, 0},
        {"cut off at the end", "ab\xE2\x82", "ab??", 2, 0},
        {"cut off by a letter", "\xE2\x82x", "??x", 2, 0},
        {"a mark on a stray byte goes with it", "\xFF\xCC\x81x", "?x", 1, 0},
        {"well formed", "\xC3\xA9\xE2\x82\xAC", "\xE9\x80", 0, 0},
        {"well formed, not in the code page", "\xF0\x9F\x90\xB6\xD0\x96", "??", 0, 2},
        {"NUL", std::string("a\0b", 3), "a?b", 0, 1},
    };
    for (const Case& c : cases) {
        CImportTextDecoder decoder;
        EXPECT_EQ(c.expected, std::string(decoder.Decode(c.bytes, CImportTextDecoder::CHARSET_UTF8).GetString()))
            << c.pszName;
        EXPECT_EQ(c.nInvalid, decoder.GetInvalidCount()) << c.pszName;
        EXPECT_EQ(c.nInvalid + c.nUnheld, decoder.GetReplacedCount()) << c.pszName;
        EXPECT_EQ(c.nInvalid == 0, bool(CImportTextDecoder::IsValidUtf8(c.bytes))) << c.pszName;
    }
}

TEST(ImportTextDecoder, UndeclaredBytesAreUtf8WhenTheyMostlyAre)
{
    struct Case {
        const char* pszName;
        std::string bytes;
        ECharset nExpected;
    };
    const Case cases[] = {
        {"ASCII", "Rex,Bella\n", CImportTextDecoder::CHARSET_UTF8},
        {"UTF-8", "Zo\xC3\xAB\n", CImportTextDecoder::CHARSET_UTF8},
        {"UTF-8 and a stray byte", "Zo\xC3\xAB,\xC3\x85sa,\xFF\n", CImportTextDecoder::CHARSET_UTF8},
        {"as many stray bytes as sequences", "Zo\xC3\xAB,\xFF\n", CImportTextDecoder::CHARSET_UTF8},
        // UTF-8 letters with more Windows-1252 letters: each read as what it is.
        {"more stray bytes than sequences", "Zo\xC3\xAB,\xFF\xFF\n", CImportTextDecoder::CHARSET_UTF8_CP1252},
        {"Windows-1252", "Zo\xEB,M\xFCller,Jos\xE9\n", CImportTextDecoder::CHARSET_CP1252},
        // An accented capital before a symbol forms a sequence by chance; the rest are stray.
        {"Windows-1252 with a chance sequence", "\xC9\xA9 Zo\xEB M\xFCller\n", CImportTextDecoder::CHARSET_CP1252},
        {"overlong is no evidence",
         "a\xC0\xAF"
         "b",
         CImportTextDecoder::CHARSET_CP1252},
        {"a character the code page lacks is no evidence", "\xD0\x96 Zo\xEB M\xFCller\n",
         CImportTextDecoder::CHARSET_CP1252},
        {"byte-order mark over the bytes", "\xEF\xBB\xBFZo\xEB", CImportTextDecoder::CHARSET_UTF8},
        {"UTF-16 without a mark", std::string("N\0a\0", 4), CImportTextDecoder::CHARSET_UTF16LE},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.nExpected, CImportTextDecoder::Detect(c.bytes, CImportTextDecoder::CHARSET_UNKNOWN)) << c.pszName;
}

TEST(ImportTextDecoder, GedcomNamesOfCharacterSets)
{
    const std::pair<const char*, ECharset> cases[] = {
        {"ANSEL", CImportTextDecoder::CHARSET_ANSEL},         {"UTF-8", CImportTextDecoder::CHARSET_UTF8},
        {" utf8 ", CImportTextDecoder::CHARSET_UTF8},         {"UNICODE", CImportTextDecoder::CHARSET_UTF16LE},
        {"ANSI", CImportTextDecoder::CHARSET_CP1252},         {"IBM WINDOWS", CImportTextDecoder::CHARSET_CP1252},
        {"IBMPC", CImportTextDecoder::CHARSET_CP437},         {"IBM DOS", CImportTextDecoder::CHARSET_CP437},
        {"MACINTOSH", CImportTextDecoder::CHARSET_MAC_ROMAN}, {"ASCII", CImportTextDecoder::CHARSET_UNKNOWN},
        {"EBCDIC", CImportTextDecoder::CHARSET_UNKNOWN},
    };
    for (const auto& [pszName, nCharset] : cases)
        EXPECT_EQ(nCharset, CImportTextDecoder::FromGedcomName(pszName)) << pszName;
}

TEST(ImportTextDecoder, UnpairedUtf16SurrogatesAreCountedAsNotText)
{
    // "a", a high surrogate without its low half, "b", a low half alone, and an odd byte.
    const std::string bytes("a\0\x00\xD8"
                            "b\0\x00\xDC"
                            "c",
                            9);
    CImportTextDecoder decoder;
    EXPECT_EQ("a?b??", std::string(decoder.Decode(bytes, CImportTextDecoder::CHARSET_UTF16LE).GetString()));
    EXPECT_EQ(3, decoder.GetInvalidCount());
    CStringArray notes;
    decoder.AddReplacementNotes(CImportTextDecoder::CHARSET_UTF16LE, notes);
    ASSERT_EQ(1, notes.GetSize());
    EXPECT_EQ("3 characters that are not valid UTF-16 were replaced by \"?\".", std::string(notes[0].GetString()));
}

} // namespace
