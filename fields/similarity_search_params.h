// What the similarity search asks for, kept per register in the document's settings as
// five strings joined by the string-array codec: "a", the field id, the search text as
// lower-case hexadecimal bytes, the threshold percentage and "t" or "f" for ignoring exact
// matches.
#pragma once

#include "foundation/decimal.h"

struct CSimilaritySearchParams {
    int m_nField = 0; // 0: the register's usual field (the animal's name, the contact's surname)
    CString m_strText;
    CDecimal m_threshold = CDecimal::FromInt(80); // a percentage from 5 to 100
    BOOL m_bIgnoreExactMatches = TRUE;

    void Reset();
    CString SaveToString() const;
    // A text that is not exactly the stored form leaves the defaults; FALSE then.
    BOOL LoadFromString(LPCTSTR pszText);
};
