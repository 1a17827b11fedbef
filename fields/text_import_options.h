// The option text of a text import column: four fields separated by commas, the case
// conversion (0 to 5), the split text of a multi-line field, the lookup table of a
// single-line field, and "t" or "f" for the external key mark. Neither text may hold a
// comma. An empty or unreadable text means no preparation.
#pragma once

#include "platform/core/afx.h"

// Mode flags of a text import column (its description, its dialog): a column of a
// fixed-width file, with its position; a GEDCOM column, with its tag.
#define IMPORTITEM_FIXED_WIDTH 0x01
#define IMPORTITEM_GEDCOM 0x02

struct CTextImportOptions {
    int m_nCase = 0;
    CString m_strSplit;
    CString m_strLookupTable;
    BOOL m_bExternalKey = FALSE;
};

void ParseTextImportOptions(LPCTSTR pszOptions, CTextImportOptions& options);
CString FormatTextImportOptions(const CTextImportOptions& options);
// The one-line description of a column's options ("make UPPER CASE, lookup via ...").
CString DescribeTextImportOptions(const CTextImportOptions& options, BOOL bMultiLine);
// The words of a case conversion: "make UPPER CASE" ...; empty for 0.
CString DescribeTextCase(int nCase);
