#include "fields/simple_search_query.h"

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
    if (!strTerm.IsEmpty() && strTerm[strTerm.GetLength() - 1] == '*') {
        strTerm = strTerm.Left(strTerm.GetLength() - 1);
        nFlags |= TEXT_MATCH_LEFT;
    }
    if (strTerm.IsEmpty())
        return;
    // A bare word is found anywhere, as is a word starred on both sides.
    if (nFlags == 0)
        nFlags = TEXT_MATCH_CONTAINS;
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
    AddTerm(strTerm, terms, modes);
    return terms.GetSize() > 0 ? TRUE : FALSE;
}
