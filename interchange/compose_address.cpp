/*
 * Builds a multi-line address from up to six parts and settles which country it belongs to.
 * ComposeAddress picks one of three layouts, and the two append helpers skip empty parts so that
 * no blank lines or stray commas appear.
 */
#include "interchange/compose_address.h"

namespace {

CString TextOf(LPCTSTR pszText) { return pszText != nullptr ? CString(pszText) : CString(); }

// Appends a part on a line of its own (nothing for an empty part).
void AppendLine(CString& strAddress, const CString& strPart)
{
    // The separator goes before a part, never after it, so the text has no line break at its end.
    if (strPart.IsEmpty())
        return;
    if (!strAddress.IsEmpty())
        strAddress += "\r\n";
    strAddress += strPart;
}

// Appends the second part after the first with ", " on one line; on a line of its own
// when the first is empty.
void AppendJoined(CString& strAddress, const CString& strFirst, const CString& strSecond)
{
    // For example, "Leeds" and "LS1" give the line "Leeds, LS1"; with either one empty, the other
    // stands alone.
    AppendLine(strAddress, strFirst);
    if (strSecond.IsEmpty())
        return;
    if (strFirst.IsEmpty())
        AppendLine(strAddress, strSecond);
    else
        strAddress += ", " + strSecond;
}

} // namespace

BOOL IsUnitedStatesName(LPCTSTR pszCountry)
{
    static const char* const kNames[] = {"United States", "United States of America", "US", "USA", "U.S", "U.S.A"};
    const CString strCountry = TextOf(pszCountry);
    for (const char* pszName : kNames)
        if (strCountry.CompareNoCase(pszName) == 0)
            return TRUE;
    return FALSE;
}

void ComposeAddress(LPCTSTR pszPart1, LPCTSTR pszPart2, LPCTSTR pszPart3, LPCTSTR pszPart4, LPCTSTR pszPart5,
                    LPCTSTR pszPart6, LPCTSTR pszCountry, BOOL bAlwaysShowCountry, LPCTSTR pszHomeCountry,
                    CString& strAddress, CString& strCountry)
{
    // Copies are taken before the results are written, so an input may point into the old text of
    // strAddress or strCountry.
    const CString parts[6] = {TextOf(pszPart1), TextOf(pszPart2), TextOf(pszPart3),
                              TextOf(pszPart4), TextOf(pszPart5), TextOf(pszPart6)};
    BOOL bAnyPart = FALSE;
    for (const CString& strPart : parts)
        if (!strPart.IsEmpty())
            bAnyPart = TRUE;
    CString strTheCountry = TextOf(pszCountry);
    const CString strHome = TextOf(pszHomeCountry);
    // Without any part the home country is not assumed: the address is empty and strCountry is
    // just what was passed.
    if (bAnyPart && strTheCountry.IsEmpty())
        strTheCountry = strHome;
    strCountry = strTheCountry;
    strAddress.Empty();
    if (!bAnyPart)
        return;
    // The comparison is exact, including case: "USA" with the home country "United States" counts
    // as foreign and gets a country line.
    if (bAlwaysShowCountry || strTheCountry != strHome) {
        for (int i = 0; i < 4; ++i)
            AppendLine(strAddress, parts[i]);
        AppendJoined(strAddress, parts[4], parts[5]);
        AppendLine(strAddress, strTheCountry);
    } else if (IsUnitedStatesName(strTheCountry)) {
        for (int i = 0; i < 3; ++i)
            AppendLine(strAddress, parts[i]);
        // With "1 Main St", "", "", "Austin", "TX", "78701" this gives three lines: "1 Main St",
        // "Austin, TX" and "78701".
        AppendJoined(strAddress, parts[3], parts[4]);
        AppendLine(strAddress, parts[5]);
    } else {
        for (int i = 0; i < 4; ++i)
            AppendLine(strAddress, parts[i]);
        AppendJoined(strAddress, parts[4], parts[5]);
    }
}
