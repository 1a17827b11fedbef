/*
 * Stores texts, numbers, maps and arrays as profile entries and reads them back. Maps and arrays
 * are first formatted into one text, which goes through WriteProfileLongString; reading takes the
 * opposite path through GetProfileLongString and a parser. Long texts are spread over extra
 * sections, with a head entry that tells how to join them. Damaged or absent data leads to the
 * caller's default. A converter, when given, works on the whole text, so the one used for reading
 * must undo the one used for writing.
 */
#include "foundation/profile_storage.h"

#include "foundation/number_text.h"
#include "foundation/string_array_codec.h"

#include "platform/core/profile.h"

#include <cstring>
#include <vector>

namespace {

const int kInlineLimit = 80;
// Only the writer uses this size; it is stored in the head entry and the reader takes it from
// there, so texts written with another size stay readable.
const int kChunkSize = 2000;

// An absent entry and an empty one look the same here, which is why the long-string writer stores
// "0" for an empty text.
bool ReadRaw(const char* section, const char* entry, CString& out)
{
    out = AfxProfileGetString(section, entry, "");
    return !out.IsEmpty();
}

bool WriteRaw(const char* section, const char* entry, const char* text)
{
    return AfxProfileWriteString(section, entry, text) != FALSE;
}

CString ChunkSection(const char* section, const char* entry, int index)
{
    // Section "Recent", entry "Files" and index 0 give the section "Recent_Files_0". Writer and
    // reader must both use this function to find the same chunks.
    return CString(section) + "_" + entry + "_" + FormatProfileInt(index);
}

// Splits at commas like strtok: consecutive commas count as one separator.
std::vector<CString> SplitTokens(const char* text)
{
    std::vector<CString> pieces;
    const char* p = text;
    // No piece is ever empty: "2,,7," yields "2" and "7".
    while (*p != '\0') {
        while (*p == ',')
            ++p;
        if (*p == '\0')
            break;
        const char* start = p;
        while (*p != '\0' && *p != ',')
            ++p;
        pieces.emplace_back(start, static_cast<int>(p - start));
    }
    return pieces;
}

// Reads a decimal length that runs up to the next comma at `pos`.
bool ReadLength(const CString& s, int& pos, int* value)
{
    // With "5,hello" and pos 0 the value is 5 and pos becomes 2, the first character after the
    // comma. On failure pos does not move.
    int comma = s.Find(',', pos);
    if (comma < 0)
        return false;
    if (!ParseProfileInt(s.Mid(pos, comma - pos), value))
        return false;
    pos = comma + 1;
    return true;
}

} // namespace

void SetRegistryKeyAndProfile(const char* registryKey, const char* profileName)
{
    AfxProfileSetRegistryKey(registryKey != nullptr ? registryKey : "", profileName);
}

CString GetProfileRegistryPath(const char* section)
{
    CString path = AfxProfileGetAppRegistryPath();
    if (section != nullptr && *section != '\0') {
        path += "\\";
        path += section;
    }
    return path;
}

// ---- numbers

BOOL ParseProfileInt(const char* text, int* out) { return ParseInt(text, out); }

BOOL ParseProfileUInt(const char* text, UINT* out) { return TryParseUInt(text, out); }

CString FormatProfileUInt(UINT value, int width) { return FormatUInt(value, width > 0 ? width : -1); }

CString FormatProfileInt(int value, int width)
{
    if (width > 39)
        return CString();
    if (value >= 0)
        return FormatUInt(static_cast<UINT>(value), width > 0 ? width : -1);
    // Negating in unsigned arithmetic also works for the smallest int, whose magnitude 2147483648
    // does not fit in an int.
    UINT magnitude = 0u - static_cast<UINT>(value);
    // The sign takes one place of the width: -42 with width 5 formats 42 with width 4.
    return CString("-") + FormatUInt(magnitude, width > 1 ? width - 1 : -1);
}

// ---- long strings

BOOL WriteProfileLongString(const char* section, const char* entry, const char* text, TEXTCONVERTER converter)
{
    CString s = text != nullptr ? text : "";
    // Conversion comes first, so the length, the choice of form and the chunks all refer to the
    // converted text.
    if (converter != nullptr)
        s = converter(s);
    int n = s.GetLength();
    if (n == 0)
        return WriteRaw(section, entry, "0");
    // "hello" is stored as "5,b,hello", in the entry itself.
    if (n <= kInlineLimit)
        return WriteRaw(section, entry, FormatProfileInt(n) + ",b," + s);
    // Rounds up: 4500 characters give (4500 + 1999) / 2000 = 3 chunks of 2000, 2000 and 500.
    int chunks = (n + kChunkSize - 1) / kChunkSize;
    // The head entry is written last, so a chunk that fails leaves the previous head in place and
    // no head describes chunks that were not written.
    for (int i = 0; i < chunks; ++i) {
        CString chunk = s.Mid(i * kChunkSize, kChunkSize);
        if (!WriteRaw(ChunkSection(section, entry, i), "value", chunk))
            return FALSE;
    }
    return WriteRaw(section, entry, FormatProfileInt(n) + ",a," + FormatProfileInt(kChunkSize));
}

CString GetProfileLongString(const char* section, const char* entry, const char* defaultValue, TEXTCONVERTER converter)
{
    CString fallback = defaultValue != nullptr ? defaultValue : "";
    CString s;
    ReadRaw(section, entry, s);
    int c = s.Find(',');
    if (c < 0) {
        // Without a comma only a zero is valid: it stands for a stored empty text, which must not
        // be replaced by the default.
        int zero;
        if (ParseProfileInt(s, &zero) && zero == 0)
            return CString();
        return fallback;
    }
    int n;
    // The bounds test must come first, as it makes s[c + 2] a valid index. In "5,b,hello" c is 1,
    // the kind is at 2 and the second comma at 3.
    if (c + 2 >= s.GetLength() || s[c + 2] != ',' || !ParseProfileInt(s.Left(c), &n) || n < 1)
        return fallback;
    CString text;
    char kind = s[c + 1];
    if (kind == 'b')
        text = s.Mid(c + 3);
    else if (kind == 'a') {
        int z;
        if (!ParseProfileInt(s.Mid(c + 3), &z) || z < 1)
            return fallback;
        // The sum is formed in 64 bits because both numbers come from stored text and could
        // overflow an int. The test above has already ruled out a division by zero.
        int chunks = static_cast<int>((static_cast<long long>(n) + z - 1) / z);
        for (int i = 0; i < chunks; ++i) {
            CString chunk;
            ReadRaw(ChunkSection(section, entry, i), "value", chunk);
            bool last = i == chunks - 1;
            // An empty chunk means its section is missing. Only the last may be short; with 4500
            // and 2000 the first two must have 2000 characters each.
            if (chunk.IsEmpty() || (!last && chunk.GetLength() != z))
                return fallback;
            text += chunk;
            // Checked in each round, so a text that outgrows its stated length is dropped at once
            // instead of being read to the end.
            if (text.GetLength() > n)
                return fallback;
        }
        if (text.GetLength() != n)
            return fallback;
    } else
        return fallback;
    // Only stored text is converted; the default is returned as the caller gave it.
    return converter != nullptr ? converter(text) : text;
}

// ---- integers as text

int GetProfileIntText(const char* section, const char* entry, int defaultValue)
{
    CString s;
    UINT value;
    // Read as unsigned and cast back, to match the writer: -1 is stored as "4294967295" and
    // becomes -1 again.
    if (!ReadRaw(section, entry, s) || !ParseProfileUInt(s, &value))
        return defaultValue;
    return static_cast<int>(value);
}

BOOL WriteProfileIntText(const char* section, const char* entry, int value)
{
    return WriteRaw(section, entry, FormatProfileUInt(static_cast<UINT>(value)));
}

// ---- integer maps

CString FormatIntMapText(const CNamedIntMap& map)
{
    // Two pairs give a text such as "2,a=1,b=-5", in the map's own order. Keys are written without
    // lengths or quoting, so they must contain neither a comma nor "=".
    CString text = FormatProfileInt(static_cast<int>(map.GetCount()));
    POSITION pos = map.GetStartPosition();
    while (pos != nullptr) {
        CString key;
        int value;
        map.GetNextAssoc(pos, key, value);
        text += ",";
        text += key;
        text += "=";
        text += FormatProfileInt(value);
    }
    return text;
}

BOOL ParseIntMapText(const char* text, CNamedIntMap& map)
{
    // The map is emptied before parsing, and after a failure it may hold the pairs read so far;
    // callers must not use it then.
    map.RemoveAll();
    std::vector<CString> pieces = SplitTokens(text != nullptr ? text : "");
    int count;
    if (pieces.empty() || !ParseProfileInt(pieces[0], &count))
        return FALSE;
    for (int i = 0; i < count; ++i) {
        // The count may not exceed the pieces present; pieces beyond the count are ignored.
        if (static_cast<size_t>(i) + 1 >= pieces.size())
            return FALSE;
        const CString& piece = pieces[static_cast<size_t>(i) + 1];
        int eq = piece.Find('=');
        int value;
        if (eq < 0 || !ParseProfileInt(piece.Mid(eq + 1), &value))
            return FALSE;
        map.SetAt(piece.Left(eq), value);
    }
    return TRUE;
}

BOOL WriteProfileIntMap(const char* section, const char* entry, const CNamedIntMap& map, TEXTCONVERTER converter)
{
    return WriteProfileLongString(section, entry, FormatIntMapText(map), converter);
}

void GetProfileIntMap(const char* section, const char* entry, const CNamedIntMap* defaultMap, CNamedIntMap& map,
                      TEXTCONVERTER converter)
{
    CString text = GetProfileLongString(section, entry, "", converter);
    // An absent entry gives an empty text, which has no count and fails to parse, so it also leads
    // to the default. The parser empties `map` first, so `defaultMap` must not be the same object.
    if (ParseIntMapText(text, map))
        return;
    if (defaultMap != nullptr)
        map = *defaultMap;
    else
        map.RemoveAll();
}

// ---- string maps

CString FormatStringMapText(const CNamedStringMap& map)
{
    // The pair key and value is stored as "1,3,key,5,value,". The lengths let keys and values
    // contain commas, which the integer map form cannot do.
    CString text = FormatProfileInt(static_cast<int>(map.GetCount())) + ",";
    POSITION pos = map.GetStartPosition();
    while (pos != nullptr) {
        CString key, value;
        map.GetNextAssoc(pos, key, value);
        text += FormatProfileInt(key.GetLength()) + "," + key + ",";
        text += FormatProfileInt(value.GetLength()) + "," + value + ",";
    }
    return text;
}

BOOL ParseStringMapText(const char* text, CNamedStringMap& map)
{
    map.RemoveAll();
    CString s = text != nullptr ? text : "";
    int pos = 0;
    int count;
    if (!ReadLength(s, pos, &count))
        return FALSE;
    for (int i = 0; i < count; ++i) {
        int keyLength, valueLength;
        // One character must remain after the key, so that s[pos] below is a valid index.
        // Comparing with the remaining length avoids adding a huge stored length to pos. In
        // "1,3,key,5,value," pos is 4, 12 characters remain and 3 passes.
        if (!ReadLength(s, pos, &keyLength) || keyLength <= 0 || keyLength >= s.GetLength() - pos)
            return FALSE;
        CString key = s.Mid(pos, keyLength);
        pos += keyLength;
        if (s[pos] != ',')
            return FALSE;
        ++pos;
        // Unlike a key, a value may be empty, so a length of 0 is accepted here.
        if (!ReadLength(s, pos, &valueLength) || valueLength < 0 || valueLength >= s.GetLength() - pos)
            return FALSE;
        CString value = s.Mid(pos, valueLength);
        pos += valueLength;
        if (s[pos] != ',')
            return FALSE;
        ++pos;
        map.SetAt(key, value);
    }
    // The text must end exactly after the last pair. Anything left over makes it malformed, even
    // though the pairs are already in the map.
    return pos == s.GetLength();
}

BOOL WriteProfileStringMap(const char* section, const char* entry, const CNamedStringMap& map, TEXTCONVERTER converter)
{
    return WriteProfileLongString(section, entry, FormatStringMapText(map), converter);
}

void GetProfileStringMap(const char* section, const char* entry, const CNamedStringMap* defaultMap,
                         CNamedStringMap& map, TEXTCONVERTER converter)
{
    CString text = GetProfileLongString(section, entry, "", converter);
    if (ParseStringMapText(text, map))
        return;
    if (defaultMap != nullptr)
        map = *defaultMap;
    else
        map.RemoveAll();
}

// ---- string arrays

void CopyStringArray(CStringArray& target, const CStringArray& source)
{
    if (&target == &source)
        return;
    // Sizing first makes each index below valid and drops surplus elements of the target.
    target.SetSize(source.GetSize());
    for (INT_PTR i = 0; i < source.GetSize(); ++i)
        target[i] = source[i];
}

void GetProfileStringArray(const char* section, const char* entry, const CStringArray* defaultArray,
                           CStringArray& array, TEXTCONVERTER converter)
{
    CString text = GetProfileLongString(section, entry, "", converter);
    // As with the maps, the array's content counts only when decoding succeeds; otherwise the
    // default replaces it entirely.
    if (DecodeStringArray(text, array))
        return;
    if (defaultArray != nullptr)
        CopyStringArray(array, *defaultArray);
    else
        array.RemoveAll();
}

BOOL WriteProfileStringArray(const char* section, const char* entry, const CStringArray& array, TEXTCONVERTER converter)
{
    return WriteProfileLongString(section, entry, EncodeStringArray(array), converter);
}

// ---- integer lists

namespace {

// The count comes first, then the elements as unsigned numbers: 7 and 9 give "2,7,9".
template <class ARRAY>
CString FormatList(const ARRAY& array)
{
    CString text = FormatProfileInt(static_cast<int>(array.GetSize()));
    for (INT_PTR i = 0; i < array.GetSize(); ++i)
        text += CString(",") + FormatProfileUInt(static_cast<UINT>(array.GetAt(i)));
    return text;
}

// Reads what FormatList writes. Unlike the map parsers it leaves the array empty on every failure,
// so a caller never sees part of a list. Pieces after the stated count are ignored.
template <class ARRAY>
BOOL ParseList(const char* text, ARRAY& array)
{
    array.RemoveAll();
    if (text == nullptr)
        return FALSE;
    std::vector<CString> pieces = SplitTokens(text);
    int count;
    if (pieces.empty() || !ParseProfileInt(pieces[0], &count))
        return FALSE;
    // A negative count would make the array's sizing throw; a stored text
    // must never do that, so it is simply malformed.
    if (count < 0)
        return FALSE;
    // Every element needs a piece of its own: a count larger than the text
    // can hold is malformed, and is refused before anything is allocated.
    if (static_cast<size_t>(count) >= pieces.size())
        return FALSE;
    array.SetSize(count);
    for (int i = 0; i < count; ++i) {
        UINT value;
        if (!ParseProfileUInt(pieces[static_cast<size_t>(i) + 1], &value)) {
            array.RemoveAll();
            return FALSE;
        }
        array[i] = value;
    }
    return TRUE;
}

} // namespace

CString FormatUIntList(const CUIntArray& array) { return FormatList(array); }

CString FormatDWordList(const CDWordArray& array) { return FormatList(array); }

BOOL ParseUIntList(const char* text, CUIntArray& array) { return ParseList(text, array); }

BOOL ParseDWordList(const char* text, CDWordArray& array) { return ParseList(text, array); }
