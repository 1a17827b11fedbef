// GEDCOM lines and character sets: the line grammar, CONC and CONT, line ends and long
// lines, byte-order marks over the header's CHAR line, ANSEL accents joined with their
// letters, and characters the program cannot hold shown as "?".
#include "interchange/gedcom_reader.h"
#include "interchange/import_text_decoder.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// One line as the reader gives it, in plain strings, so that whole lists can be written out in
// braces and compared with EXPECT_EQ.
struct GedLine {
    int nLevel;
    std::string tag;
    std::string value;
    bool operator==(const GedLine&) const = default;
};

// Reads to the end of the text. The reader fills the same CLine each time, so its parts are copied
// out before the next call.
std::vector<GedLine> Lines(const std::string& bytes)
{
    CGedcomReader reader;
    reader.Open(bytes);
    std::vector<GedLine> lines;
    CGedcomReader::CLine line;
    while (reader.ReadLine(line))
        lines.push_back({line.nLevel, line.strTag.GetString(), line.strValue.GetString()});
    return lines;
}

TEST(GedcomReader, LinesAreReadByTheGrammar)
{
    struct Case {
        const char* pszName;
        std::string bytes;
        std::vector<GedLine> expected;
    };
    const std::string strLong(5000, 'x');
    // The identifier of a record line comes out as the tag and the record's kind as the value. One
    // blank after the tag is the separator and further ones belong to the value: "SOUR  x " gives
    // " x ". CONC joins directly, "Rex" and "y" to "Rexy"; CONT puts a line end first, so "a", "b"
    // and an empty one give "a\nb\n". A level too large for an int comes out as 1000000.
    const Case cases[] = {
        {"record line", "0 @I1@ INDI\n1 NAME Rex /Hollow/\n", {{0, "@I1@", "INDI"}, {1, "NAME", "Rex /Hollow/"}}},
        {"blanks around the level", "  0 HEAD\n\t1   SOUR  x \n", {{0, "HEAD", ""}, {1, "SOUR", " x "}}},
        {"CONC and CONT",
         "1 NAME Rex\n2 CONC y\n1 NOTE a\n2 CONT b\n2 CONT\n",
         {{1, "NAME", "Rexy"}, {1, "NOTE", "a\nb\n"}}},
        {"malformed lines dropped", "x\n1\n \n1 NAME A\n", {{1, "NAME", "A"}}},
        {"lines after TRLR", "0 HEAD\n0 TRLR\n0 @I1@ INDI\n", {{0, "HEAD", ""}}},
        {"CR only, CR LF and LF", "0 A\r1 B\r\n1 C\n", {{0, "A", ""}, {1, "B", ""}, {1, "C", ""}}},
        {"three-digit level", "99 X a\n100 Y b\n", {{99, "X", "a"}, {100, "Y", "b"}}},
        {"a line of any length", "1 NOTE " + strLong + "\n1 SEX M\n", {{1, "NOTE", strLong}, {1, "SEX", "M"}}},
        {"huge level", "99999999999999999999 X\n", {{1000000, "X", ""}}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.expected, Lines(c.bytes)) << c.pszName;
}

TEST(GedcomReader, CharacterSetsGiveTheSameText)
{
    // "Zoë Ångström" in each encoding; the same text whatever the header says when a
    // byte-order mark is there.
    const std::string strWanted = "Zo\xEB \xC5ngstr\xF6m";
    // Splits each unit into two bytes in the order asked for: U+00EB becomes EB 00 in
    // little-endian and 00 EB in big-endian form. The mark is U+FEFF written in the same order.
    const auto utf16 = [](const std::u16string& text, bool bBig, bool bMark) {
        std::string bytes;
        if (bMark)
            bytes += bBig ? "\xFE\xFF" : "\xFF\xFE";
        for (char16_t unit : text) {
            const char high = char(unit >> 8), low = char(unit & 0xFF);
            bytes += bBig ? std::string{high, low} : std::string{low, high};
        }
        return bytes;
    };
    // The header names ANSEL on purpose: the text is UTF-16, and the reader must find that from
    // the bytes, with a mark or without one.
    const std::u16string strUnicode = u"0 HEAD\n1 CHAR ANSEL\n1 NAME Zo\u00EB \u00C5ngstr\u00F6m\n";
    struct Case {
        const char* pszName;
        std::string bytes;
        CImportTextDecoder::ECharset nCharset;
    };
    // An ANSEL accent stands before its letter (E8, then e), a combining Unicode one after it (e,
    // then CC 88); both must end as the single byte EB. Some literals are split because a hex
    // escape takes in every hex digit that follows, so E8 and a following "e" would run together.
    const Case cases[] = {
        {"ANSEL",
         "0 HEAD\n1 CHAR ANSEL\n1 NAME Zo\xE8"
         "e \xEA"
         "Angstr\xE8"
         "om\n",
         CImportTextDecoder::CHARSET_ANSEL},
        {"UTF-8", "0 HEAD\n1 CHAR UTF-8\n1 NAME Zo\xC3\xAB \xC3\x85ngstr\xC3\xB6m\n", CImportTextDecoder::CHARSET_UTF8},
        {"UTF-8 decomposed", "0 HEAD\n1 CHAR UTF-8\n1 NAME Zoe\xCC\x88 A\xCC\x8Angstro\xCC\x88m\n",
         CImportTextDecoder::CHARSET_UTF8},
        {"UTF-8 mark, ANSEL declared",
         "\xEF\xBB\xBF"
         "0 HEAD\n1 CHAR ANSEL\n1 NAME Zo\xC3\xAB \xC3\x85ngstr\xC3\xB6m\n",
         CImportTextDecoder::CHARSET_UTF8},
        {"UTF-16 LE mark", utf16(strUnicode, false, true), CImportTextDecoder::CHARSET_UTF16LE},
        {"UTF-16 BE mark", utf16(strUnicode, true, true), CImportTextDecoder::CHARSET_UTF16BE},
        {"UTF-16 LE", utf16(strUnicode, false, false), CImportTextDecoder::CHARSET_UTF16LE},
        {"UTF-16 BE", utf16(strUnicode, true, false), CImportTextDecoder::CHARSET_UTF16BE},
        {"ANSI", "0 HEAD\n1 CHAR ANSI\n1 NAME Zo\xEB \xC5ngstr\xF6m\n", CImportTextDecoder::CHARSET_CP1252},
    };
    for (const Case& c : cases) {
        CGedcomReader reader;
        reader.Open(c.bytes);
        EXPECT_EQ(c.nCharset, reader.GetCharset()) << c.pszName;
        CGedcomReader::CLine line;
        // Stays empty when no NAME line is read, so a wrongly guessed encoding fails the
        // comparison below.
        std::string strName;
        while (reader.ReadLine(line))
            if (line.strTag == "NAME")
                strName = line.strValue.GetString();
        EXPECT_EQ(strWanted, strName) << c.pszName;
        // The text can be held in full, so nothing may be counted as replaced, even where the
        // characters arrive in pieces.
        EXPECT_EQ(0, reader.GetReplacedCount()) << c.pszName;
    }
}

TEST(GedcomReader, CharactersTheProgramCannotHoldAreReplacedVisibly)
{
    struct Case {
        const char* pszName;
        std::string bytes;
        CImportTextDecoder::ECharset nCharset;
        std::string expected;
        int nReplaced;
    };
    // A character gives one "?" however many bytes it takes: E4 B8 AD counts once, and so does F2
    // with its s, while the mark at the end of the first case adds nothing. After a broken C3 the
    // "b" is kept. In UTF-16 the bytes 61 00 make "a" and the lone 62 a "?". The texts with a NUL
    // are given their length of 3, as a plain literal would end at it.
    const Case cases[] = {
        // Ł (ANSEL 0xA1), ṣ (s with a dot below), a mark at the end of the text.
        {"ANSEL letter", "\xA1\xF2s\xE2", CImportTextDecoder::CHARSET_ANSEL, "??", 2},
        {"ANSEL kept",
         "\xB9\xC3\xE1"
         "e",
         CImportTextDecoder::CHARSET_ANSEL, "\xA3\xA9\xE8", 0},
        {"UTF-8 CJK",
         "a\xE4\xB8\xAD"
         "b",
         CImportTextDecoder::CHARSET_UTF8, "a?b", 1},
        {"UTF-8 broken bytes",
         "a\xC3"
         "b",
         CImportTextDecoder::CHARSET_UTF8, "a?b", 1},
        {"mark on nothing", "\xCC\x81x", CImportTextDecoder::CHARSET_UTF8, "?x", 1},
        {"UTF-16 odd byte", std::string("a\0b", 3), CImportTextDecoder::CHARSET_UTF16LE, "a?", 1},
        {"NUL", std::string("a\0b", 3), CImportTextDecoder::CHARSET_CP1252, "a?b", 1},
    };
    for (const Case& c : cases) {
        // A new decoder for each case, so that the count checked below belongs to that case alone.
        CImportTextDecoder decoder;
        EXPECT_EQ(c.expected, std::string(decoder.Decode(c.bytes, c.nCharset).GetString())) << c.pszName;
        EXPECT_EQ(c.nReplaced, decoder.GetReplacedCount()) << c.pszName;
    }
}

TEST(GedcomReader, TellsHowManyOfTheLinesItHasRead)
{
    CGedcomReader reader;
    reader.Open("0 HEAD\n0 @I1@ INDI\n1 NAME Rex\n2 CONC y\n0 TRLR\n");
    // The first entry is taken before any line is read. The text has 46 characters: 7 are read
    // after HEAD (15%), 19 after INDI (41%), and 39 after NAME with its CONC, where just the
    // trailer remains and 100 is given, not 84.
    std::vector<int> percents{reader.GetPercentRead()};
    CGedcomReader::CLine line;
    while (reader.ReadLine(line))
        percents.push_back(reader.GetPercentRead());
    // Counted in characters (the file is read a piece at a time, its lines not counted
    // first); a line with its CONC counts as both; the trailer left is nothing left.
    EXPECT_EQ((std::vector<int>{0, 15, 41, 100}), percents);
    reader.Rewind();
    EXPECT_EQ(0, reader.GetPercentRead());
    // An empty text has nothing left to read, so it counts as fully read; a share of zero
    // characters must not be divided out.
    reader.Open("");
    EXPECT_EQ(100, reader.GetPercentRead());
}

} // namespace
