// COpsxByteEncoding: the single-byte character sets the interchange (OPSX) reader adds
// to expat's own (UTF-8, UTF-16, ISO-8859-1, US-ASCII) through its unknown-encoding
// handler, one table for all: ISO-8859-15, which the export writes, Windows-1252,
// which many Windows programs write, and US-ASCII under the names expat does not know.
//
// A declaration names each by any of its usual names in any case, as XML's encoding names
// go: ISO-8859-15 ("ISO-8859-15", "ISO_8859-15", "ISO8859-15", "latin-9", "latin9"),
// Windows-1252 ("windows-1252", "cp1252", "x-cp1252"), US-ASCII ("US-ASCII", "ascii" and
// the other names IANA gives it; expat reads a file declared "US-ASCII" itself, and the
// table only names its bytes). ISO-8859-15's bytes 0x80 to 0x9F are its C1 controls,
// characters the program's text cannot hold. The five bytes Windows-1252 leaves undefined
// (0x81, 0x8D, 0x8F, 0x90, 0x9D) and US-ASCII's bytes from 0x80 up are no characters:
// expat refuses a file holding one at that byte, and the reader says which byte it was.
#pragma once

#include "platform/core/afx.h"

class COpsxByteEncoding {
public:
    // The encoding a file's declaration names; null for a name the table does not hold.
    static const COpsxByteEncoding* Find(const char* pszName);

    // The code point of a byte; -1 when the byte is no character of the encoding.
    int GetCodePoint(BYTE ch) const;
    // The encoding's name as messages give it ("Windows-1252").
    const char* GetName() const { return m_pszName; }
    // Fills a parser's byte map (expat's XML_Encoding map): each byte's code point, -1
    // for a byte that is no character.
    void FillMap(int (&map)[256]) const;

    const char* m_pszName;
    const char* const* m_pszNames; // the names a declaration may give, null-terminated
    int (*m_pCodePoint)(BYTE ch);
};
