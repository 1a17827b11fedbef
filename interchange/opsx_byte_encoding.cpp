#include "interchange/opsx_byte_encoding.h"

#include "foundation/string_utils.h"

#include <iterator>

namespace {

int Latin9CodePoint(BYTE ch)
{
    // Bytes 0x80 to 0x9F are the C1 controls, which the program's text cannot hold: read
    // as themselves they are replaced and counted, never turned into another character.
    if (ch >= 0x80 && ch <= 0x9F)
        return ch;
    return int(Latin9ToCodePoint(ch));
}

int Windows1252CodePoint(BYTE ch)
{
    // The code page leaves these undefined; read as their C1 controls they would pass
    // unseen as characters the file never meant.
    if (ch == 0x81 || ch == 0x8D || ch == 0x8F || ch == 0x90 || ch == 0x9D)
        return -1;
    return int(Cp1252ToUnicode(ch));
}

// Past 0x7F there are no characters.
int AsciiCodePoint(BYTE ch) { return ch < 0x80 ? int(ch) : -1; }

// The names IANA registers, and the "ascii" many programs write.
const char* const kAsciiNames[] = {
    "US-ASCII",         "ascii",    "us",     "ANSI_X3.4-1968", "ANSI_X3.4-1986", "ISO646-US",
    "ISO_646.irv:1991", "iso-ir-6", "IBM367", "cp367",          "csASCII",        nullptr};
const char* const kLatin9Names[] = {"ISO-8859-15", "ISO_8859-15", "ISO8859-15", "latin-9", "latin9", nullptr};
const char* const kWindows1252Names[] = {"windows-1252", "cp1252", "x-cp1252", nullptr};

const COpsxByteEncoding kEncodings[] = {
    {"ISO-8859-15", kLatin9Names, Latin9CodePoint},
    {"Windows-1252", kWindows1252Names, Windows1252CodePoint},
    {"US-ASCII", kAsciiNames, AsciiCodePoint},
};

} // namespace

const COpsxByteEncoding* COpsxByteEncoding::Find(const char* pszName)
{
    if (pszName == nullptr)
        return nullptr;
    for (const COpsxByteEncoding& encoding : kEncodings)
        for (const char* const* ppszName = encoding.m_pszNames; *ppszName != nullptr; ++ppszName)
            if (CompareNoCase1252(pszName, *ppszName) == 0)
                return &encoding;
    return nullptr;
}

int COpsxByteEncoding::GetCodePoint(BYTE ch) const { return m_pCodePoint(ch); }

void COpsxByteEncoding::FillMap(int (&map)[256]) const
{
    for (int i = 0; i < int(std::size(map)); ++i)
        map[i] = GetCodePoint(BYTE(i));
}
