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

// A replacement of the whole accented letter, after a mark that cannot join its letter.
constexpr unsigned int kReplaced = 0xFFFFFFFF;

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
    size_t i = 0;
    while (i < bytes.size()) {
        const unsigned char lead = static_cast<unsigned char>(bytes[i]);
        size_t nFollowing = 0;
        if (lead < 0x80)
            nFollowing = 0;
        else if (lead >= 0xC2 && lead <= 0xDF)
            nFollowing = 1;
        else if (lead >= 0xE0 && lead <= 0xEF)
            nFollowing = 2;
        else if (lead >= 0xF0 && lead <= 0xF4)
            nFollowing = 3;
        else
            return FALSE;
        if (nFollowing > 0 && i + nFollowing >= bytes.size())
            return FALSE;
        for (size_t k = 1; k <= nFollowing; ++k)
            if ((static_cast<unsigned char>(bytes[i + k]) & 0xC0) != 0x80)
                return FALSE;
        i += nFollowing + 1;
    }
    return TRUE;
}

CImportTextDecoder::ECharset CImportTextDecoder::Detect(std::string_view bytes, ECharset nDeclared)
{
    size_t nMark = 0;
    const ECharset nByMark = FindByteOrderMark(bytes, nMark);
    if (nByMark != CHARSET_UNKNOWN)
        return nByMark;
    if (bytes.size() >= 2 && bytes[0] == '\0' && bytes[1] != '\0')
        return CHARSET_UTF16BE;
    if (bytes.size() >= 2 && bytes[0] != '\0' && bytes[1] == '\0')
        return CHARSET_UTF16LE;
    if (nDeclared == CHARSET_ANSEL)
        return CHARSET_ANSEL;
    // Anything else that is valid UTF-8 is read as UTF-8 (plain ASCII is both, and a file
    // said to be UTF-16 but written in bytes is nearly always UTF-8); the rest is taken
    // as Windows-1252, so no byte is lost.
    return IsValidUtf8(bytes) ? CHARSET_UTF8 : CHARSET_CP1252;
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
    if (strUpper == "ASCII" || strUpper == "ANSI" || strUpper == "IBMPC" || strUpper == "WINDOWS-1252" ||
        strUpper == "CP1252" || strUpper == "LATIN1" || strUpper == "ISO-8859-1")
        return CHARSET_CP1252;
    return CHARSET_UNKNOWN;
}

void CImportTextDecoder::FlushPending(CString& strOut)
{
    if (m_nPendingBase == 0)
        return;
    const int nByte = m_nPendingBase == kReplaced ? -1 : UnicodeToCp1252(m_nPendingBase);
    if (nByte < 0) {
        ++m_nReplaced;
        strOut += '?';
    } else {
        strOut += static_cast<TCHAR>(nByte);
    }
    m_nPendingBase = 0;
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
        if (m_nPendingBase != kReplaced) {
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
    m_nPendingBase = nCodePoint == 0 ? 0xFFFD : nCodePoint;
}

CString CImportTextDecoder::Decode(std::string_view bytes, ECharset nCharset)
{
    size_t nMark = 0;
    const ECharset nByMark = FindByteOrderMark(bytes, nMark);
    if (nByMark == nCharset)
        bytes.remove_prefix(nMark);
    CString strOut;
    strOut.Preallocate(int(bytes.size() < 0x7FFFFFF ? bytes.size() : 0x7FFFFFF));
    m_nPendingBase = 0;
    m_nAnselMarks = 0;
    const size_t nSize = bytes.size();
    switch (nCharset) {
        case CHARSET_UTF16LE:
        case CHARSET_UTF16BE: {
            const bool bBig = nCharset == CHARSET_UTF16BE;
            for (size_t i = 0; i + 1 < nSize; i += 2) {
                const unsigned char first = static_cast<unsigned char>(bytes[i]);
                const unsigned char second = static_cast<unsigned char>(bytes[i + 1]);
                unsigned int nUnit = bBig ? (first << 8) | second : (second << 8) | first;
                if (nUnit >= 0xD800 && nUnit <= 0xDBFF && i + 3 < nSize) {
                    const unsigned char third = static_cast<unsigned char>(bytes[i + 2]);
                    const unsigned char fourth = static_cast<unsigned char>(bytes[i + 3]);
                    const unsigned int nLow = bBig ? (third << 8) | fourth : (fourth << 8) | third;
                    if (nLow >= 0xDC00 && nLow <= 0xDFFF) {
                        nUnit = 0x10000 + ((nUnit - 0xD800) << 10) + (nLow - 0xDC00);
                        i += 2;
                    }
                }
                AppendCodePoint(strOut, nUnit);
            }
            if (nSize % 2 != 0)
                AppendCodePoint(strOut, 0xFFFD);
            break;
        }
        case CHARSET_UTF8: {
            size_t i = 0;
            while (i < nSize) {
                const unsigned char lead = static_cast<unsigned char>(bytes[i]);
                if (lead < 0x80) {
                    AppendCodePoint(strOut, lead);
                    ++i;
                    continue;
                }
                size_t nFollowing = lead >= 0xF0 ? 3 : lead >= 0xE0 ? 2 : lead >= 0xC0 ? 1 : 0;
                unsigned int nCodePoint = lead & (0x3F >> nFollowing);
                bool bValid = nFollowing > 0 && i + nFollowing < nSize;
                for (size_t k = 1; bValid && k <= nFollowing; ++k) {
                    const unsigned char next = static_cast<unsigned char>(bytes[i + k]);
                    bValid = (next & 0xC0) == 0x80;
                    nCodePoint = (nCodePoint << 6) | (next & 0x3F);
                }
                if (!bValid) {
                    AppendCodePoint(strOut, 0xFFFD);
                    ++i;
                    continue;
                }
                AppendCodePoint(strOut, nCodePoint);
                i += nFollowing + 1;
            }
            break;
        }
        case CHARSET_ANSEL:
            for (size_t i = 0; i < nSize; ++i) {
                const unsigned char byte = static_cast<unsigned char>(bytes[i]);
                if (byte >= 0xE0 && byte <= 0xFE) {
                    // A mark comes before its letter: keep it until the letter arrives.
                    const unsigned int nMarkCode = kAnselMarks[byte - 0xE0];
                    if (m_nAnselMarks < int(std::size(m_ansiMarks)))
                        m_ansiMarks[m_nAnselMarks++] = nMarkCode != 0 ? nMarkCode : 0xFE2F;
                    continue;
                }
                unsigned int nCodePoint = byte;
                if (byte >= 0x80 && byte < 0xA1)
                    nCodePoint = 0xFFFD;
                else if (byte >= 0xA1 && byte <= 0xCF)
                    nCodePoint = kAnselSpacing[byte - 0xA1] != 0 ? kAnselSpacing[byte - 0xA1] : 0xFFFD;
                else if (byte > 0xCF)
                    nCodePoint = 0xFFFD;
                AppendCodePoint(strOut, nCodePoint);
                for (int k = 0; k < m_nAnselMarks; ++k)
                    AppendCodePoint(strOut, m_ansiMarks[k]);
                m_nAnselMarks = 0;
            }
            for (int k = 0; k < m_nAnselMarks; ++k)
                AppendCodePoint(strOut, m_ansiMarks[k]);
            m_nAnselMarks = 0;
            break;
        case CHARSET_CP1252:
        case CHARSET_UNKNOWN:
            for (size_t i = 0; i < nSize; ++i) {
                const unsigned char byte = static_cast<unsigned char>(bytes[i]);
                AppendCodePoint(strOut, byte < 0x80 ? byte : Cp1252ToUnicode(byte));
            }
            break;
    }
    FlushPending(strOut);
    return strOut;
}
