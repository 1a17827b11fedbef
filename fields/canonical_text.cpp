/*
 * Formats numbers and dates with fixed patterns; year 2024, month 3, day 5 gives "2024/03/05".
 */
#include "fields/canonical_text.h"

CString FormatIntText(int nValue)
{
    CString strText;
    strText.Format("%d", nValue);
    return strText;
}

CString FormatCanonicalDate(const CDate& date)
{
    CString strText;
    strText.Format("%04d/%02d/%02d", date.m_nYear, date.m_nMonth, date.m_nDay);
    return strText;
}
