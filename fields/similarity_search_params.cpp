/*
 * Turns the similarity search settings into one line of text and back. Saving writes the search
 * text as hexadecimal digits and joins five parts with the string-array codec. Loading resets the
 * object, checks each part into local variables and assigns the members only when all of them
 * pass, so a refused text leaves the defaults and no mixture.
 */
#include "fields/similarity_search_params.h"

#include "foundation/string_array_codec.h"
#include "foundation/text_utilities.h"

#include <cstring>

namespace {

BOOL DecodeHexText(const CString& strHex, CString& strText)
{
    const int nLength = strHex.GetLength();
    if (nLength % 2 != 0)
        return FALSE;
    CString strDecoded;
    for (int i = 0; i < nLength; i += 2) {
        int nByte = 0;
        for (int j = 0; j < 2; ++j) {
            const char ch = strHex[i + j];
            const char* pszDigits = "0123456789abcdef0123456789ABCDEF";
            // strchr also finds the terminating NUL of the digit list, so a NUL character has to
            // be ruled out first.
            const char* pszFound = ch == '\0' ? nullptr : std::strchr(pszDigits, ch);
            if (pszFound == nullptr)
                return FALSE;
            // The list holds the digits twice, in lower and upper case, and the remainder by 16
            // folds both halves together. For "4F" the positions are 4 and 31, giving 4 and 15, so
            // the byte is 4 * 16 + 15 = 79.
            nByte = nByte * 16 + static_cast<int>(pszFound - pszDigits) % 16;
        }
        if (nByte == 0)
            return FALSE; // a text holds no NUL
        strDecoded += static_cast<char>(nByte);
    }
    strText = strDecoded;
    return TRUE;
}

// The decimal type reads a text without a number as 0: a stored threshold must hold one.
BOOL ParseThreshold(const CString& strThreshold, CDecimal& threshold)
{
    // Skips one minus sign and one point, then demands a digit: "80" and "-.5" go on to the
    // decimal parser, while "", "-" and "+5" are refused here.
    const char* pszDigits = strThreshold;
    if (*pszDigits == '-')
        ++pszDigits;
    if (*pszDigits == '.')
        ++pszDigits;
    if (*pszDigits < '0' || *pszDigits > '9')
        return FALSE;
    return threshold.Parse(strThreshold);
}

BOOL ParseFlagLetter(const CString& strFlag, BOOL& bValue)
{
    // The length test also keeps an empty text from reaching the index below.
    if (strFlag.GetLength() != 1)
        return FALSE;
    if (std::strchr("0FNfn", strFlag[0]) != nullptr)
        bValue = FALSE;
    else if (std::strchr("1TYty", strFlag[0]) != nullptr)
        bValue = TRUE;
    else
        return FALSE;
    return TRUE;
}

} // namespace

void CSimilaritySearchParams::Reset() { *this = CSimilaritySearchParams(); }

CString CSimilaritySearchParams::SaveToString() const
{
    CString strHex;
    for (int i = 0; i < m_strText.GetLength(); ++i) {
        char high = 0;
        char low = 0;
        // The cast keeps character codes above 127 from reaching the converter as negative numbers
        // where char is signed.
        ByteToHexDigits(static_cast<BYTE>(m_strText[i]), &high, &low);
        strHex += high;
        strHex += low;
    }
    CStringArray parts;
    parts.Add("a");
    CString strField;
    strField.Format("%d", m_nField);
    parts.Add(strField);
    parts.Add(strHex);
    parts.Add(m_threshold.Format());
    parts.Add(m_bIgnoreExactMatches ? "t" : "f");
    return EncodeStringArray(parts);
}

BOOL CSimilaritySearchParams::LoadFromString(LPCTSTR pszText)
{
    Reset();
    CStringArray parts;
    // The count is tested before parts[0] is read, and the later indexes up to 4 rely on it too.
    if (pszText == nullptr || !DecodeStringArray(pszText, parts) || parts.GetSize() != 5 || parts[0] != "a")
        return FALSE;
    UINT nField = 0;
    CString strText;
    CDecimal threshold;
    BOOL bIgnore = TRUE;
    if (!ParseUInt(parts[1], &nField) || nField < 1 || nField > 88 || !DecodeHexText(parts[2], strText) ||
        !ParseThreshold(parts[3], threshold) || !ParseFlagLetter(parts[4], bIgnore))
        return FALSE;
    m_nField = static_cast<int>(nField);
    m_strText = strText;
    m_threshold = threshold;
    m_bIgnoreExactMatches = bIgnore;
    return TRUE;
}
