// Which installed font family stands in for a Windows face name. The
// Windows core fonts map to metric-compatible families (Liberation Sans for
// "Arial", "MS Sans Serif", "MS Shell Dlg" and "Tahoma"; Liberation Serif
// for "Times New Roman"; Liberation Mono for "Courier New").
#pragma once

#include "platform/core/win_string.h"

CString GetSubstituteFontFamily(LPCTSTR faceName, BYTE pitchAndFamily = 0);
