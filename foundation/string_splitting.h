// Cutting texts into string lists at separator sets, and sorting and
// tidying such lists.
#pragma once

#include "platform/core/core.h"

enum {
    SPLIT_KEEPEMPTY = 0x01,
    SPLIT_TRIM = 0x02, // only when the separator set holds no blank
};

// Appends the parts to `array` (not emptied first); returns how many were
// appended. Inside brackets (when given) separators do not split; with
// maxParts > 0 the last part takes the rest of the text.
int SplitString(const char* text, CStringArray* array, const char* separators, UINT flags = 0, int maxParts = 0,
                char openBracket = 0, char closeBracket = 0);
int SplitStringPacked(const char* text, CStringArray* array, char separator, UINT flags = 0, int maxParts = 0,
                      char openBracket = 0, char closeBracket = 0);
// A line ends at CR LF, a lone CR or a lone LF; the text after the last
// line end is always added.
int SplitLines(CStringArray& array, const char* text);
void TrimStringArray(CStringArray& array);
void ReplaceInStringArray(CStringArray& array, const char* find, const char* replacement);
void SortStringArray(CStringArray& array, BOOL exact);
void SortStringArrayFolded(CStringArray& array, BOOL ignoreAccentsOnly);
void SortStringArrayByLength(CStringArray& array);
// A multi-line text as a one-line list joined with `separator`.
CString NormaliseSeparatedList(const char* text, const char* separator = ", ");
