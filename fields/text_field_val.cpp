/*
 * Implements the text value of a field, from comparing, matching and replacing to display, import
 * and XML output, and a variant that splits one imported text into several fields. Whether a value
 * is set is kept apart from its text, and methods check it before using the text. SetTextValue
 * ties the two together by marking an empty text as not set, and import and replace both store
 * through it. Compare and Matches work out a result for set values and leave missing values and
 * modes to shared helpers. The variant's import runs the ordinary one first and then takes its
 * single result apart.
 */
#include "fields/text_field_val.h"

#include "fields/bool_field_val.h"
#include "fields/field_array.h"
#include "fields/field_family_support.h"
#include "fields/text_field_compare_data.h"
#include "fields/text_field_match_data.h"
#include "fields/text_field_replace_data.h"
#include "fields/text_import_options.h"
#include "foundation/string_lists.h"
#include "foundation/string_splitting.h"
#include "foundation/string_utils.h"
#include "foundation/text_utilities.h"

#include <cstring>

IMPLEMENT_DYNCREATE(CTextFieldVal, CFieldVal)
IMPLEMENT_DYNCREATE(CImportAmalgamFieldVal, CTextFieldVal)

BOOL (*CTextFieldVal::s_pfnLookupImportText)(LPCTSTR, LPCTSTR, CString&) = nullptr;

CTextFieldVal::CTextFieldVal(EField nField) : CTypedFieldVal(nField) {}

int CTextFieldVal::CompareValues(const CString& a, const CString& b)
{
    // Plain byte order, reduced to -1, 0 or 1, since strcmp promises just the sign. Here "a" comes
    // after "B", unlike in Compare, which ignores case.
    const int r = std::strcmp(a, b);
    return r == 0 ? 0 : (r < 0 ? -1 : 1);
}

int CTextFieldVal::Compare(const CFieldVal* pOther, const CFieldCompareData* pKey, CReg*, int) const
{
    const CTextFieldVal* o = dynamic_cast<const CTextFieldVal*>(pOther);
    int nSet = 0;
    if (o != nullptr && IsSet() && o->IsSet()) {
        const CTextFieldCompareData* k = dynamic_cast<const CTextFieldCompareData*>(pKey);
        // Case folding and empty-last are added whatever the key says, which keeps this in step
        // with the sort keys. Without a text key, whole texts are compared.
        const UINT nFlags = (k != nullptr ? UINT(k->m_nFlags) : 0u) | CT_IGNORECASE | CT_EMPTYLAST;
        nSet = CompareText(m_value, o->m_value, nFlags);
    }
    // nSet stays 0 unless both values are set; the helper ranks the other cases.
    return CompareWithMissingLast(this, pOther, pKey, nSet);
}

BOOL CTextFieldVal::Matches(const CFieldMatchData* pCondition, CReg*, int) const
{
    const CTextFieldMatchData* c = dynamic_cast<const CTextFieldMatchData*>(pCondition);
    // The mask keeps the two kind bits and the ignore-case bit.
    const BOOL bTest = c != nullptr && IsSet() && TextHasAffix(m_value, c->m_strPattern, UINT(c->m_nFlags) & 7u);
    return MatchesByMode(this, pCondition, bTest);
}

CFieldCompareData* CTextFieldVal::CreateCompareData(EField nField, CReg*, BOOL) const
{
    return new CTextFieldCompareData(nField, TRUE, 0);
}

CFieldMatchData* CTextFieldVal::CreateMatchData(EField nField, CReg*) const
{
    return new CTextFieldMatchData(nField, MATCH_MODE_VALUE, TEXT_MATCH_LEFT | TEXT_MATCH_IGNORE_CASE, "");
}

void CTextFieldVal::AppendEqualsCondition(CEntMatchData& condition) const
{
    CTextFieldMatchData* p = new CTextFieldMatchData(m_nField);
    // A value that is not set gives a condition with the mode MATCH_MODE_NOT_SET, not one on an
    // empty pattern.
    p->CopyFrom(this);
    AppendFieldCondition(condition, p);
}

BOOL CTextFieldVal::ApplyReplace(const CFieldReplaceData* pReplace)
{
    const CTextFieldReplaceData* r = dynamic_cast<const CTextFieldReplaceData*>(pReplace);
    if (r == nullptr)
        return FALSE;
    const BOOL bMatches = IsSet() && TextHasAffix(m_value, r->m_strMatch, UINT(r->m_nMatchFlags) & 7u);
    // A result of 0 or more is final and is returned as the answer; a negative one means that the
    // new text must still be worked out below.
    const int nFrame = ApplyReplaceFrame(*this, r->m_nMode, bMatches, r->m_bClear);
    if (nFrame >= 0) {
        if (IsNotSet())
            m_value.Empty(); // a value that is not set holds no text
        return nFrame;
    }
    const CString strOld = IsSet() ? m_value : CString();
    const int m = r->m_strMatch.GetLength();
    CString strNew;
    if (!r->m_bReplaceMatching) {
        strNew = r->m_strOverwrite;
    } else {
        switch (r->m_nMatchFlags & TEXT_MATCH_KIND_MASK) {
            case TEXT_MATCH_EXACT: strNew = r->m_strReplacement; break;
            case TEXT_MATCH_LEFT:
                // With "Re" as the match and "X" as the replacement, "Red" becomes "Xd". The
                // length is capped so that a match longer than the text leaves nothing of it.
                strNew = r->m_strReplacement + strOld.Mid(m < strOld.GetLength() ? m : strOld.GetLength());
                break;
            case TEXT_MATCH_RIGHT:
                // The mirror case: "ed" replaced by "X" turns "Red" into "RX".
                strNew = strOld.Left(strOld.GetLength() > m ? strOld.GetLength() - m : 0) + r->m_strReplacement;
                break;
            default: {
                const BOOL bIgnoreCase = (r->m_nMatchFlags & TEXT_MATCH_IGNORE_CASE) != 0;
                const char* pStart = strOld;
                const char* p = pStart;
                // The test on m stops an empty match text from looping for ever, as p would not
                // advance; the old text is then kept whole.
                while (*p != '\0' && m > 0) {
                    const char* pFound = bIgnoreCase ? FindIgnoringAccentsAndCase(p, r->m_strMatch)
                                                     : FindIgnoringAccents(p, r->m_strMatch);
                    if (pFound == nullptr)
                        break;
                    strNew += CString(p, int(pFound - p));
                    strNew += r->m_strReplacement;
                    // The search goes on behind the match in the old text, so inserted text is not
                    // searched again. Replacing "b" by "x" in "abcabc" gives "axcaxc" for all
                    // occurrences and "axcabc" for the first.
                    p = pFound + m;
                    if (!r->m_bAllOccurrences)
                        break;
                }
                // Adds what follows the last match, or the whole text when nothing was found.
                strNew += p;
                break;
            }
        }
    }
    // Trimmed before the comparison, so a result that differs just by trimmed space is not
    // reported as a change.
    TrimString(strNew);
    if (IsSet() && strNew == m_value)
        return FALSE;
    SetTextValue(strNew);
    return TRUE;
}

CFieldReplaceData* CTextFieldVal::CreateReplaceData(EField nField) const
{
    CTextFieldReplaceData* p = new CTextFieldReplaceData(nField);
    if (IsSet())
        p->InitFromValue(this);
    return p;
}

CString CTextFieldVal::GetText() const
{
    if (IsNotSet())
        return CString();
    // A text without a line feed is returned unsplit. Otherwise the lines are joined and empty
    // ones dropped: "A", an empty line and "B" give "A, B".
    if (m_value.Find('\n') < 0)
        return m_value;
    CStringArray lines;
    SplitLines(lines, m_value);
    CString strText;
    for (INT_PTR i = 0; i < lines.GetSize(); ++i) {
        if (!lines.GetAt(i).IsEmpty())
            AppendWithSeparator(strText, lines.GetAt(i), ", ");
    }
    return strText;
}

CString CTextFieldVal::GetDefaultText() const { return FormatTextImportOptions(CTextImportOptions()); }

CString CTextFieldVal::GetImportOptionsText(LPCTSTR pszOptions) const
{
    CTextImportOptions options;
    ParseTextImportOptions(pszOptions, options);
    return DescribeTextImportOptions(options, IsMultiLineTextField(nullptr, m_nField));
}

CString CTextFieldVal::GetEditText() const
{
    if (IsNotSet())
        return CString();
    // Shows the first line as a hint that more follows: "A\r\nB" gives "A...".
    const int nBreak = m_value.Find("\r\n");
    return nBreak >= 0 ? m_value.Left(nBreak) + "..." : m_value;
}

int CTextFieldVal::DecodeImportText(CReg* pContext, LPCTSTR pszText, LPCTSTR pszOptions, CFieldValArray& values)
{
    values.DeleteAll();
    CTextImportOptions options;
    ParseTextImportOptions(pszOptions, options);
    // The case is changed first, so both the separator search and the table lookup see the changed
    // text.
    CString strText = ApplyTextCase(pszText != nullptr ? pszText : "", options.m_nCase);
    if (IsMultiLineTextField(pContext, m_nField)) {
        if (!options.m_strSplit.IsEmpty()) {
            // Separators become line feeds, so they and existing breaks split alike. With ";" the
            // text "a; ;b" gives "a", a blank and "b"; trimming before the removal of empty
            // strings is what drops the blank. The result is "a\r\nb" after the conversion below.
            strText.Replace(options.m_strSplit, "\n");
            CStringArray lines;
            SplitString(strText, &lines, "\n", 0, 0, '(', ')');
            TrimStringArray(lines);
            RemoveEmptyStrings(&lines);
            strText = JoinStringRange(lines, "\n");
        }
        strText = ConvertLfToCrLf(strText);
    } else if (!options.m_strLookupTable.IsEmpty() && s_pfnLookupImportText != nullptr) {
        // The lookup is an optional hook, null until installed, and applies to single-line fields.
        // When it finds nothing, the text stays as it is.
        CString strValue;
        if (s_pfnLookupImportText(options.m_strLookupTable, strText, strValue))
            strText = strValue;
    }
    CTextFieldVal* pValue = new CTextFieldVal(m_nField);
    // An empty text still yields one entry, marked as not set, so the count returned is 1.
    pValue->SetTextValue(strText);
    values.Add(pValue);
    return int(values.GetSize());
}

CString CTextFieldVal::FormatWithParams(const CStringArray& params, CReg*, int) const
{
    const CString strText = IsSet() ? m_value : CString();
    if (params.GetSize() == 0 || params.GetAt(0).CompareNoCase("filename") != 0)
        return strText;
    // A forward slash is looked for when there is no backslash at all: "C:\pics\x.jpg" gives
    // "x.jpg", but "C:\a/b" gives "a/b". A text ending in the separator gives an empty name.
    int nSlash = strText.ReverseFind('\\');
    if (nSlash < 0)
        nSlash = strText.ReverseFind('/');
    return nSlash >= 0 ? strText.Mid(nSlash + 1) : strText;
}

CString CTextFieldVal::GetCanonicalText() const { return IsSet() ? m_value : CString(); }

CString CTextFieldVal::GetXmlTypeName() const { return CString("string"); }

CString CTextFieldVal::GetXmlValue() const
{
    if (IsNotSet())
        return CString();
    // A text of one line (most are) is escaped as it is, without splitting it.
    if (std::strpbrk(m_value.GetString(), "\r\n") == nullptr)
        return EscapeXmlText(m_value);
    // Splitting and rejoining turns the stored CR LF breaks into single line feeds before
    // escaping.
    CStringArray lines;
    SplitLines(lines, m_value);
    return EscapeXmlText(JoinStringRange(lines, "\n"));
}

void CTextFieldVal::SetText(LPCTSTR pszText) { SetValue(CString(pszText != nullptr ? pszText : "")); }

// The choice for text that may be empty: it derives m_bNotSet from the text, while SetText hands
// even an empty text to SetValue.
void CTextFieldVal::SetTextValue(LPCTSTR pszText)
{
    m_value = pszText != nullptr ? pszText : "";
    m_bNotSet = m_value.IsEmpty();
}

CImportAmalgamFieldVal::CImportAmalgamFieldVal(EField nField) : CTextFieldVal(nField) {}

// Keeps the derived type, so that a copy still splits its text on import.
CCloneableObject* CImportAmalgamFieldVal::Clone() const
{
    CImportAmalgamFieldVal* pCopy = new CImportAmalgamFieldVal(m_nField);
    pCopy->CopyFrom(this);
    return pCopy;
}

void CImportAmalgamFieldVal::GetSourceFields(CFieldArray& fields) const
{
    // The order of the paired and tripled fields must match the order in which DecodeImportText
    // adds their values.
    fields.RemoveAll();
    if (m_nField == x_sexandstatus) {
        fields.Add(a_flag_male);
        fields.Add(a_flag_entire);
    } else if (m_nField == x_fullcontactname) {
        fields.Add(c_str_title);
        fields.Add(c_str_forename);
        fields.Add(c_str_surname);
    } else
        fields.Add(m_nField);
}

namespace {

CTextFieldVal* NewTextPart(EField nField, const CString& strText)
{
    CTextFieldVal* pValue = new CTextFieldVal(nField);
    pValue->SetTextValue(strText);
    return pValue;
}

} // namespace

int CImportAmalgamFieldVal::DecodeImportText(CReg* pContext, LPCTSTR pszText, LPCTSTR pszOptions,
                                             CFieldValArray& values)
{
    // Applies the case, split and lookup options. Its result is a CTextFieldVal, which the cast
    // below relies on, and its text is copied out before DeleteAll clears the array.
    CTextFieldVal::DecodeImportText(pContext, pszText, pszOptions, values);
    CString strText;
    if (values.GetSize() > 0 && values.GetAt(0) != nullptr && values.GetAt(0)->IsSet())
        strText = static_cast<CTextFieldVal*>(values.GetAt(0))->m_value;
    values.DeleteAll();
    if (m_nField == x_sexandstatus) {
        // The letters are tested in upper case, whatever case the import options produced.
        strText.MakeUpper();
        CBOOLFieldVal* pSex = new CBOOLFieldVal(a_flag_male);
        if (!strText.IsEmpty() && strText[0] == 'M')
            pSex->SetValue(TRUE);
        else if (!strText.IsEmpty() && strText[0] == 'F')
            pSex->SetValue(FALSE);
        CBOOLFieldVal* pStatus = new CBOOLFieldVal(a_flag_entire);
        // The second letter decides: "mn" gives TRUE and FALSE, while "f" gives FALSE and TRUE.
        pStatus->SetValue(!(strText.GetLength() >= 2 && strText[1] == 'N'));
        values.Add(pSex);
        values.Add(pStatus);
    } else if (m_nField == x_fullcontactname) {
        CString strSurname;
        CString strTitle;
        CString strForenames;
        SplitContactName(strText, &strSurname, &strTitle, &strForenames);
        // An empty part is added as a value that is not set, so the three positions stay fixed.
        // Note that SplitContactName takes the surname first, whereas here it comes last.
        values.Add(NewTextPart(c_str_title, strTitle));
        values.Add(NewTextPart(c_str_forename, strForenames));
        values.Add(NewTextPart(c_str_surname, strSurname));
    }
    return int(values.GetSize());
}
