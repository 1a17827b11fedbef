/*
 * Builds the stored text of an export layout by nesting encoded lists: each column is encoded by
 * itself, the columns together form one encoded item, and that item sits in the layout's own list.
 * Items are told apart by position, so empty ones are added too.
 */
#include "records/export_layout_texts.h"

#include "foundation/string_array_codec.h"

namespace {

// Reset values: comma, no quotation, headings on, columns mode, nothing transliterated.
CString MakeLayoutText(const CStringArray& columns, BOOL bTab, BOOL bExpansion, LPCTSTR pszExpansionText)
{
    CStringArray items;
    items.Add("d");
    items.Add(";");
    items.Add("");
    items.Add(EncodeStringArray(columns));
    items.Add(bTab ? "t" : "c");
    items.Add("n");
    items.Add("t");
    items.Add(bExpansion ? "t" : "f");
    items.Add(pszExpansionText != nullptr ? pszExpansionText : "");
    items.Add("f");
    return EncodeStringArray(items);
}

CString MakeColumnText(const CString& strEntry)
{
    // Splits at the first semicolon only: "12;Name;x" gives code "12" and label "Name;x". Without
    // one, the whole entry is the code and the label is empty.
    const int nSeparator = strEntry.Find(';');
    CStringArray items;
    items.Add("b");
    items.Add(nSeparator < 0 ? strEntry : strEntry.Left(nSeparator));
    items.Add(EncodeStringArray(CStringArray()));
    items.Add(nSeparator < 0 ? CString() : strEntry.Mid(nSeparator + 1));
    items.Add("");
    return EncodeStringArray(items);
}

} // namespace

CString MakeDefaultExportLayoutText(LPCTSTR pszExpansionText)
{
    return MakeLayoutText(CStringArray(), FALSE, TRUE, pszExpansionText);
}

CString MakeExportLayoutTextFromFields(const char* const* ppEntries, int nEntries, BOOL bTab)
{
    CStringArray columns;
    for (int i = 0; i < nEntries; ++i)
        columns.Add(MakeColumnText(ppEntries[i]));
    return MakeLayoutText(columns, bTab, FALSE, nullptr);
}
