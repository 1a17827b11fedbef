// CImportTextDecoder: turns the bytes of an imported text file (CSV, fixed width, GEDCOM)
// into the program's Windows-1252 text. The encoding is decided in this order: a
// byte-order mark (UTF-8, UTF-16 of either byte order) wins over anything a file says of
// itself; then UTF-16 without a mark, seen from a zero byte beside the first character;
// then what the caller was told (a GEDCOM header's CHAR line: ANSEL, UTF-8, ANSI, IBMPC,
// MACINTOSH), even where the bytes would also read as another encoding; else UTF-8 when
// the bytes hold at least as many well-formed UTF-8 sequences beyond ASCII as bytes that
// are not UTF-8 (plain ASCII included); else, when some of those sequences are letters
// the code page holds, UTF-8 mixed with Windows-1252 (a file pieced together from both:
// each well-formed sequence is read as UTF-8 and each other byte as Windows-1252);
// Windows-1252 otherwise. A file that says it is ASCII or UNICODE but is written in
// single bytes is decided from its bytes.
//
// UTF-8 is read strictly: an overlong form (C0 AF for "/"), a surrogate, a code point past
// U+10FFFF, a stray continuation byte and a cut-off sequence are not characters, and each
// such byte becomes "?". Accents given as separate combining marks (ANSEL puts them
// before the letter, Unicode after it) are joined with their letter. A character the code
// page cannot hold, and a NUL, become "?" too; both kinds are counted apart, so the caller
// can say how many were replaced; nothing is dropped. The interchange (OPSX) import decodes
// the texts its XML parser gives (UTF-8) with it too (BeginText, DecodeText).
#pragma once

#include "platform/core/afx.h"

#include <string_view>

class CImportTextDecoder {
public:
    enum ECharset : int {
        CHARSET_UNKNOWN = 0, // decide from the bytes
        CHARSET_CP1252 = 1,  // Windows-1252 (also ANSI and ISO-8859-1 files)
        CHARSET_UTF8 = 2,
        CHARSET_UTF16LE = 3,
        CHARSET_UTF16BE = 4,
        CHARSET_ANSEL = 5,
        CHARSET_CP437 = 6,      // the IBM PC's code page
        CHARSET_MAC_ROMAN = 7,  // the Macintosh's
        CHARSET_UTF8_CP1252 = 8 // UTF-8, with the bytes that are not UTF-8 read as Windows-1252
    };

    // The encoding a byte-order mark names (CHARSET_UNKNOWN without one), and its length.
    static ECharset FindByteOrderMark(std::string_view bytes, size_t& nMarkLength);
    // The encoding of the bytes given what the file declares (CHARSET_UNKNOWN: nothing).
    static ECharset Detect(std::string_view bytes, ECharset nDeclared);
    // What Detect decides from the start of the bytes alone (a mark, UTF-16's zero bytes,
    // the declared encoding); CHARSET_UNKNOWN when the whole bytes must decide
    // (CUtf8Tally). The head must hold the first two bytes at least, or all of them.
    static ECharset DetectFromHead(std::string_view head, ECharset nDeclared);
    // The encoding a GEDCOM CHAR value names ("ANSEL", "UTF-8", "UNICODE", "ANSI",
    // "IBMPC", "MACINTOSH", ...); CHARSET_UNKNOWN for "ASCII" (which says nothing of the
    // bytes past it) and for a name it does not know.
    static ECharset FromGedcomName(const CString& strName);
    // The encoding's name as the warnings give it ("UTF-8", "ANSEL", ...).
    static const char* GetCharsetName(ECharset nCharset);
    // Every byte belongs to a well-formed UTF-8 sequence.
    static BOOL IsValidUtf8(std::string_view bytes);

    // What the bytes of a file that says nothing of its encoding show, given piece by
    // piece (a file too large to hold): Add each piece in order, the last with bLast; the
    // count returned leaves out a sequence cut at a piece's end, whose bytes the caller
    // gives again at the start of the next.
    class CUtf8Tally {
    public:
        size_t Add(std::string_view bytes, BOOL bLast);
        // UTF-8 with at most a few bytes astray: at least as many well-formed sequences
        // beyond ASCII as bytes that are not UTF-8 (none of either: plain ASCII).
        BOOL IsMostlyUtf8() const { return m_nSequences >= m_nStray; }
        // The encoding Detect decides from the bytes added.
        ECharset GetCharset() const;

    private:
        size_t m_nSequences = 0;
        // Of the sequences, those that are letters the code page holds (or marks for
        // them): accents written in UTF-8, not two Windows-1252 characters that form a
        // sequence by chance.
        size_t m_nLetters = 0;
        size_t m_nStray = 0;
    };

    // Decodes the bytes (a byte-order mark is skipped) into Windows-1252 text.
    CString Decode(std::string_view bytes, ECharset nCharset);

    // Decoding piece by piece gives the text Decode gives of the bytes whole: BeginPieces,
    // then DecodePiece for each piece in order, the last with bLast, each appending to
    // strOut. A character cut at a piece's end (a UTF-8 sequence, a UTF-16 unit or
    // surrogate pair, a mark at the start) is left out of the count of bytes decoded that
    // it answers; the caller gives those bytes again at the start of the next piece. A
    // letter that marks may follow waits inside the decoder until the next piece.
    void BeginPieces(ECharset nCharset);
    size_t DecodePiece(std::string_view bytes, BOOL bLast, CString& strOut);
    // A text that is part of a larger whole (a value of an XML file, which its parser
    // gives as UTF-8) is decoded as the pieces are, but no byte-order mark is looked for:
    // BeginText, DecodePiece for each part, the last with bLast. DecodeText does it for
    // a text held whole, appending it to strOut.
    void BeginText(ECharset nCharset);
    void DecodeText(std::string_view bytes, ECharset nCharset, CString& strOut);

    // Characters replaced by "?" since the decoder was made: those the code page cannot
    // hold and the bytes that are not characters of the encoding.
    int GetReplacedCount() const { return m_nReplaced + m_nInvalid; }
    // Of those, the bytes that are not characters of the encoding.
    int GetInvalidCount() const { return m_nInvalid; }
    // The bytes of UTF-8 mixed with Windows-1252 that were read as Windows-1252.
    int GetReadAsCp1252Count() const { return m_nReadAsCp1252; }
    // The lines that tell the user what was replaced (none when nothing was), as the
    // imports list them with their errors and warnings.
    void AddReplacementNotes(ECharset nCharset, CStringArray& lines) const;

    // What was replaced, by kind: a reader that tells only part of what it decoded (the
    // records imported) takes the counts before and after each part and adds up the
    // parts it tells.
    struct CReplacedCounts {
        int nUnheld = 0; // characters the code page cannot hold
        int nInvalid = 0;
        int nReadAsCp1252 = 0;
        CReplacedCounts& operator+=(const CReplacedCounts& other);
        CReplacedCounts operator-(const CReplacedCounts& other) const;
    };
    CReplacedCounts GetReplacedCounts() const { return {m_nReplaced, m_nInvalid, m_nReadAsCp1252}; }
    // The lines AddReplacementNotes gives for those counts.
    static void AddReplacementNotes(ECharset nCharset, const CReplacedCounts& counts, CStringArray& lines);

private:
    void AppendCodePoint(CString& strOut, unsigned int nCodePoint);
    // A byte (or UTF-16 unit) that is no character of the encoding.
    void AppendInvalid(CString& strOut);
    void FlushPending(CString& strOut);

    // A letter waiting for marks that follow it, and ANSEL marks waiting for their letter.
    unsigned int m_nPendingBase = 0;
    ECharset m_nPieceCharset = CHARSET_UNKNOWN;
    // No piece has been decoded yet: a byte-order mark may come.
    BOOL m_bAtStart = TRUE;
    unsigned int m_anselMarks[4] = {};
    int m_nAnselMarks = 0;
    int m_nReplaced = 0;
    int m_nInvalid = 0;
    int m_nReadAsCp1252 = 0;
};
