// String lists and line splitting: joining, splitting into lines, cleaning
// and searching string arrays and comma lists, and splitting contact names.
#pragma once

#include "foundation/fixed_string_buffer.h"

#include <cstdio>

void AppendWithSeparator(CString& text, const char* item, const char* separator);
void AppendWithCommaSeparator(CString& text, const char* item);
void AppendWithSpaceSeparator(CString& text, const char* item);
// end < 0 means the last element.
CString JoinStringRange(const CStringArray& array, const char* separator, int start = 0, int end = -1);
CString JoinLines(const CStringArray& array);
// The items joined by ", ", the last two by " and " ("a, b and c").
CString JoinWithAnd(const CStringArray& items);

// Cut at every CR LF when the text has one, else at every LF; empty lines
// at the end are dropped.
void SplitAtCRLFPairs(const char* text, CStringArray& array);
// Only CR LF ends a line; the last line is added when not empty.
void SplitLinesCRLF(CStringArray& array, const char* text);
void NormaliseLineEnds(CString& target, const char* source);
void SetTextBufferLF(CFixedStringBuffer<2000>& buffer, const char* text);

void RemoveEmptyStrings(CStringArray* array);
void RemoveAdjacentDuplicateStrings(CStringArray& array, BOOL exact);
void RemoveAdjacentDuplicateStringsFolded(CStringArray& array, BOOL caseKept);
// Sorts by the accent-folding compare (accents and case when caseKept is FALSE) and keeps
// one text of each run of equal ones, the first of them in the array: what a sort and
// RemoveAdjacentDuplicateStringsFolded give, in time linear in the texts plus n log n in
// the distinct ones, however often they repeat.
void SortUniqueStringsFolded(CStringArray& array, BOOL caseKept);

int FindStringInArray(const CStringArray& array, const char* text, BOOL exact);
int SearchSortedStringArray(const CStringArray& array, const char* text, BOOL caseKept);
int MaxStringLength(const CStringArray& array);
CString GetCommaListItem(const char* list, int n);
int FindInCommaList(const char* list, const char* word, BOOL prefixesAllowed);
int FindFirstCharNotIn(const char* text, const char* set);
int FindIntInBuffer(const int* values, int count, int value);

// Splits "Mr & Mrs Ann Baker" into title, forenames and surname; outputs
// may be NULL. FALSE for an empty name or surname.
BOOL SplitContactName(const char* fullName, CString* surname, CString* title, CString* forenames);
// Removes the last character when it is `character`, else appends it.
void ToggleTrailingChar(CString& text, char character);

int FillIntArray(CArray<int, int>& array, int start, int step);
// Flags: 0x01 drop a final "\n" or "\r\n"; 0x02 trim the start; 0x04 trim
// the end.
BOOL ReadTextLine(FILE* file, char* buffer, int size, UINT flags);
