#include "foundation/string_splitting.h"

#include "foundation/fixed_string_buffer.h"
#include "foundation/sort_search.h"
#include "foundation/string_lists.h"
#include "foundation/string_utils.h"

#include <cstring>

int SplitString(const char* text, CStringArray* array, const char* separators, UINT flags, int maxParts,
                char openBracket, char closeBracket)
{
    if (text == nullptr || *text == '\0' || array == nullptr)
        return 0;
    bool isSeparator[256] = {};
    bool blankIsSeparator = false;
    if (separators != nullptr)
        for (const char* p = separators; *p != '\0'; ++p) {
            isSeparator[static_cast<BYTE>(*p)] = true;
            blankIsSeparator = blankIsSeparator || *p == ' ';
        }
    bool trim = (flags & SPLIT_TRIM) && !blankIsSeparator;

    CString whole(text);
    if (trim)
        TrimString(whole);

    int appended = 0;
    int separatorsSeen = 0;
    int depth = 0;
    CFixedStringBuffer<2000> part;
    auto endPart = [&]() {
        if (trim) {
            int n = TrimBuffer(part.GetBuffer(part.GetLength()), part.GetLength());
            part.SetLength(n);
        }
        if (part.GetLength() > 0 || (flags & SPLIT_KEEPEMPTY)) {
            array->Add(CString(part.GetText(), part.GetLength()));
            ++appended;
        }
        part.Empty();
    };

    for (int i = 0; i < whole.GetLength(); ++i) {
        char ch = whole[i];
        if (depth < 1 && isSeparator[static_cast<BYTE>(ch)]) {
            ++separatorsSeen;
            if (maxParts <= 0 || separatorsSeen < maxParts) {
                endPart();
                continue;
            }
        }
        part.AppendChar(ch);
        if (depth >= 1) {
            if (closeBracket != 0 && ch == closeBracket)
                --depth;
            else if (openBracket != 0 && ch == openBracket)
                ++depth;
        } else {
            if (openBracket != 0 && ch == openBracket)
                ++depth;
            else if (closeBracket != 0 && ch == closeBracket)
                --depth;
        }
    }
    endPart();
    return appended;
}

int SplitStringPacked(const char* text, CStringArray* array, char separator, UINT flags, int maxParts, char openBracket,
                      char closeBracket)
{
    char separators[2] = {separator, '\0'};
    return SplitString(text, array, separators, flags, maxParts, openBracket, closeBracket);
}

int SplitLines(CStringArray& array, const char* text)
{
    array.RemoveAll();
    if (text == nullptr || *text == '\0')
        return 0;
    const char* start = text;
    const char* p = text;
    while (*p != '\0') {
        if (*p == '\r' || *p == '\n') {
            array.Add(CString(start, static_cast<int>(p - start)));
            if (*p == '\r' && p[1] == '\n')
                ++p;
            start = p + 1;
        }
        ++p;
    }
    array.Add(CString(start));
    return static_cast<int>(array.GetSize());
}

void TrimStringArray(CStringArray& array)
{
    for (INT_PTR i = 0; i < array.GetSize(); ++i)
        TrimString(array[i]);
}

void ReplaceInStringArray(CStringArray& array, const char* find, const char* replacement)
{
    for (INT_PTR i = 0; i < array.GetSize(); ++i)
        array[i].Replace(find, replacement);
}

namespace {

void SortWithMode(CStringArray& array, LPARAM mode)
{
    QuickSort(&array, static_cast<int>(array.GetSize()), &CompareStringArrayItems, &SwapArrayStrings, mode);
}

} // namespace

void SortStringArray(CStringArray& array, BOOL exact) { SortWithMode(array, exact ? 0 : 1); }

void SortStringArrayFolded(CStringArray& array, BOOL ignoreAccentsOnly)
{
    SortWithMode(array, ignoreAccentsOnly ? 4 : 5);
}

void SortStringArrayByLength(CStringArray& array) { SortWithMode(array, 2); }

CString NormaliseSeparatedList(const char* text, const char* separator)
{
    if (separator == nullptr)
        separator = ", ";
    CStringArray lines;
    SplitAtCRLFPairs(text, lines);
    TrimStringArray(lines);
    bool changed = false;
    if (*separator != '\0')
        for (INT_PTR i = 0; i < lines.GetSize(); ++i) {
            int n = lines[i].GetLength();
            if (n > 0 && lines[i][n - 1] == separator[0]) {
                lines[i].Truncate(n - 1);
                changed = true;
            }
        }
    if (changed)
        TrimStringArray(lines);
    return JoinStringRange(lines, separator, 0, -1);
}
