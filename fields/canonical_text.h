// Fixed-format texts of values, independent of the user's formats.
#pragma once

#include "foundation/date.h"

// Decimal digits with a leading "-" when negative.
CString FormatIntText(int nValue);
// "yyyy/mm/dd", a missing part written as 0.
CString FormatCanonicalDate(const CDate& date);
