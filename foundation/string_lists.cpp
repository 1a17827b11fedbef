/*
 * Joins, splits, cleans and searches string lists, and takes contact names apart. The functions
 * keep no variables of their own between calls. Comma lists stay plain text: each lookup splits
 * the list anew into a temporary array. The folded functions choose between ignoring accents and
 * ignoring accents and case, and an array must be sorted and searched with the same choice. The
 * splitters empty their array before reading the text, so the text must not point into it.
 */
#include "foundation/string_lists.h"

#include "foundation/program_globals.h"
#include "foundation/sort_search.h"
#include "foundation/string_utils.h"
#include "foundation/text_utilities.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <string_view>
#include <unordered_set>
#include <vector>

void AppendWithSeparator(CString& text, const char* item, const char* separator)
{
    // An empty item adds no separator either, so skipped items never leave a doubled or leading
    // one.
    if (item == nullptr || *item == '\0')
        return;
    if (separator != nullptr && !text.IsEmpty())
        text += separator;
    text += item;
}

void AppendWithCommaSeparator(CString& text, const char* item) { AppendWithSeparator(text, item, ", "); }

void AppendWithSpaceSeparator(CString& text, const char* item) { AppendWithSeparator(text, item, " "); }

CString JoinStringRange(const CStringArray& array, const char* separator, int start, int end)
{
    // The range is clamped to the array, and an empty array or a start beyond the end gives "".
    // Empty elements still get their separator, unlike in AppendWithSeparator.
    if (end < 0)
        end = static_cast<int>(array.GetSize()) - 1;
    if (start < 0)
        start = 0;
    if (end >= array.GetSize())
        end = static_cast<int>(array.GetSize()) - 1;
    CString out;
    for (int i = start; i <= end; ++i) {
        if (i > start && separator != nullptr)
            out += separator;
        out += array[i];
    }
    return out;
}

CString JoinWithAnd(const CStringArray& items)
{
    CString text;
    const INT_PTR count = items.GetSize();
    for (INT_PTR i = 0; i < count; ++i) {
        if (i > 0)
            text += i + 1 == count ? " and " : ", ";
        text += items[i];
    }
    return text;
}

CString JoinLines(const CStringArray& array) { return JoinStringRange(array, "\n", 0, -1); }

void SplitAtCRLFPairs(const char* text, CStringArray& array)
{
    array.RemoveAll();
    if (text == nullptr)
        text = "";
    // One CR LF anywhere decides for the whole text: in "a\nb\r\nc" the lone LF stays inside the
    // first of two lines.
    const char* separator = strstr(text, "\r\n") != nullptr ? "\r\n" : "\n";
    size_t sepLength = strlen(separator);
    const char* p = text;
    for (;;) {
        const char* next = strstr(p, separator);
        if (next == nullptr) {
            array.Add(CString(p));
            break;
        }
        array.Add(CString(p, static_cast<int>(next - p)));
        p = next + sepLength;
    }
    while (array.GetSize() > 0 && array[array.GetSize() - 1].IsEmpty())
        array.RemoveAt(array.GetSize() - 1);
}

void SplitLinesCRLF(CStringArray& array, const char* text)
{
    array.RemoveAll();
    // An empty text has no lines; any other gives one more than it has CR LF pairs, so "a\r\n"
    // yields "a" and "".
    if (text == nullptr || *text == '\0')
        return;
    const char* p = text;
    for (;;) {
        const char* next = strstr(p, "\r\n");
        if (next == nullptr) {
            // The last line: added when not empty; a text that ends with
            // CR LF gives a final empty line.
            if (*p != '\0' || p != text)
                array.Add(CString(p));
            break;
        }
        array.Add(CString(p, static_cast<int>(next - p)));
        p = next + 2;
    }
}

void NormaliseLineEnds(CString& target, const char* source)
{
    // Built apart from target, so source may point into target's own text. Only a CR directly
    // before an LF is dropped; a lone CR stays.
    CString out;
    if (source != nullptr)
        for (const char* p = source; *p != '\0'; ++p)
            if (!(*p == '\r' && p[1] == '\n'))
                out += *p;
    target = out;
}

void SetTextBufferLF(CFixedStringBuffer<2000>& buffer, const char* text)
{
    CString normalised;
    NormaliseLineEnds(normalised, text);
    buffer = normalised;
}

void RemoveEmptyStrings(CStringArray* array)
{
    if (array == nullptr)
        return;
    // Runs backwards so that a removal shifts only elements already looked at.
    for (INT_PTR i = array->GetSize(); i-- > 0;)
        if (array->GetAt(i).IsEmpty())
            array->RemoveAt(i);
}

namespace {

template <class EQUAL>
void RemoveAdjacent(CStringArray& array, EQUAL equal)
{
    // Runs backwards and removes the later of two equal neighbours, so the first of each run
    // remains. Equal strings that are not neighbours both stay; sort the array first to catch
    // them.
    for (INT_PTR i = array.GetSize() - 1; i > 0; --i)
        if (equal(array[i], array[i - 1]))
            array.RemoveAt(i);
}

} // namespace

void RemoveAdjacentDuplicateStrings(CStringArray& array, BOOL exact)
{
    RemoveAdjacent(
        array, [exact](const CString& a, const CString& b) { return exact ? a == b : CompareNoCase1252(a, b) == 0; });
}

void RemoveAdjacentDuplicateStringsFolded(CStringArray& array, BOOL caseKept)
{
    RemoveAdjacent(array, [caseKept](const CString& a, const CString& b) {
        return (caseKept ? CompareIgnoringAccents(a, b) : CompareIgnoringAccentsAndCase(a, b)) == 0;
    });
}

void SortUniqueStringsFolded(CStringArray& array, BOOL caseKept)
{
    auto compare = [caseKept](const char* a, const char* b) {
        return caseKept ? CompareIgnoringAccents(a, b) : CompareIgnoringAccentsAndCase(a, b);
    };
    // The first of each exact text, in the array's order; a stable sort keeps that order
    // among texts the compare finds equal.
    std::unordered_set<std::string_view> seen;
    // These pointers, like the views in seen, refer to strings inside array, so array must stay
    // untouched until the final copy.
    std::vector<const CString*> distinct;
    for (INT_PTR i = 0; i < array.GetSize(); ++i) {
        const CString& text = array[i];
        if (seen.insert(std::string_view(text.GetString(), size_t(text.GetLength()))).second)
            distinct.push_back(&text);
    }
    std::stable_sort(distinct.begin(), distinct.end(),
                     [&](const CString* a, const CString* b) { return compare(*a, *b) < 0; });
    distinct.erase(std::unique(distinct.begin(), distinct.end(),
                               [&](const CString* a, const CString* b) { return compare(*a, *b) == 0; }),
                   distinct.end());
    CStringArray kept;
    kept.SetSize(INT_PTR(distinct.size()));
    for (size_t i = 0; i < distinct.size(); ++i)
        kept[INT_PTR(i)] = *distinct[i];
    array.Copy(kept);
}

int FindStringInArray(const CStringArray& array, const char* text, BOOL exact)
{
    if (text == nullptr)
        return -1;
    for (INT_PTR i = 0; i < array.GetSize(); ++i)
        if (exact ? strcmp(array[i], text) == 0 : CompareNoCase1252(array[i], text) == 0)
            return static_cast<int>(i);
    return -1;
}

int SearchSortedStringArray(const CStringArray& array, const char* text, BOOL caseKept)
{
    // The result is that of BinarySearch, so a miss gives the encoded insertion position and not a
    // plain -1. The const_cast only satisfies the callback type; the callback reads the array
    // without changing it.
    return BinarySearch(text != nullptr ? text : "", const_cast<CStringArray*>(&array),
                        static_cast<int>(array.GetSize()), &CompareKeyWithStringArrayItem, caseKept ? 1 : 0);
}

int MaxStringLength(const CStringArray& array)
{
    int max = 0;
    for (INT_PTR i = 0; i < array.GetSize(); ++i)
        if (array[i].GetLength() > max)
            max = array[i].GetLength();
    return max;
}

namespace {

// Spaces and empty items are kept: "a,,b" gives three items and "" gives one empty item, while a
// null list gives none.
void SplitCommaList(const char* list, CStringArray& items)
{
    items.RemoveAll();
    if (list == nullptr)
        return;
    const char* p = list;
    for (;;) {
        const char* comma = strchr(p, ',');
        if (comma == nullptr) {
            items.Add(CString(p));
            return;
        }
        items.Add(CString(p, static_cast<int>(comma - p)));
        p = comma + 1;
    }
}

} // namespace

CString GetCommaListItem(const char* list, int n)
{
    CStringArray items;
    SplitCommaList(list, items);
    if (n < 0 || n >= items.GetSize())
        return CString();
    return items[n];
}

int FindInCommaList(const char* list, const char* word, BOOL prefixesAllowed)
{
    if (word == nullptr)
        return -1;
    CStringArray items;
    SplitCommaList(list, items);
    // Whole items are tried before prefixes, so "ma" in "Male,Ma" finds 1 although item 0 also
    // starts with it.
    for (INT_PTR i = 0; i < items.GetSize(); ++i)
        if (CompareNoCase1252(items[i], word) == 0)
            return static_cast<int>(i);
    if (prefixesAllowed) {
        int n = static_cast<int>(strlen(word));
        for (INT_PTR i = 0; i < items.GetSize(); ++i)
            if (items[i].GetLength() >= n && CompareNoCase1252(items[i].Left(n), word) == 0)
                return static_cast<int>(i);
    }
    return -1;
}

int FindFirstCharNotIn(const char* text, const char* set)
{
    if (text == nullptr || *text == '\0')
        return -1;
    if (set == nullptr || *set == '\0')
        return 0;
    // strspn gives the length of the leading part made of set's characters: "12a4" with the ten
    // digits as set gives 2.
    size_t n = strspn(text, set);
    return text[n] == '\0' ? -1 : static_cast<int>(n);
}

int FindIntInBuffer(const int* values, int count, int value)
{
    for (int i = 0; i < count; ++i)
        if (values[i] == value)
            return i;
    return -1;
}

namespace {

// The list's spelling of a title.
bool FindTitle(const CString& text, CString& title)
{
    // The lookup may rewrite its argument, so it gets a copy, and title is set only on success.
    CString word = text;
    if (!LookupTitleWord(word))
        return false;
    title = word;
    return true;
}

bool IsLetter1252(char ch)
{
    // The cast keeps bytes above 127 from comparing as negative. They count as letters when a
    // change of case alters them; 223 is accepted outright.
    BYTE b = static_cast<BYTE>(ch);
    return (b < 128 && isalpha(b)) || CharToLower1252(b) != b || CharToUpper1252(b) != b || b == 223;
}

} // namespace

BOOL SplitContactName(const char* fullName, CString* surname, CString* title, CString* forenames)
{
    if (surname != nullptr)
        surname->Empty();
    if (title != nullptr)
        title->Empty();
    if (forenames != nullptr)
        forenames->Empty();
    if (fullName == nullptr || *fullName == '\0')
        return FALSE;

    CString name;
    for (const char* p = fullName; *p != '\0'; ++p)
        if (!(*p == ' ' && p[1] == ' '))
            name += *p;
    TrimString(name);

    int cut = -1;
    // The surname starts after the last space that has a letter behind it, so "Ann Baker 2" gives
    // "Baker 2". Starting at length - 2 keeps name[i + 1] inside the name.
    for (int i = name.GetLength() - 2; i > 0; --i)
        if (name[i] == ' ' && IsLetter1252(name[i + 1])) {
            cut = i;
            break;
        }
    CString last = cut > 0 ? name.Mid(cut + 1) : name;
    CString first = cut > 0 ? name.Left(cut) : CString();
    TrimString(last);
    if (last.IsEmpty())
        return FALSE;
    TrimString(first);

    CString foundTitle, foundForenames;
    if (FindTitle(first, foundTitle))
        ;
    else {
        foundForenames = first;
        // Tries the longest beginning first, so in "Mr & Mrs Ann" the title "Mr & Mrs" is met
        // before "Mr"; without a known title everything stays in the forenames.
        for (int i = first.GetLength() - 1; i > 0; --i) {
            if (first[i] != ' ')
                continue;
            CString candidate;
            if (FindTitle(first.Left(i), candidate)) {
                foundTitle = candidate;
                foundForenames = first.Mid(i + 1);
                TrimString(foundForenames);
                break;
            }
        }
    }
    if (surname != nullptr)
        *surname = last;
    if (title != nullptr)
        *title = foundTitle;
    if (forenames != nullptr)
        *forenames = foundForenames;
    return TRUE;
}

void ToggleTrailingChar(CString& text, char character)
{
    int n = text.GetLength();
    if (n > 0 && text[n - 1] == character)
        text.Truncate(n - 1);
    else
        text += character;
}

int FillIntArray(CArray<int, int>& array, int start, int step)
{
    // Fills the elements already there: three with start 10 and step 5 become 10, 15 and 20.
    for (INT_PTR i = 0; i < array.GetSize(); ++i)
        array[i] = start + static_cast<int>(i) * step;
    return static_cast<int>(array.GetSize());
}

BOOL ReadTextLine(FILE* file, char* buffer, int size, UINT flags)
{
    if (file == nullptr || buffer == nullptr || size < 3)
        return FALSE;
    // fgets is given size - 1 and so stores at most size - 2 characters; the rest of a longer line
    // comes with the next call.
    if (fgets(buffer, size - 1, file) == nullptr)
        return FALSE;
    int length = static_cast<int>(strlen(buffer));
    if (flags & 0x01)
        length = StripTrailingNewline(buffer, length);
    // Both bits are tested together first, as the single tests below would trim one side only.
    if ((flags & 0x06) == 0x06)
        TrimBuffer(buffer, length);
    else if (flags & 0x02)
        TrimBufferLeft(buffer, length);
    else if (flags & 0x04)
        TrimBufferRight(buffer, length);
    return TRUE;
}
