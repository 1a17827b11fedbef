/*
 * Reads a conversion option made of a case mode and a list switch, then applies the case change
 * before tidying the list.
 */
#include "fields/field_code_conversion.h"

#include "foundation/colour_codes.h"
#include "foundation/number_text.h"
#include "foundation/string_splitting.h"
#include "foundation/text_utilities.h"

BOOL CFieldCodeConversion::Parse(LPCTSTR pszText)
{
    m_nCaseMode = 0;
    m_nNormaliseList = 0;
    if (pszText == nullptr || *pszText == '\0')
        return TRUE;
    CStringArray parts;
    SplitStringPacked(pszText, &parts, ';', SPLIT_KEEPEMPTY, 0, '(', ')');
    int nCase = 0;
    if (parts.GetSize() < 1 || !ParseInt(parts.GetAt(0), &nCase) || nCase < 0 || nCase > 5)
        return FALSE;
    int nNormalise = 0;
    if (parts.GetSize() >= 2 && !ParseTriState(parts.GetAt(1), &nNormalise))
        return FALSE;
    // Both settings are taken over once both parts have been read, so a bad second part cannot
    // leave the case mode behind. "7" fails on the range 0 to 5.
    m_nCaseMode = nCase;
    m_nNormaliseList = nNormalise;
    return TRUE;
}

CString CFieldCodeConversion::Apply(LPCTSTR pszText) const
{
    if (m_nCaseMode == 0 && m_nNormaliseList == 0)
        return CString(pszText);
    CString strText = ApplyTextCase(pszText, m_nCaseMode);
    if (m_nNormaliseList != 0)
        strText = NormaliseSeparatedList(strText);
    return strText;
}
