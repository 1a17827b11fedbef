// Listed edit controls of a dialog drawn in the button-face colour.
#pragma once

#include "platform/core/win_types.h"

#include <vector>

class CDC;
class CWnd;

// Listed edit controls drawn in the button-face colour.
class CGreyEditControlsMixin {
public:
    virtual ~CGreyEditControlsMixin() = default;
    // The button-face brush for a listed edit (or message-box colour kind), else NULL.
    HBRUSH OnCtlColor(CDC* pDC, CWnd* pWnd, UINT nCtlColor);

    std::vector<UINT> m_aGreyEditIds;
};
