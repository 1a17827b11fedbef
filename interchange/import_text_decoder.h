// CImportTextDecoder: turns the bytes of an imported text file (CSV, fixed width, GEDCOM)
// into the program's Windows-1252 text. The encoding is decided in this order: a
// byte-order mark (UTF-8, UTF-16 of either byte order) wins over anything a file says of
// itself; then UTF-16 without a mark, seen from a zero byte beside the first character;
// then what the caller was told (a GEDCOM header's CHAR line); else UTF-8 when the bytes
// are valid UTF-8, Windows-1252 otherwise.
//
// Accents given as separate combining marks (ANSEL puts them before the letter, Unicode
// after it) are joined with their letter. A character the code page cannot hold becomes
// "?" and is counted, so the caller can say how many were replaced; nothing is dropped.
#pragma once

#include "platform/core/afx.h"

#include <string_view>

class CImportTextDecoder {
public:
    enum ECharset : int {
        CHARSET_UNKNOWN = 0, // decide from the bytes
        CHARSET_CP1252 = 1,  // Windows-1252 (also ANSI and plain ASCII files)
        CHARSET_UTF8 = 2,
        CHARSET_UTF16LE = 3,
        CHARSET_UTF16BE = 4,
        CHARSET_ANSEL = 5,
    };

    // The encoding a byte-order mark names (CHARSET_UNKNOWN without one), and its length.
    static ECharset FindByteOrderMark(std::string_view bytes, size_t& nMarkLength);
    // The encoding of the bytes given what the file declares (CHARSET_UNKNOWN: nothing).
    static ECharset Detect(std::string_view bytes, ECharset nDeclared);
    // The encoding a GEDCOM CHAR value names ("ANSEL", "UTF-8", "UNICODE", "ASCII",
    // "ANSI", ...); CHARSET_UNKNOWN for a name it does not know.
    static ECharset FromGedcomName(const CString& strName);
    static BOOL IsValidUtf8(std::string_view bytes);

    // Decodes the bytes (a byte-order mark is skipped) into Windows-1252 text.
    CString Decode(std::string_view bytes, ECharset nCharset);

    // Characters replaced by "?" since the decoder was made.
    int GetReplacedCount() const { return m_nReplaced; }

private:
    void AppendCodePoint(CString& strOut, unsigned int nCodePoint);
    void FlushPending(CString& strOut);

    // A letter waiting for marks that follow it, and ANSEL marks waiting for their letter.
    unsigned int m_nPendingBase = 0;
    unsigned int m_ansiMarks[4] = {};
    int m_nAnselMarks = 0;
    int m_nReplaced = 0;
};
