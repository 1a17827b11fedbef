// Number and text utilities: decimal and hexadecimal texts, mode codes,
// the current time in parts, and small clean-ups of short texts.
#pragma once

#include "platform/core/core.h"

CString FormatInt(int value, int width = -1);
CString FormatInt64(LONGLONG value, int width = -1);
CString FormatSignedInt(int value);
CString FormatSignedInt64(LONGLONG value);
BOOL ParseUInt(const char* text, UINT* value);
BOOL ParseHex64(const char* text, ULONGLONG* value);
CString FormatHex64(ULONGLONG value);
void ByteToHexDigits(BYTE byte, char* high, char* low);
// "1.23s" for 1234 milliseconds.
CString FormatMillisecondsAsSeconds(UINT milliseconds);

// "n" 0, "w" 1, "t" 2, ignoring case.
BOOL ParseModeLetterNWT(const char* text, UINT* mode);

// Parts of the current local time: 0x01 weekday, 0x02 month, 0x04 day,
// 0x10 year, 0x08 the time of day (after ", ").
CString FormatCurrentTimeParts(UINT flags);

// The non-empty texts separated by single blanks.
CString JoinWithSpaces(const char* a, const char* b, const char* c);
void RemoveChars(CString& text, const char* set);
void RemoveChar(CString& text, char character);
void RemoveCharsInPlace(char* text, const char* set);
void TrimLineFeeds(CString& text);
// Replaces from the left until none is left; returns the count.
int ReplaceSubstring(CString& text, const char* find, const char* replacement);
void CollapseWhiteSpace(CString& text);
void CollapseWhiteSpace(char* text);
void MakeTitleCase(CString& text);
// 0 unchanged, 1 upper, 2 lower, 3 sentence, 4 title, 5 toggled.
CString ApplyTextCase(const char* text, int mode);
// The contact title list's spelling of `word`.
BOOL LookupTitleWord(CString& word);
