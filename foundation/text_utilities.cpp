#include "foundation/text_utilities.h"

#include "foundation/number_text.h"
#include "foundation/program_globals.h"
#include "foundation/string_lists.h"
#include "foundation/string_utils.h"
#include "platform/core/c_locale.h"

#include <cctype>
#include <cstdio>
#include <cstring>
#include <ctime>

namespace {

bool IsCSpace(char ch) { return ch == ' ' || (ch >= '\t' && ch <= '\r'); }

CString SignedWithWidth(bool negative, ULONGLONG magnitude, int width)
{
    if (width > 39)
        return CString();
    CString digits = FormatUInt64(magnitude);
    int wanted = width - (negative ? 1 : 0);
    if (wanted > digits.GetLength())
        digits = CString('0', wanted - digits.GetLength()) + digits;
    return negative ? CString("-") + digits : digits;
}

} // namespace

CString FormatInt(int value, int width) { return FormatInt64(value, width); }

CString FormatInt64(LONGLONG value, int width)
{
    bool negative = value < 0;
    ULONGLONG magnitude = negative ? 0ULL - static_cast<ULONGLONG>(value) : static_cast<ULONGLONG>(value);
    return SignedWithWidth(negative, magnitude, width);
}

CString FormatSignedInt(int value) { return FormatInt64(value, -1); }

CString FormatSignedInt64(LONGLONG value) { return FormatInt64(value, -1); }

BOOL ParseUInt(const char* text, UINT* value) { return TryParseUInt(text, value); }

BOOL ParseHex64(const char* text, ULONGLONG* value)
{
    if (text == nullptr)
        return FALSE;
    unsigned long long v;
    if (sscanf(text, "%llX", &v) != 1)
        return FALSE;
    *value = v;
    return TRUE;
}

CString FormatHex64(ULONGLONG value)
{
    char buf[32];
    snprintf(buf, sizeof buf, "%llX", static_cast<unsigned long long>(value));
    return CString(buf);
}

void ByteToHexDigits(BYTE byte, char* high, char* low)
{
    static const char digits[] = "0123456789abcdef";
    *high = digits[byte >> 4];
    *low = digits[byte & 15];
}

CString FormatMillisecondsAsSeconds(UINT milliseconds)
{
    char buf[32];
    snprintf(buf, sizeof buf, "%u.%02us", milliseconds / 1000, (milliseconds / 10) % 100);
    return CString(buf);
}

BOOL ParseModeLetterNWT(const char* text, UINT* mode)
{
    if (text == nullptr || *text == '\0')
        return FALSE;
    static const char* const letters[3] = {"n", "w", "t"};
    for (UINT i = 0; i < 3; ++i)
        if (CompareNoCase1252(text, letters[i]) == 0) {
            *mode = i;
            return TRUE;
        }
    return FALSE;
}

CString FormatCurrentTimeParts(UINT flags)
{
    time_t now = static_cast<time_t>(CTime::GetCurrentTime().GetTime());
    struct tm local;
    localtime_r(&now, &local);
    char text[64];
    // The C library's fixed layout: "Www Mmm dd hh:mm:ss yyyy", in English.
    {
        const CClassicLocaleScope classic;
        strftime(text, sizeof text, "%a %b %e %H:%M:%S %Y", &local);
    }
    CString out;
    auto add = [&out](const char* p, int n) {
        if (!out.IsEmpty())
            out += " ";
        out += CString(p, n);
    };
    if (flags & 0x01)
        add(text, 3);
    if (flags & 0x02)
        add(text + 4, 3);
    if (flags & 0x04)
        add(text + 8, 2);
    if (flags & 0x10)
        add(text + 20, 4);
    if (flags & 0x08) {
        if (!out.IsEmpty())
            out += ", ";
        out += CString(text + 11, 5);
    }
    return out;
}

void RemoveChars(CString& text, const char* set)
{
    if (set == nullptr)
        return;
    int n = text.GetLength();
    char* p = text.GetBuffer(n);
    p[n] = '\0';
    RemoveCharsInPlace(p, set);
    text.ReleaseBuffer(static_cast<int>(strlen(p)));
}

void RemoveChar(CString& text, char character)
{
    char set[2] = {character, '\0'};
    RemoveChars(text, set);
}

void RemoveCharsInPlace(char* text, const char* set)
{
    if (text == nullptr || set == nullptr)
        return;
    char* dst = text;
    for (const char* p = text; *p != '\0'; ++p)
        if (strchr(set, *p) == nullptr)
            *dst++ = *p;
    *dst = '\0';
}

void TrimLineFeeds(CString& text)
{
    int start = 0, end = text.GetLength();
    while (start < end && text[start] == '\n')
        ++start;
    while (end > start && text[end - 1] == '\n')
        --end;
    CString out;
    int run = 0;
    for (int i = start; i < end; ++i) {
        char ch = text[i];
        run = ch == '\n' ? run + 1 : 0;
        if (run <= 2)
            out += ch;
    }
    text = out;
}

int ReplaceSubstring(CString& text, const char* find, const char* replacement)
{
    if (find == nullptr || *find == '\0')
        return 0;
    if (replacement == nullptr)
        replacement = "";
    if (strcmp(find, replacement) == 0)
        return 0;
    // A replacement holding the text searched for would never end.
    if (strstr(replacement, find) != nullptr)
        return 0;
    int count = 0;
    int findLength = static_cast<int>(strlen(find));
    for (;;) {
        int pos = text.Find(find);
        if (pos < 0)
            return count;
        text = text.Left(pos) + replacement + text.Mid(pos + findLength);
        ++count;
    }
}

void CollapseWhiteSpace(char* text)
{
    if (text == nullptr)
        return;
    char* dst = text;
    for (const char* p = text; *p != '\0';) {
        if (IsCSpace(*p)) {
            *dst++ = ' ';
            while (IsCSpace(*p))
                ++p;
        } else
            *dst++ = *p++;
    }
    *dst = '\0';
}

void CollapseWhiteSpace(CString& text)
{
    int n = text.GetLength();
    char* p = text.GetBuffer(n);
    p[n] = '\0';
    CollapseWhiteSpace(p);
    text.ReleaseBuffer(static_cast<int>(strlen(p)));
}

void MakeTitleCase(CString& text)
{
    int n = text.GetLength();
    char* p = text.GetBuffer(n);
    for (int i = 0; i < n; ++i) {
        bool wordStart = i == 0;
        if (i > 0) {
            char before = p[i - 1];
            bool separator = g_strWordSeparators.Find(before) >= 0;
            wordStart = separator;
            // An apostrophe inside a word does not start a new one.
            if (separator && (before == '\'' || before == '`') && i >= 2 && g_strWordSeparators.Find(p[i - 2]) < 0)
                wordStart = false;
        }
        BYTE ch = static_cast<BYTE>(p[i]);
        p[i] = static_cast<char>(wordStart ? toupper(ch) : tolower(ch));
    }
    text.ReleaseBuffer(n);
}

CString ApplyTextCase(const char* text, int mode)
{
    CString s(text != nullptr ? text : "");
    switch (mode) {
        case 0: return s;
        case 1: s.MakeUpper(); return s;
        case 2: s.MakeLower(); return s;
        case 3:
            s.MakeLower();
            if (!s.IsEmpty() && isalpha(static_cast<BYTE>(s[0])))
                s.SetAt(0, static_cast<char>(toupper(static_cast<BYTE>(s[0]))));
            return s;
        case 4: MakeTitleCase(s); return s;
        case 5: ToggleCase(s); return s;
        default: return CString();
    }
}

BOOL LookupTitleWord(CString& word)
{
    if (word.IsEmpty())
        return FALSE;
    int i = FindStringInArray(g_aContactTitles, word, FALSE);
    if (i < 0) {
        CString toggled = word;
        ToggleTrailingChar(toggled, '.');
        i = FindStringInArray(g_aContactTitles, toggled, FALSE);
    }
    if (i < 0)
        return FALSE;
    word = g_aContactTitles[i];
    return TRUE;
}

CString JoinWithSpaces(const char* a, const char* b, const char* c)
{
    CString out;
    for (const char* part : {a, b, c}) {
        if (part == nullptr || *part == '\0')
            continue;
        if (!out.IsEmpty())
            out += ' ';
        out += part;
    }
    return out;
}
