// Small text, number and file operations used across the program: building
// and wrapping texts, numbers with separators, the pieces of the value texts
// of currency and time-of-day conditions, file times, relative paths, text
// files and clipboard data.
#pragma once

#include "foundation/fixed_string_buffer.h"
#include "foundation/number_text.h"

class COleDataSource;

// ---- text building
// leading (when not NUL) + text + trailing (when not NUL).
CFixedStringBuffer<2000> WrapText(char leading, const char* text, char trailing);
// The mark-up field code of a field name: "<Name>".
CFixedStringBuffer<2000> MakeFieldCode(const char* name);
// Every run of blanks (character 32 only) becomes one blank.
void CollapseSpaces(CString& text);
// Every "\n" gets a "\r" in front (even one that already has one).
void ConvertLfToCrLf(CString& out, const char* text);
// One byte per pair of characters (a last odd character is ignored); `out`
// is emptied first. TRUE.
BOOL HexToBytes(const char* text, CByteArray* out);
// (value of high) << 4 | (value of low); no character is refused.
BYTE HexDigitsToByte(char high, char low);
// 1 -> "w", 2 -> "t", anything else "n".
CString ModeLetterCode(int mode);

// ---- numbers (`width` > 0 fills with zeros; above 39 gives "")
inline CString FormatUnsigned(UINT value, int width = 0) { return FormatUInt(value, width); }
inline CString FormatUnsigned64(ULONGLONG value, int width = 0) { return FormatUInt64(value, width); }
// 1234567 -> "1,234,567", always with ",".
CString FormatWithThousandsSeparators(ULONGLONG value);

// ---- pieces of condition value texts
// The value of a currency or time-of-day condition: an amount and a
// three-valued flag.
struct FLAG_AND_AMOUNT {
    UINT nAmount;
    int nFlag;
};
CString FormatAmountPart(const FLAG_AND_AMOUNT& value);
// "<tri-state letter>_<amount>"; TRUE only when both parts read.
BOOL ParseFlagAndAmount(FLAG_AND_AMOUNT& value, const char* text);
BOOL ParseIntValue(int& value, const char* text);

// ---- line wrapping
// Splits at each "\r\n", then (width > 0) wraps every longer line at word
// boundaries; leading white space stays with the first word.
void WrapLines(CStringArray& lines, const char* text, int width);

// ---- files and clipboard
// Sets the file's times to `time`; FALSE when it cannot be opened or set.
BOOL SetFileTimes(const char* fileName, const FILETIME& time);
// The path relative to the folder when it is absolute and inside it;
// otherwise the path unchanged.
CString MakeRelativeToFolder(const char* path, const char* folder);
// TRUE when the path lies on a mount whose kind is known (removable, fixed,
// network, optical or memory).
BOOL IsOnKnownDrive(const char* path);
// Puts the data source on the clipboard, which then owns it; on failure the
// source is deleted and FALSE.
BOOL SetClipboardDataSource(COleDataSource* dataSource);
