// MulDiv: a * b / c computed in 64 bits and rounded to the nearest integer
// (halves away from zero), as Win32 does; -1 when c is 0 or the result does
// not fit in 32 bits.
#pragma once

#include "platform/core/win_types.h"

int MulDiv(int number, int numerator, int denominator);
