// The compact text form of a string list, used in settings, stored objects
// and the built-in form data. Lengths come first and the strings follow
// without separators, so strings may hold any character but NUL.
//
//   form "a": "a" N "," then one item per group of consecutive strings of
//             equal length ("L," or "k:L," for k >= 2), then all strings.
//   form "r": "r" N "," R "," then one item per run of equal strings
//             ("L," or "k:L,"), then each run's string once.
// Form "r" is written when the run count R is below N / 2. The empty list
// is "a0,". Numbers are decimal without signs or leading zeros.
#pragma once

#include "platform/core/core.h"

CString EncodeStringArray(const CStringArray& array);
// Empties `array` and fills it from `text`; FALSE (and an empty or partial
// array, which callers discard) when the text is malformed.
BOOL DecodeStringArray(const char* text, CStringArray& array);
