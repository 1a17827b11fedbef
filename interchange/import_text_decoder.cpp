#include "interchange/import_text_decoder.h"

#include <array>

namespace {

// ANSEL's spacing characters 0xA1 to 0xCF (0: not assigned), with the GEDCOM additions
// (0xBE, 0xBF, 0xCD to 0xCF).
constexpr std::array<unsigned int, 0x2F> kAnselSpacing = {
    0x0141, 0x00D8, 0x0110, 0x00DE, 0x00C6, 0x0152, 0x02B9, 0x00B7, 0x266D, 0x00AE, 0x00B1, 0x01A0,
    0x01AF, 0x02BC, 0,      0x02BB, 0x0142, 0x00F8, 0x0111, 0x00FE, 0x00E6, 0x0153, 0x02BA, 0x0131,
    0x00A3, 0x00F0, 0,      0x01A1, 0x01B0, 0x25A1, 0x25A0, 0x00B0, 0x2113, 0x2117, 0x00A9, 0x266F,
    0x00BF, 0x00A1, 0x00DF, 0x20AC, 0,      0,      0,      0,      0x0065, 0x006F, 0x00DF};

// ANSEL's combining marks 0xE0 to 0xFE, as Unicode combining characters.
constexpr std::array<unsigned int, 0x1F> kAnselMarks = {0x0309, 0x0300, 0x0301, 0x0302, 0x0303, 0x0304, 0x0306, 0x0307,
                                                        0x0308, 0x030C, 0x030A, 0xFE20, 0xFE21, 0x0315, 0x030B, 0x0310,
                                                        0x0327, 0x0328, 0x0323, 0x0324, 0x0325, 0x0333, 0x0332, 0x0326,
                                                        0x031C, 0x032E, 0xFE22, 0xFE23, 0,      0,      0x0313};

// The upper halves of the IBM PC's code page 437 and of Mac Roman, 0x80 to 0xFF, as
// their published mappings to Unicode give them (the lower halves are ASCII).
constexpr std::array<unsigned short, 0x80> kCp437High = {
    0x00C7, 0x00FC, 0x00E9, 0x00E2, 0x00E4, 0x00E0, 0x00E5, 0x00E7, 0x00EA, 0x00EB, 0x00E8, 0x00EF, 0x00EE,
    0x00EC, 0x00C4, 0x00C5, 0x00C9, 0x00E6, 0x00C6, 0x00F4, 0x00F6, 0x00F2, 0x00FB, 0x00F9, 0x00FF, 0x00D6,
    0x00DC, 0x00A2, 0x00A3, 0x00A5, 0x20A7, 0x0192, 0x00E1, 0x00ED, 0x00F3, 0x00FA, 0x00F1, 0x00D1, 0x00AA,
    0x00BA, 0x00BF, 0x2310, 0x00AC, 0x00BD, 0x00BC, 0x00A1, 0x00AB, 0x00BB, 0x2591, 0x2592, 0x2593, 0x2502,
    0x2524, 0x2561, 0x2562, 0x2556, 0x2555, 0x2563, 0x2551, 0x2557, 0x255D, 0x255C, 0x255B, 0x2510, 0x2514,
    0x2534, 0x252C, 0x251C, 0x2500, 0x253C, 0x255E, 0x255F, 0x255A, 0x2554, 0x2569, 0x2566, 0x2560, 0x2550,
    0x256C, 0x2567, 0x2568, 0x2564, 0x2565, 0x2559, 0x2558, 0x2552, 0x2553, 0x256B, 0x256A, 0x2518, 0x250C,
    0x2588, 0x2584, 0x258C, 0x2590, 0x2580, 0x03B1, 0x00DF, 0x0393, 0x03C0, 0x03A3, 0x03C3, 0x00B5, 0x03C4,
    0x03A6, 0x0398, 0x03A9, 0x03B4, 0x221E, 0x03C6, 0x03B5, 0x2229, 0x2261, 0x00B1, 0x2265, 0x2264, 0x2320,
    0x2321, 0x00F7, 0x2248, 0x00B0, 0x2219, 0x00B7, 0x221A, 0x207F, 0x00B2, 0x25A0, 0x00A0};

constexpr std::array<unsigned short, 0x80> kMacRomanHigh = {
    0x00C4, 0x00C5, 0x00C7, 0x00C9, 0x00D1, 0x00D6, 0x00DC, 0x00E1, 0x00E0, 0x00E2, 0x00E4, 0x00E3, 0x00E5,
    0x00E7, 0x00E9, 0x00E8, 0x00EA, 0x00EB, 0x00ED, 0x00EC, 0x00EE, 0x00EF, 0x00F1, 0x00F3, 0x00F2, 0x00F4,
    0x00F6, 0x00F5, 0x00FA, 0x00F9, 0x00FB, 0x00FC, 0x2020, 0x00B0, 0x00A2, 0x00A3, 0x00A7, 0x2022, 0x00B6,
    0x00DF, 0x00AE, 0x00A9, 0x2122, 0x00B4, 0x00A8, 0x2260, 0x00C6, 0x00D8, 0x221E, 0x00B1, 0x2264, 0x2265,
    0x00A5, 0x00B5, 0x2202, 0x2211, 0x220F, 0x03C0, 0x222B, 0x00AA, 0x00BA, 0x03A9, 0x00E6, 0x00F8, 0x00BF,
    0x00A1, 0x00AC, 0x221A, 0x0192, 0x2248, 0x2206, 0x00AB, 0x00BB, 0x2026, 0x00A0, 0x00C0, 0x00C3, 0x00D5,
    0x0152, 0x0153, 0x2013, 0x2014, 0x201C, 0x201D, 0x2018, 0x2019, 0x00F7, 0x25CA, 0x00FF, 0x0178, 0x2044,
    0x20AC, 0x2039, 0x203A, 0xFB01, 0xFB02, 0x2021, 0x00B7, 0x201A, 0x201E, 0x2030, 0x00C2, 0x00CA, 0x00C1,
    0x00CB, 0x00C8, 0x00CD, 0x00CE, 0x00CF, 0x00CC, 0x00D3, 0x00D4, 0xF8FF, 0x00D2, 0x00DA, 0x00DB, 0x00D9,
    0x0131, 0x02C6, 0x02DC, 0x00AF, 0x02D8, 0x02D9, 0x02DA, 0x00B8, 0x02DD, 0x02DB, 0x02C7};

struct CComposition {
    unsigned int nMark;
    const char* pszBases; // letters, in the order of the composed code points
    std::array<unsigned int, 12> composed;
};

// The accented letters Windows-1252 holds, by mark and base letter.
const CComposition kCompositions[] = {
    {0x0300, "AEIOUaeiou", {0xC0, 0xC8, 0xCC, 0xD2, 0xD9, 0xE0, 0xE8, 0xEC, 0xF2, 0xF9}},
    {0x0301, "AEIOUYaeiouy", {0xC1, 0xC9, 0xCD, 0xD3, 0xDA, 0xDD, 0xE1, 0xE9, 0xED, 0xF3, 0xFA, 0xFD}},
    {0x0302, "AEIOUaeiou", {0xC2, 0xCA, 0xCE, 0xD4, 0xDB, 0xE2, 0xEA, 0xEE, 0xF4, 0xFB}},
    {0x0303, "ANOano", {0xC3, 0xD1, 0xD5, 0xE3, 0xF1, 0xF5}},
    {0x0308, "AEIOUYaeiouy", {0xC4, 0xCB, 0xCF, 0xD6, 0xDC, 0x178, 0xE4, 0xEB, 0xEF, 0xF6, 0xFC, 0xFF}},
    {0x030A, "Aa", {0xC5, 0xE5}},
    {0x0327, "Cc", {0xC7, 0xE7}},
    {0x030C, "SsZz", {0x160, 0x161, 0x17D, 0x17E}},
};

bool IsCombiningMark(unsigned int nCodePoint)
{
    return (nCodePoint >= 0x0300 && nCodePoint <= 0x036F) || (nCodePoint >= 0xFE20 && nCodePoint <= 0xFE2F);
}

// The letter with the mark, or 0 when Windows-1252 has no such letter.
unsigned int Compose(unsigned int nBase, unsigned int nMark)
{
    for (const CComposition& composition : kCompositions) {
        if (composition.nMark != nMark)
            continue;
        for (size_t i = 0; composition.pszBases[i] != '\0'; ++i)
            if (static_cast<unsigned char>(composition.pszBases[i]) == nBase)
                return composition.composed[i];
    }
    return 0;
}

// A replacement of the whole accented letter, after a mark that cannot join its letter,
// and of a byte that is no character of the encoding (with any marks after it).
constexpr unsigned int kReplaced = 0xFFFFFFFF;
constexpr unsigned int kInvalid = 0xFFFFFFFE;

// The length of the well-formed UTF-8 sequence at the position and its code point; 0 when
// the byte there begins none (a continuation byte, C0, C1, F5 to FF, an overlong form, a
// surrogate, a code point past U+10FFFF or a sequence cut off).
size_t Utf8SequenceAt(std::string_view bytes, size_t nAt, unsigned int& nCodePoint)
{
    const unsigned char lead = static_cast<unsigned char>(bytes[nAt]);
    if (lead < 0x80) {
        nCodePoint = lead;
        return 1;
    }
    size_t nFollowing = 0;
    // The second byte's range rules out overlong forms, surrogates and code points past
    // U+10FFFF; every other continuation byte is 0x80 to 0xBF.
    unsigned char secondLow = 0x80;
    unsigned char secondHigh = 0xBF;
    if (lead >= 0xC2 && lead <= 0xDF) {
        nFollowing = 1;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        nFollowing = 2;
        if (lead == 0xE0)
            secondLow = 0xA0;
        else if (lead == 0xED)
            secondHigh = 0x9F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        nFollowing = 3;
        if (lead == 0xF0)
            secondLow = 0x90;
        else if (lead == 0xF4)
            secondHigh = 0x8F;
    } else {
        return 0;
    }
    if (nAt + nFollowing >= bytes.size())
        return 0;
    unsigned int nValue = lead & (0x3F >> nFollowing);
    for (size_t k = 1; k <= nFollowing; ++k) {
        const unsigned char next = static_cast<unsigned char>(bytes[nAt + k]);
        const unsigned char low = k == 1 ? secondLow : 0x80;
        const unsigned char high = k == 1 ? secondHigh : 0xBF;
        if (next < low || next > high)
            return 0;
        nValue = (nValue << 6) | (next & 0x3F);
    }
    nCodePoint = nValue;
    return nFollowing + 1;
}

// The byte at the position leads a UTF-8 sequence longer than the bytes left: read whole
// only with the bytes that follow it.
bool Utf8SequenceIsCut(std::string_view bytes, size_t nAt)
{
    const unsigned char lead = static_cast<unsigned char>(bytes[nAt]);
    const size_t nFollowing = lead >= 0xC2 && lead <= 0xDF   ? 1
                              : lead >= 0xE0 && lead <= 0xEF ? 2
                              : lead >= 0xF0 && lead <= 0xF4 ? 3
                                                             : 0;
    return nAt + nFollowing >= bytes.size() && nFollowing > 0;
}

} // namespace

CImportTextDecoder::ECharset CImportTextDecoder::FindByteOrderMark(std::string_view bytes, size_t& nMarkLength)
{
    nMarkLength = 0;
    if (bytes.size() >= 3 && bytes.substr(0, 3) == "\xEF\xBB\xBF") {
        nMarkLength = 3;
        return CHARSET_UTF8;
    }
    if (bytes.size() >= 2 && bytes.substr(0, 2) == "\xFF\xFE") {
        nMarkLength = 2;
        return CHARSET_UTF16LE;
    }
    if (bytes.size() >= 2 && bytes.substr(0, 2) == "\xFE\xFF") {
        nMarkLength = 2;
        return CHARSET_UTF16BE;
    }
    return CHARSET_UNKNOWN;
}

BOOL CImportTextDecoder::IsValidUtf8(std::string_view bytes)
{
    unsigned int nCodePoint = 0;
    for (size_t i = 0; i < bytes.size();) {
        const size_t nLength = Utf8SequenceAt(bytes, i, nCodePoint);
        if (nLength == 0)
            return FALSE;
        i += nLength;
    }
    return TRUE;
}

size_t CImportTextDecoder::CUtf8Tally::Add(std::string_view bytes, BOOL bLast)
{
    unsigned int nCodePoint = 0;
    size_t i = 0;
    while (i < bytes.size()) {
        if (static_cast<unsigned char>(bytes[i]) < 0x80) {
            ++i;
            continue;
        }
        if (!bLast && Utf8SequenceIsCut(bytes, i))
            break;
        const size_t nLength = Utf8SequenceAt(bytes, i, nCodePoint);
        if (nLength == 0) {
            ++m_nStray;
            ++i;
        } else {
            ++m_nSequences;
            if (UnicodeToCp1252(nCodePoint) >= 0 || IsCombiningMark(nCodePoint))
                ++m_nLetters;
            i += nLength;
        }
    }
    return i;
}

CImportTextDecoder::ECharset CImportTextDecoder::CUtf8Tally::GetCharset() const
{
    // Windows-1252 text almost never forms a UTF-8 sequence (an accented capital followed
    // by a symbol, which is no letter it holds), while each of its accented letters is a
    // stray byte.
    if (IsMostlyUtf8())
        return CHARSET_UTF8;
    return m_nLetters > 0 ? CHARSET_UTF8_CP1252 : CHARSET_CP1252;
}

CImportTextDecoder::ECharset CImportTextDecoder::DetectFromHead(std::string_view bytes, ECharset nDeclared)
{
    size_t nMark = 0;
    const ECharset nByMark = FindByteOrderMark(bytes, nMark);
    if (nByMark != CHARSET_UNKNOWN)
        return nByMark;
    if (bytes.size() >= 2 && bytes[0] == '\0' && bytes[1] != '\0')
        return CHARSET_UTF16BE;
    if (bytes.size() >= 2 && bytes[0] != '\0' && bytes[1] == '\0')
        return CHARSET_UTF16LE;
    switch (nDeclared) {
        case CHARSET_ANSEL:
        case CHARSET_UTF8:
        case CHARSET_CP1252:
        case CHARSET_CP437:
        case CHARSET_MAC_ROMAN: return nDeclared;
        // A file said to be UTF-16 but written in bytes is nearly always UTF-8.
        default: break;
    }
    return CHARSET_UNKNOWN;
}

CImportTextDecoder::ECharset CImportTextDecoder::Detect(std::string_view bytes, ECharset nDeclared)
{
    const ECharset nByHead = DetectFromHead(bytes, nDeclared);
    if (nByHead != CHARSET_UNKNOWN)
        return nByHead;
    CUtf8Tally tally;
    tally.Add(bytes, TRUE);
    return tally.GetCharset();
}

CImportTextDecoder::ECharset CImportTextDecoder::FromGedcomName(const CString& strName)
{
    CString strUpper = strName;
    strUpper.Trim();
    strUpper.MakeUpper();
    if (strUpper == "ANSEL")
        return CHARSET_ANSEL;
    if (strUpper == "UTF-8" || strUpper == "UTF8")
        return CHARSET_UTF8;
    if (strUpper == "UNICODE" || strUpper == "UTF-16" || strUpper == "UTF16")
        return CHARSET_UTF16LE;
    if (strUpper == "ANSI" || strUpper == "IBM WINDOWS" || strUpper == "WINDOWS" || strUpper == "WINDOWS-1252" ||
        strUpper == "CP1252" || strUpper == "LATIN1" || strUpper == "ISO-8859-1" || strUpper == "ISO8859-1")
        return CHARSET_CP1252;
    if (strUpper == "IBMPC" || strUpper == "IBM PC" || strUpper == "IBM DOS" || strUpper == "CP437" ||
        strUpper == "IBM437")
        return CHARSET_CP437;
    if (strUpper == "MACINTOSH" || strUpper == "MACROMAN" || strUpper == "MAC ROMAN" || strUpper == "X-MAC-ROMAN")
        return CHARSET_MAC_ROMAN;
    return CHARSET_UNKNOWN;
}

const char* CImportTextDecoder::GetCharsetName(ECharset nCharset)
{
    switch (nCharset) {
        case CHARSET_UTF8:
        case CHARSET_UTF8_CP1252: return "UTF-8";
        case CHARSET_UTF16LE:
        case CHARSET_UTF16BE: return "UTF-16";
        case CHARSET_ANSEL: return "ANSEL";
        case CHARSET_CP437: return "IBM PC (code page 437)";
        case CHARSET_MAC_ROMAN: return "Mac Roman";
        default: return "Windows-1252";
    }
}

CImportTextDecoder::CReplacedCounts& CImportTextDecoder::CReplacedCounts::operator+=(const CReplacedCounts& other)
{
    nUnheld += other.nUnheld;
    nInvalid += other.nInvalid;
    nReadAsCp1252 += other.nReadAsCp1252;
    return *this;
}

CImportTextDecoder::CReplacedCounts CImportTextDecoder::CReplacedCounts::operator-(const CReplacedCounts& other) const
{
    return {nUnheld - other.nUnheld, nInvalid - other.nInvalid, nReadAsCp1252 - other.nReadAsCp1252};
}

void CImportTextDecoder::AddReplacementNotes(ECharset nCharset, CStringArray& lines) const
{
    AddReplacementNotes(nCharset, GetReplacedCounts(), lines);
}

void CImportTextDecoder::AddReplacementNotes(ECharset nCharset, const CReplacedCounts& counts, CStringArray& lines)
{
    CString strLine;
    if (counts.nUnheld > 0) {
        if (counts.nUnheld == 1)
            strLine = "1 character that the database cannot hold was replaced by \"?\".";
        else
            strLine.Format("%d characters that the database cannot hold were replaced by \"?\".", counts.nUnheld);
        lines.Add(strLine);
    }
    if (counts.nInvalid > 0) {
        // UTF-16 goes wrong by whole units (a lone surrogate), the others by bytes.
        const bool bUnits = nCharset == CHARSET_UTF16LE || nCharset == CHARSET_UTF16BE;
        if (counts.nInvalid == 1)
            strLine.Format("1 %s that is not valid %s was replaced by \"?\".", bUnits ? "character" : "byte",
                           GetCharsetName(nCharset));
        else
            strLine.Format("%d %s that are not valid %s were replaced by \"?\".", counts.nInvalid,
                           bUnits ? "characters" : "bytes", GetCharsetName(nCharset));
        lines.Add(strLine);
    }
    if (counts.nReadAsCp1252 > 0) {
        if (counts.nReadAsCp1252 == 1)
            strLine = "1 byte that is not valid UTF-8 was read as Windows-1252.";
        else
            strLine.Format("%d bytes that are not valid UTF-8 were read as Windows-1252.", counts.nReadAsCp1252);
        lines.Add(strLine);
    }
}

void CImportTextDecoder::FlushPending(CString& strOut)
{
    if (m_nPendingBase == 0)
        return;
    if (m_nPendingBase == kInvalid) {
        ++m_nInvalid;
        strOut += '?';
        m_nPendingBase = 0;
        return;
    }
    const int nByte = m_nPendingBase == kReplaced ? -1 : UnicodeToCp1252(m_nPendingBase);
    if (nByte < 0) {
        ++m_nReplaced;
        strOut += '?';
    } else {
        strOut += static_cast<TCHAR>(nByte);
    }
    m_nPendingBase = 0;
}

void CImportTextDecoder::AppendInvalid(CString& strOut)
{
    FlushPending(strOut);
    // Marks that follow belong to the replaced byte.
    m_nPendingBase = kInvalid;
}

void CImportTextDecoder::AppendCodePoint(CString& strOut, unsigned int nCodePoint)
{
    if (IsCombiningMark(nCodePoint)) {
        if (m_nPendingBase == 0) {
            // A mark on nothing (at the start of a line, say): shown as replaced.
            ++m_nReplaced;
            strOut += '?';
            return;
        }
        if (m_nPendingBase != kReplaced && m_nPendingBase != kInvalid) {
            const unsigned int nComposed = Compose(m_nPendingBase, nCodePoint);
            m_nPendingBase = nComposed != 0 ? nComposed : kReplaced;
        }
        return;
    }
    FlushPending(strOut);
    if (nCodePoint < 0x80 && nCodePoint != 0) {
        // Plain ASCII needs no look-ahead for marks unless it is a letter.
        if ((nCodePoint | 0x20) >= 'a' && (nCodePoint | 0x20) <= 'z')
            m_nPendingBase = nCodePoint;
        else
            strOut += static_cast<TCHAR>(nCodePoint);
        return;
    }
    // A NUL would end the program's text: it is replaced like a character it cannot hold.
    m_nPendingBase = nCodePoint == 0 ? kReplaced : nCodePoint;
}

CString CImportTextDecoder::Decode(std::string_view bytes, ECharset nCharset)
{
    CString strOut;
    strOut.Preallocate(int(bytes.size() < 0x7FFFFFF ? bytes.size() : 0x7FFFFFF));
    BeginPieces(nCharset);
    DecodePiece(bytes, TRUE, strOut);
    return strOut;
}

void CImportTextDecoder::BeginPieces(ECharset nCharset)
{
    m_nPieceCharset = nCharset;
    m_bAtStart = TRUE;
    m_nPendingBase = 0;
    m_nAnselMarks = 0;
}

void CImportTextDecoder::BeginText(ECharset nCharset)
{
    BeginPieces(nCharset);
    m_bAtStart = FALSE;
}

void CImportTextDecoder::DecodeText(std::string_view bytes, ECharset nCharset, CString& strOut)
{
    BeginText(nCharset);
    DecodePiece(bytes, TRUE, strOut);
}

size_t CImportTextDecoder::DecodePiece(std::string_view bytes, BOOL bLast, CString& strOut)
{
    const ECharset nCharset = m_nPieceCharset;
    size_t nMark = 0;
    if (m_bAtStart) {
        // The longest mark has three bytes: fewer may be the start of one.
        if (!bLast && bytes.size() < 3)
            return 0;
        m_bAtStart = FALSE;
        if (FindByteOrderMark(bytes, nMark) != nCharset)
            nMark = 0;
    }
    const std::string_view whole = bytes;
    bytes.remove_prefix(nMark);
    const size_t nSize = bytes.size();
    // The bytes decoded (after the mark).
    size_t nDone = nSize;
    switch (nCharset) {
        case CHARSET_UTF16LE:
        case CHARSET_UTF16BE: {
            const bool bBig = nCharset == CHARSET_UTF16BE;
            const auto unitAt = [&](size_t nAt) {
                const unsigned int first = static_cast<unsigned char>(bytes[nAt]);
                const unsigned int second = static_cast<unsigned char>(bytes[nAt + 1]);
                return bBig ? (first << 8) | second : (second << 8) | first;
            };
            size_t i = 0;
            for (; i + 1 < nSize; i += 2) {
                const unsigned int nUnit = unitAt(i);
                if (nUnit >= 0xD800 && nUnit <= 0xDBFF && i + 3 >= nSize && !bLast)
                    break; // the pair's other half comes with the next piece
                if (nUnit >= 0xD800 && nUnit <= 0xDBFF && i + 3 < nSize) {
                    const unsigned int nLow = unitAt(i + 2);
                    if (nLow >= 0xDC00 && nLow <= 0xDFFF) {
                        AppendCodePoint(strOut, 0x10000 + ((nUnit - 0xD800) << 10) + (nLow - 0xDC00));
                        i += 2;
                        continue;
                    }
                }
                if (nUnit >= 0xD800 && nUnit <= 0xDFFF)
                    AppendInvalid(strOut); // half of a pair without the other half
                else
                    AppendCodePoint(strOut, nUnit);
            }
            nDone = i;
            if (bLast && i < nSize) {
                AppendInvalid(strOut); // an odd byte at the end
                nDone = nSize;
            }
            break;
        }
        case CHARSET_UTF8:
        case CHARSET_UTF8_CP1252: {
            unsigned int nCodePoint = 0;
            size_t i = 0;
            while (i < nSize) {
                // A run of plain ASCII goes in whole, as one character at a time would:
                // only its last character can be a letter that marks after it join.
                size_t nRunEnd = i;
                while (nRunEnd < nSize && static_cast<unsigned char>(bytes[nRunEnd]) - 1u < 0x7Fu)
                    ++nRunEnd;
                if (nRunEnd - i > 1) {
                    FlushPending(strOut);
                    strOut.Append(bytes.data() + i, int(nRunEnd - i - 1));
                    AppendCodePoint(strOut, static_cast<unsigned char>(bytes[nRunEnd - 1]));
                    i = nRunEnd;
                    continue;
                }
                if (!bLast && static_cast<unsigned char>(bytes[i]) >= 0x80 && Utf8SequenceIsCut(bytes, i))
                    break;
                const size_t nLength = Utf8SequenceAt(bytes, i, nCodePoint);
                if (nLength == 0 && nCharset == CHARSET_UTF8_CP1252) {
                    ++m_nReadAsCp1252;
                    AppendCodePoint(strOut, Cp1252ToUnicode(static_cast<unsigned char>(bytes[i])));
                    ++i;
                    continue;
                }
                if (nLength == 0) {
                    // Each byte astray is one replacement; the next byte starts afresh.
                    AppendInvalid(strOut);
                    ++i;
                    continue;
                }
                AppendCodePoint(strOut, nCodePoint);
                i += nLength;
            }
            nDone = i;
            break;
        }
        case CHARSET_ANSEL:
            for (size_t i = 0; i < nSize; ++i) {
                const unsigned char byte = static_cast<unsigned char>(bytes[i]);
                if (byte >= 0xE0 && byte <= 0xFE && kAnselMarks[byte - 0xE0] != 0) {
                    // A mark comes before its letter: keep it until the letter arrives.
                    // (A letter with two marks is replaced whole already: marks past
                    // the fourth change nothing.)
                    if (m_nAnselMarks < int(std::size(m_anselMarks)))
                        m_anselMarks[m_nAnselMarks++] = kAnselMarks[byte - 0xE0];
                    continue;
                }
                unsigned int nCodePoint = byte;
                if (byte >= 0xA1 && byte <= 0xCF)
                    nCodePoint = kAnselSpacing[byte - 0xA1];
                else if (byte >= 0x80)
                    nCodePoint = 0; // not assigned
                if (nCodePoint == 0 && byte != 0)
                    AppendInvalid(strOut);
                else
                    AppendCodePoint(strOut, nCodePoint);
                for (int k = 0; k < m_nAnselMarks; ++k)
                    AppendCodePoint(strOut, m_anselMarks[k]);
                m_nAnselMarks = 0;
            }
            if (bLast) {
                for (int k = 0; k < m_nAnselMarks; ++k)
                    AppendCodePoint(strOut, m_anselMarks[k]);
                m_nAnselMarks = 0;
            }
            break;
        case CHARSET_CP437:
        case CHARSET_MAC_ROMAN: {
            const auto& high = nCharset == CHARSET_CP437 ? kCp437High : kMacRomanHigh;
            for (size_t i = 0; i < nSize; ++i) {
                const unsigned char byte = static_cast<unsigned char>(bytes[i]);
                AppendCodePoint(strOut, byte < 0x80 ? byte : high[byte - 0x80]);
            }
            break;
        }
        case CHARSET_CP1252:
        case CHARSET_UNKNOWN:
            for (size_t i = 0; i < nSize; ++i) {
                const unsigned char byte = static_cast<unsigned char>(bytes[i]);
                AppendCodePoint(strOut, byte < 0x80 ? byte : Cp1252ToUnicode(byte));
            }
            break;
    }
    if (bLast)
        FlushPending(strOut);
    return whole.size() - nSize + nDone;
}
