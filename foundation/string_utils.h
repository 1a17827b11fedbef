// String and character utilities over Windows-1252 text: accent folding,
// accent- and case-insensitive comparison and search, transliteration,
// code-page conversion to ISO-8859-15 and UTF-16, trimming.
#pragma once

#include "foundation/fixed_string_buffer.h"

// Case mapping of the Windows-1252 code page (accented capitals included).
BYTE CharToLower1252(BYTE ch);
BYTE CharToUpper1252(BYTE ch);
// Case-insensitive compare by the code page's case mapping (NULL = empty).
int CompareNoCase1252(const char* a, const char* b);

// The byte each character folds to in the folding compares below (which compare the
// folded bytes as unsigned values, a shorter text first).
const BYTE* GetCompareFoldTable(BOOL ignoreCase);
// Folding compares: -1, 0 or 1.
int CompareIgnoringAccents(const char* a, const char* b);
int CompareIgnoringAccentsAndCase(const char* a, const char* b);
int CompareNIgnoringAccents(const char* a, const char* b, int n);
int CompareNIgnoringAccentsAndCase(const char* a, const char* b, int n);
int CompareEndsIgnoringAccents(const char* a, const char* b, int lengthA = -1, int lengthB = -1);
int CompareEndsIgnoringAccentsAndCase(const char* a, const char* b, int lengthA = -1, int lengthB = -1);
int CompareLastNIgnoringAccents(const char* a, const char* b, int n, int lengthA = -1, int lengthB = -1);
int CompareLastNIgnoringAccentsAndCase(const char* a, const char* b, int n, int lengthA = -1, int lengthB = -1);
const char* FindIgnoringAccents(const char* haystack, const char* needle);
const char* FindIgnoringAccentsAndCase(const char* haystack, const char* needle);

// CompareText flags.
enum {
    CT_IGNORECASE = 0x01,
    CT_EMPTYLAST = 0x02,
    CT_LIMITA = 0x04,
    CT_LIMITB = 0x08,
    CT_FROMEND = 0x10,
};
int CompareText(const char* a, const char* b, UINT flags, int lengthA = -1, int lengthB = -1);

// Affix modes: 0 equal, 1 starts with, 2 ends with, 3 contains; 0x04
// ignores case as well as accents.
BOOL TextHasAffix(const char* text, const char* affix, UINT mode, int textLength = -1, int affixLength = -1);

// Code pages. A code point the Windows-1252 code page lacks becomes 0xA1.
BYTE CodePointToWindows1252(UINT codePoint);
UINT Latin9ToCodePoint(BYTE ch);
void Latin9ToWindows1252(char* text);
void Windows1252ToLatin9(char* text);

// Folding and transliteration.
BYTE FoldAccent(BYTE ch);
void FoldAccentsInPlace(char* buffer, BOOL expand);
void TransliterateString(CString& text);
void TransliterateBuffer(CFixedStringBuffer<2000>& buffer);
void ConvertStringCharset(CString& text, BOOL expand);
BOOL IsLowerCaseLetter(BYTE ch);
void ToggleCase(CString& text);

// Trimming (C-library white space); each returns the new length.
int TrimBuffer(char* buffer, int length = -1);
int TrimBufferLeft(char* buffer, int length = -1);
int TrimBufferRight(char* buffer, int length = -1);
int TrimString(CString& text);
int TrimStringLeft(CString& text);
int TrimStringRight(CString& text);
// Removes a final "\n" and a "\r" right before it.
int StripTrailingNewline(char* buffer, int length = -1);

// Sort callbacks.
int CompareNumberPrefixed(const char* a, const char* b);
int CompareLengthPrefixed(const BYTE* record, const char* text, int length = -1);
