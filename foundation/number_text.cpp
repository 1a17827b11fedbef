/*
 * Reads numbers from text and writes numbers, counts and sizes as text. The integer parsers share
 * ReadInt and differ only in whether a minus is allowed. The count functions all pass through
 * CountText, which picks a size, plain digits or digits with commas from the flags;
 * CountAndTotalText adds the total, and FormatCountWithNoun sets the result into a phrase.
 * Floating-point reading and writing depend on the C locale, so each is done inside a locale
 * scope.
 */
#include "foundation/number_text.h"

#include "foundation/term_expansion.h"
#include "platform/core/c_locale.h"

#include <cctype>
#include <cstdio>
#include <cstring>

namespace {

// The range '\t' to '\r' covers tab, line feed, vertical tab, form feed and carriage return.
// Unlike isspace, the test does not depend on the locale.
bool IsCSpace(char ch) { return ch == ' ' || (ch >= '\t' && ch <= '\r'); }

// The lenient integer reading shared by every integer parser: blanks before
// the digits are skipped, blanks after them end the number, one "-" may come
// before the first digit, anything else fails. Accumulates in 32 bits.
bool ReadInt(const char* text, bool allowMinus, UINT* out)
{
    if (text == nullptr || *text == '\0')
        return false;
    // A shortcut for a single digit; the loop below would give the same result.
    if (text[0] >= '0' && text[0] <= '9' && text[1] == '\0') {
        *out = static_cast<UINT>(text[0] - '0');
        return true;
    }
    UINT value = 0;
    bool minus = false;
    bool digits = false;
    for (const char* p = text; *p != '\0'; ++p) {
        char ch = *p;
        if (ch >= '0' && ch <= '9') {
            // Unsigned arithmetic wraps instead of failing: "4294967297" gives 1.
            value = value * 10u + static_cast<UINT>(ch - '0');
            digits = true;
        } else if (IsCSpace(ch)) {
            // "12 abc" reads as 12, since nothing after the blank is looked at; "- 5" fails
            // because a blank may not follow the minus.
            if (digits)
                break;
            if (minus)
                return false;
        } else if (ch == '-' && allowMinus && !minus && !digits)
            minus = true;
        else
            return false;
    }
    *out = minus ? 0u - value : value;
    return true;
}

CString DigitsWithWidth(ULONGLONG value, int width)
{
    // Widths above 39 give an empty text. Otherwise the width is a minimum: 7 with width 3 becomes
    // "007", 1234 with width 3 stays whole, and zero or negative widths add nothing.
    if (width > 39)
        return CString();
    char buf[64];
    snprintf(buf, sizeof buf, "%llu", static_cast<unsigned long long>(value));
    CString digits(buf);
    if (width > digits.GetLength())
        return CString('0', width - digits.GetLength()) + digits;
    return digits;
}

CString WithCommas(ULONGLONG value)
{
    char buf[32];
    snprintf(buf, sizeof buf, "%llu", static_cast<unsigned long long>(value));
    int n = static_cast<int>(strlen(buf));
    CString out;
    for (int i = 0; i < n; ++i) {
        // A comma goes before a digit when the digits left are a multiple of three: in 1234567
        // that is at i = 1 and i = 4, giving "1,234,567".
        if (i > 0 && (n - i) % 3 == 0)
            out += ',';
        out += buf[i];
    }
    return out;
}

CString CountText(UINT flags, LONGLONG count)
{
    if ((flags & CNT_EMPTYIFZERO) && count == 0)
        return CString();
    // Flag 1 keeps small sizes out of bytes, so a size of 500 is written "1Kb".
    if (flags & CNT_FILESIZE)
        return FormatByteCount(static_cast<ULONGLONG>(count), 1);
    bool negative = count < 0;
    // Negated as unsigned because the lowest LONGLONG has no positive counterpart of its own type.
    ULONGLONG magnitude = negative ? 0ULL - static_cast<ULONGLONG>(count) : static_cast<ULONGLONG>(count);
    CString digits;
    if (flags & CNT_PLAIN)
        digits = DigitsWithWidth(magnitude, 0);
    else
        digits = WithCommas(magnitude);
    return negative ? CString("-") + digits : digits;
}

CString CountAndTotalText(UINT flags, LONGLONG count, LONGLONG total)
{
    if ((flags & CNT_EMPTYIFZERO) && count == 0)
        return CString();
    CString text = CountText(flags, count);
    // A negative total means there is none. The empty-if-zero flag is dropped for the total, so 5
    // of 0 reads "5/0" and not "5/".
    if (total >= 0)
        text += CString("/") + CountText(flags & ~static_cast<UINT>(CNT_EMPTYIFZERO), total);
    return text;
}

} // namespace

int g_nInbreedingPrecision = 1;

BOOL ParseInt(const char* text, int* value)
{
    UINT v;
    if (!ReadInt(text, true, &v))
        return FALSE;
    // A null value pointer just tests the text; on failure the caller's value is left as it was.
    if (value != nullptr)
        *value = static_cast<int>(v);
    return TRUE;
}

BOOL TryParseUInt(const char* text, UINT* value)
{
    UINT v;
    // With the minus disallowed, "-1" fails instead of wrapping to a large number.
    if (!ReadInt(text, false, &v))
        return FALSE;
    if (value != nullptr)
        *value = v;
    return TRUE;
}

BOOL ParseDouble(const char* text, double* value)
{
    if (text == nullptr || *text == '\0')
        return FALSE;
    double v;
    // Must stand before the sscanf, because %lf follows the current locale's decimal point. Text
    // after the number is ignored: "2.5kg" gives 2.5.
    const CClassicLocaleScope classic;
    if (sscanf(text, "%lf", &v) != 1)
        return FALSE;
    if (value != nullptr)
        *value = v;
    return TRUE;
}

CString FormatUInt(UINT value, int width) { return DigitsWithWidth(value, width); }

CString FormatUInt64(ULONGLONG value, int width) { return DigitsWithWidth(value, width); }

CString FormatWithThousandsCommas(UINT value) { return WithCommas(value); }

CString FormatDecimalPlaces(double value, int places)
{
    int n = places < 0 ? -places : places;
    char format[16];
    // 2.5 with places 3 is printed "2.500" and trimmed to "2.5"; with places -3 it stays "2.500".
    if (n == 0)
        strcpy(format, "%f");
    else
        snprintf(format, sizeof format, "%%.%df", n);
    char buf[400];
    {
        const CClassicLocaleScope classic;
        snprintf(buf, sizeof buf, format, value);
    }
    int len = static_cast<int>(strlen(buf));
    const char* dot = strchr(buf + (len > 0 ? 1 : 0), '.');
    // Trimming needs a point, so the zeros of a whole number such as "100" are never cut. The
    // point goes last: "3.00" becomes "3." and then "3".
    if (dot != nullptr) {
        if (places >= 0)
            while (len > 0 && buf[len - 1] == '0')
                buf[--len] = '\0';
        if (len > 0 && buf[len - 1] == '.')
            buf[--len] = '\0';
    }
    // A small negative value can round to zero: -0.001 with 2 places is trimmed to "-0", and with
    // -2 places it is "-0.00". When just zeros and points follow the minus, it is dropped.
    if (buf[0] == '-' && strspn(buf + 1, "0.") == strlen(buf + 1))
        return CString(buf + 1);
    return CString(buf);
}

CString FormatCountNumber(UINT flags, int count) { return CountText(flags, count); }

CString FormatCountNumber64(UINT flags, LONGLONG count) { return CountText(flags, count); }

CString FormatCountAndTotal(UINT flags, int count, int total) { return CountAndTotalText(flags, count, total); }

CString FormatCountAndTotal64(UINT flags, LONGLONG count, LONGLONG total)
{
    return CountAndTotalText(flags, count, total);
}

CString FormatCountWithNoun(UINT flags, const char* singular, const char* plural, int count, int total)
{
    if ((flags & CNT_EMPTYIFZERO) && count == 0)
        return CString();
    CString format = count == 1 ? singular : plural;
    if (!(flags & CNT_NOEXPAND) && format.Find('~') >= 0) {
        CString expanded;
        ExpandTerms(format, expanded, nullptr, nullptr, '~', '~');
        format = expanded;
    }
    // A bare noun gets the number in front: 1234 with "records" gives "1,234 records".
    if (format.Find("%s") < 0)
        format = CString("%s ") + format;
    CString number = CountAndTotalText(flags, count, total);
    // Filled like a printf format with one text argument, without ever
    // reading the format's other directives as arguments.
    CString out;
    bool used = false;
    for (int i = 0; i < format.GetLength(); ++i) {
        char ch = format[i];
        // The first "%s" takes the number and "%%" gives one percent sign. A later "%s", another
        // directive or a final '%' is copied as plain text.
        if (ch == '%' && i + 1 < format.GetLength()) {
            char next = format[i + 1];
            if (next == '%') {
                out += '%';
                ++i;
                continue;
            }
            if (next == 's' && !used) {
                out += number;
                used = true;
                ++i;
                continue;
            }
        }
        out += ch;
    }
    return out;
}

int CountChar(const char* text, char character)
{
    if (text == nullptr)
        return 0;
    int n = 0;
    for (; *text != '\0'; ++text)
        if (*text == character)
            ++n;
    return n;
}

CString KeepLetters(const char* text)
{
    CString out;
    if (text == nullptr)
        return out;
    for (; *text != '\0'; ++text) {
        // The cast to BYTE makes high characters positive for the comparisons, and the test for
        // 128 keeps them away from isalpha, whose answer for them would depend on the locale.
        BYTE ch = static_cast<BYTE>(*text);
        bool letter = (ch < 128 && isalpha(ch)) || (ch >= 192 && ch != 215 && ch != 247) || ch == 131 || ch == 138 ||
                      ch == 140 || ch == 142 || ch == 154 || ch == 156 || ch == 158 || ch == 159 || ch == 170 ||
                      ch == 181 || ch == 186;
        if (letter)
            out += static_cast<char>(ch);
    }
    return out;
}

CString FormatByteCount(ULONGLONG size, UINT flags)
{
    char buf[64];
    if (size <= 1023 && !(flags & 1))
        snprintf(buf, sizeof buf, "%llu bytes", static_cast<unsigned long long>(size));
    else if (size >= 1048576ULL || (flags & 2)) {
        ULONGLONG whole = size / 1048576ULL;
        // Tenths round up: 1048577 bytes give "1.1Mb". Just below the next megabyte the division
        // can reach 11, so it is held at 9 and 2097151 gives "1.9Mb". Kilobytes round up too: 1025
        // bytes give "2Kb".
        ULONGLONG tenth = ((size % 1048576ULL) + 104856ULL) / 104857ULL;
        if (tenth > 9)
            tenth = 9;
        snprintf(buf, sizeof buf, "%llu.%lluMb", static_cast<unsigned long long>(whole),
                 static_cast<unsigned long long>(tenth));
    } else
        snprintf(buf, sizeof buf, "%lluKb", static_cast<unsigned long long>((size + 1023) / 1024));
    return CString(buf);
}

CString FormatFileSize(DWORD size, UINT flags) { return FormatByteCount(size, flags); }
