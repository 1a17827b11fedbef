/*
 * Turns what a user types in the simple search into a condition set. ParseSimpleSearchQuery cuts
 * the query into terms and fills two parallel arrays, the terms and their match flags.
 * BuildSimpleSearchCondition then pairs each term with each field pair, so 2 terms and 3 pairs
 * give 6 conditions.
 */
#include "fields/simple_search_query.h"

#include "fields/ent_match_data.h"
#include "fields/ref_field_match_data.h"
#include "fields/text_field_match_data.h"

namespace {

void AddTerm(const CString& strWritten, CStringArray& terms, CDWordArray& modes)
{
    CString strTerm(strWritten);
    // A leading "*" lets the value begin before the term, a trailing one lets it go on after.
    DWORD nFlags = 0;
    if (!strTerm.IsEmpty() && strTerm[0] == '*') {
        strTerm = strTerm.Mid(1);
        nFlags |= TEXT_MATCH_RIGHT;
    }
    // The emptiness test is repeated because a lone "*" has already lost its only character above.
    if (!strTerm.IsEmpty() && strTerm[strTerm.GetLength() - 1] == '*') {
        strTerm = strTerm.Left(strTerm.GetLength() - 1);
        nFlags |= TEXT_MATCH_LEFT;
    }
    if (strTerm.IsEmpty())
        return;
    // A bare word is found anywhere, as is a word starred on both sides.
    if (nFlags == 0)
        nFlags = TEXT_MATCH_CONTAINS;
    // Both arrays grow together, so an index into one is valid for the other.
    terms.Add(strTerm);
    modes.Add(nFlags | TEXT_MATCH_IGNORE_CASE);
}

} // namespace

BOOL ParseSimpleSearchQuery(LPCTSTR pszQuery, CStringArray& terms, CDWordArray& modes)
{
    terms.RemoveAll();
    modes.RemoveAll();
    if (pszQuery == nullptr)
        return FALSE;
    CString strTerm;
    int nDepth = 0;
    for (const char* p = pszQuery; *p != '\0'; ++p) {
        const char ch = *p;
        // The depth keeps spaces inside parentheses from splitting: "a (b c) d" gives "a", "(b c)"
        // and "d". A stray ")" leaves the depth at 0, and after an unclosed "(" the rest of the
        // query is one term.
        if (ch == '(')
            ++nDepth;
        else if (ch == ')' && nDepth > 0)
            --nDepth;
        if (ch == ' ' && nDepth == 0) {
            AddTerm(strTerm, terms, modes);
            strTerm.Empty();
        } else
            strTerm += ch;
    }
    // The last term has no space after it to trigger the split, so it is added here.
    AddTerm(strTerm, terms, modes);
    return terms.GetSize() > 0 ? TRUE : FALSE;
}

void BuildSimpleSearchCondition(const CStringArray& terms, const CDWordArray& modes, const CDWordArray& pairs,
                                CEntMatchData& condition)
{
    condition.RemoveAll();
    condition.m_bRelaxed = TRUE;
    for (INT_PTR t = 0; t < terms.GetSize(); ++t) {
        // A term beyond the end of the flags array is searched anywhere in the value, ignoring
        // case.
        const int nFlags = t < modes.GetSize() ? int(modes[t]) : TEXT_MATCH_CONTAINS | TEXT_MATCH_IGNORE_CASE;
        for (INT_PTR j = 0; j < pairs.GetSize(); ++j) {
            // A pair of 0x00050003 gives field 5 here and field 3 of the linked record; with 0 in
            // the low half the text condition is on field 5 itself.
            const EField nFirst = static_cast<EField>(pairs[j] >> 16);
            const EField nSecond = static_cast<EField>(pairs[j] & 0xFFFF);
            CTextFieldMatchData text(nSecond != field_none ? nSecond : nFirst, MATCH_MODE_VALUE, nFlags, terms[t]);
            if (nSecond != field_none)
                condition.m_conditions.Add(new CRefFieldMatchData(nFirst, MATCH_MODE_VALUE, &text));
            else
                condition.m_conditions.Add(static_cast<CFieldMatchData*>(text.Clone()));
        }
    }
}
