#include "fields/date_field_val.h"

#include "fields/date_field_compare_data.h"
#include "fields/date_field_match_data.h"
#include "fields/date_field_replace_data.h"
#include "fields/field_family_support.h"
#include "foundation/date_format.h"

#include <cstring>

IMPLEMENT_DYNCREATE(CDateFieldVal, CFieldVal)

int ComparePartialDates(const CDate& a, const CDate& b)
{
    if (a.m_nYear != b.m_nYear)
        return a.m_nYear < b.m_nYear ? -1 : 1;
    if (a.m_nMonth == 0 || b.m_nMonth == 0)
        return 0;
    if (a.m_nMonth != b.m_nMonth)
        return a.m_nMonth < b.m_nMonth ? -1 : 1;
    if (a.m_nDay == 0 || b.m_nDay == 0)
        return 0;
    return a.m_nDay == b.m_nDay ? 0 : (a.m_nDay < b.m_nDay ? -1 : 1);
}

CString GetDateImportPattern(LPCTSTR pszOptions)
{
    if (pszOptions != nullptr && std::strlen(pszOptions) >= 3 && std::strncmp(pszOptions, "A:", 2) == 0)
        return CString(pszOptions + 2);
    return g_strImportTextDateFormat;
}

CString MakeDateImportOptions(LPCTSTR pszPattern) { return CString("A:") + (pszPattern != nullptr ? pszPattern : ""); }

CDateFieldVal::CDateFieldVal(EField nField) : CTypedFieldVal(nField, CDate()) {}

void CDateFieldVal::SetDate(const CDate& date)
{
    m_value = date;
    m_bNotSet = date.m_nYear == 0;
}

BOOL CDateFieldVal::Matches(const CFieldMatchData* pCondition, CReg*, int) const
{
    const CDateFieldMatchData* c = dynamic_cast<const CDateFieldMatchData*>(pCondition);
    const BOOL bTest =
        c != nullptr && IsSet() && ComparisonKindHolds(c->m_nKind, ComparePartialDates(m_value, c->m_date));
    return MatchesByMode(this, pCondition, bTest);
}

CFieldCompareData* CDateFieldVal::CreateCompareData(EField nField, CReg*, BOOL) const
{
    return new CDateFieldCompareData(nField, TRUE);
}

CFieldMatchData* CDateFieldVal::CreateMatchData(EField nField, CReg*) const
{
    CDate today;
    today.SetToday();
    return new CDateFieldMatchData(nField, MATCH_MODE_VALUE, KIND_EQUAL, today);
}

void CDateFieldVal::AppendEqualsCondition(CEntMatchData& condition) const
{
    CDateFieldMatchData* p = new CDateFieldMatchData(m_nField);
    p->CopyFrom(this);
    AppendFieldCondition(condition, p);
}

BOOL CDateFieldVal::ApplyReplace(const CFieldReplaceData* pReplace)
{
    const CDateFieldReplaceData* r = dynamic_cast<const CDateFieldReplaceData*>(pReplace);
    if (r == nullptr)
        return FALSE;
    int nNotSet = -1;
    const BOOL bResult = r->Apply(IsNotSet(), m_value, nNotSet);
    if (nNotSet == 1 && IsSet()) {
        m_bNotSet = TRUE;
        return TRUE;
    }
    if (nNotSet == 0 && IsNotSet()) {
        m_bNotSet = FALSE;
        return TRUE;
    }
    return bResult;
}

CFieldReplaceData* CDateFieldVal::CreateReplaceData(EField nField) const
{
    CDateFieldReplaceData* p = new CDateFieldReplaceData(nField);
    if (IsSet())
        p->InitFromValue(this);
    return p;
}

CString CDateFieldVal::GetText() const { return IsSet() ? FormatDate(m_value, g_strOutputDateFormat) : CString(); }

CString CDateFieldVal::GetDefaultText() const { return MakeDateImportOptions(g_strImportTextDateFormat); }

CString CDateFieldVal::GetImportOptionsText(LPCTSTR pszOptions) const
{
    CStringArray patterns, descriptions;
    SplitFormatList(g_aszInputDateFormats, g_nInputDateFormats, patterns, descriptions);
    CDate today;
    today.SetToday();
    return DescribeDateFormat(GetDateImportPattern(pszOptions), patterns, descriptions, today);
}

CString CDateFieldVal::GetEditText() const
{
    return m_value.IsEmpty() ? CString() : FormatDate(m_value, "dd-mmm-yyyy");
}

int CDateFieldVal::DecodeImportText(CReg*, LPCTSTR pszText, LPCTSTR pszOptions, CFieldValArray& values)
{
    values.DeleteAll();
    CDateFieldVal* pValue = new CDateFieldVal(m_nField);
    if (pszText != nullptr && *pszText != '\0') {
        CDate date;
        if (!ParseDate(date, pszText, GetDateImportPattern(pszOptions), FALSE, nullptr, TRUE)) {
            delete pValue;
            return 0;
        }
        pValue->SetDate(date);
    }
    values.Add(pValue);
    return int(values.GetSize());
}

CString CDateFieldVal::GetImportTextProblem(LPCTSTR pszText, LPCTSTR pszOptions) const
{
    CDate date;
    CString strError;
    if (pszText == nullptr || ParseDate(date, pszText, GetDateImportPattern(pszOptions), FALSE, &strError, TRUE))
        return CString();
    // One line of sentences: the parser keeps its expected-format line apart for a box.
    strError.Replace("\n\n", ". ");
    if (!strError.IsEmpty() && strError.Right(1) != ".")
        strError += ".";
    return strError;
}

CString CDateFieldVal::FormatWithParams(const CStringArray& params, CReg*, int nPurpose) const
{
    if (IsNotSet())
        return CString();
    if (nPurpose == 1)
        return FormatDate(m_value, g_strExportDateFormat);
    if (nPurpose == 2)
        return FormatDate(m_value, "yyyy/mm/dd");
    return FormatDateByParams(m_value, params);
}

CString FormatDateByParams(const CDate& date, const CStringArray& params)
{
    CString strPattern = g_strOutputDateFormat;
    CString strRefText, strRefPattern;
    for (INT_PTR i = 0; i < params.GetSize(); ++i) {
        const CString& strParam = params.GetAt(i);
        CString strValue;
        if (GetNamedParam(strParam, "fmt=", strValue))
            strPattern = strValue;
        else if (GetNamedParam(strParam, "rel=", strValue))
            strRefText = strValue;
        else if (GetNamedParam(strParam, "relfmt=", strValue))
            strRefPattern = strValue;
    }
    CDate ref;
    if (!strRefText.IsEmpty() && !strRefPattern.IsEmpty()) {
        if (!ParseDate(ref, strRefText, strRefPattern, FALSE))
            ref.SetEmpty();
    } else {
        ref.SetToday();
    }
    return FormatDate(date, strPattern, ref.m_nYear, ref.m_nMonth, ref.m_nDay);
}

CString CDateFieldVal::GetCanonicalText() const { return m_bNotSet ? CString() : FormatDate(m_value, "yyyy/mm/dd"); }

CString CDateFieldVal::GetXmlTypeName() const { return CString("date"); }

CString CDateFieldVal::GetXmlValue() const
{
    const int nYear = m_value.m_nYear;
    const int nMonth = m_value.m_nMonth;
    const int nDay = m_value.m_nDay;
    CString strText;
    if (nYear < 0 || nYear > 9999 || nMonth < 0 || nMonth > 99 || nDay < 0 || nDay > 99) {
        strText.Format("%04d%02d%02d", nYear, nMonth, nDay);
        return strText;
    }
    // Eight digits, as "%04d%02d%02d" writes them, without formatting (an export writes
    // several dates for every record).
    const char digits[8] = {char('0' + nYear / 1000), char('0' + nYear / 100 % 10), char('0' + nYear / 10 % 10),
                            char('0' + nYear % 10),   char('0' + nMonth / 10),      char('0' + nMonth % 10),
                            char('0' + nDay / 10),    char('0' + nDay % 10)};
    strText.SetString(digits, 8);
    return strText;
}
