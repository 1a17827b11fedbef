// A contact's address text made from separate address parts (the interchange files
// give street, town, county, post code ... apart), laid out as the country writes it.
#pragma once

#include "platform/core/afx.h"

// Parts 1 to 6 (null counts as empty), the country, whether the country is always
// written, and the home country. A country is assumed to be the home country when
// parts are given without one. Lines are separated by a carriage return and a line
// feed; the country stands on the last line only when it is always written or is not
// the home country. For the United States the sixth part (the zip code) stands on its
// own line after the fifth joined to the fourth; elsewhere the sixth (the post code)
// follows the fifth.
void ComposeAddress(LPCTSTR pszPart1, LPCTSTR pszPart2, LPCTSTR pszPart3, LPCTSTR pszPart4, LPCTSTR pszPart5,
                    LPCTSTR pszPart6, LPCTSTR pszCountry, BOOL bAlwaysShowCountry, LPCTSTR pszHomeCountry,
                    CString& strAddress, CString& strCountry);
// Whether the name is one of the names of the United States ("USA", "U.S.A" ...),
// without regard to case.
BOOL IsUnitedStatesName(LPCTSTR pszCountry);
