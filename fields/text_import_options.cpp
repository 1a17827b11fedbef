/*
 * Turns the option text of a text import column into a CTextImportOptions and back, and words the
 * options for display. Parsing and formatting rely on the same field order, so a change to one
 * needs the same change in the other. The description names only the settings that apply to the
 * column's line mode.
 */
#include "fields/text_import_options.h"

#include "foundation/colour_codes.h"
#include "foundation/number_text.h"

void ParseTextImportOptions(LPCTSTR pszOptions, CTextImportOptions& options)
{
    // Starting from the defaults means that a missing or unreadable field simply leaves its option
    // unused.
    options = CTextImportOptions();
    CString strRest(pszOptions != nullptr ? pszOptions : "");
    CString fields[4];
    // Only the first three commas separate. For "1,;,names,t" the loop takes "1", ";" and "names",
    // and the remaining "t" becomes the fourth field.
    for (int i = 0; i < 3; ++i) {
        const int nComma = strRest.Find(',');
        if (nComma < 0) {
            fields[i] = strRest;
            // Emptied so that the last field found isn't taken a second time as the fourth.
            strRest.Empty();
            break;
        }
        fields[i] = strRest.Left(nComma);
        strRest = strRest.Mid(nComma + 1);
    }
    fields[3] = strRest;
    int nCase = 0;
    if (ParseInt(fields[0], &nCase) && nCase >= 0 && nCase <= 5)
        options.m_nCase = nCase;
    options.m_strSplit = fields[1];
    options.m_strLookupTable = fields[2];
    int nKey = 0;
    options.m_bExternalKey = ParseTriState(fields[3], &nKey) && nKey == 1;
}

CString FormatTextImportOptions(const CTextImportOptions& options)
{
    CString strText;
    strText.Format("%d,%s,%s,%s", options.m_nCase, (LPCTSTR)options.m_strSplit, (LPCTSTR)options.m_strLookupTable,
                   options.m_bExternalKey ? "t" : "f");
    return strText;
}

CString DescribeTextCase(int nCase)
{
    switch (nCase) {
        case 1: return CString("make UPPER CASE");
        case 2: return CString("make lower case");
        case 3: return CString("make Sentence case.");
        case 4: return CString("make Title Case");
        case 5: return CString("tOGGLE cASE");
        default: return CString();
    }
}

CString DescribeTextImportOptions(const CTextImportOptions& options, BOOL bMultiLine)
{
    CString strText;
    auto append = [&strText](const CString& strPart) {
        if (strPart.IsEmpty())
            return;
        if (!strText.IsEmpty())
            strText += ", ";
        strText += strPart;
    };
    append(DescribeTextCase(options.m_nCase));
    if (bMultiLine) {
        if (!options.m_strSplit.IsEmpty())
            append("multiline split at " + options.m_strSplit);
    } else {
        if (!options.m_strLookupTable.IsEmpty())
            append("lookup via " + options.m_strLookupTable);
        if (options.m_bExternalKey)
            append("external key");
    }
    return strText;
}
