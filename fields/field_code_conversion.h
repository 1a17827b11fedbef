// The conversion option of a field code ("cnv=" case mode [";" list normalisation]).
#pragma once

#include "platform/core/afx.h"

class CFieldCodeConversion {
public:
    // Reads the text after "cnv="; on failure both settings are 0 and FALSE is answered.
    BOOL Parse(LPCTSTR pszText);
    CString Apply(LPCTSTR pszText) const;

    int m_nCaseMode = 0;      // 0 unchanged .. 5 toggled case
    int m_nNormaliseList = 0; // three-state: not 0 splits, trims and joins with ", "
};
