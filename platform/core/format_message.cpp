// Positional message formatting: CString::FormatMessage and AfxFormatStrings.
#include "platform/core/win_string.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace {

// One "%n" or "%n!spec!" insert of a message format.
struct InsertPoint {
    size_t start;     // position of the '%'
    size_t length;    // characters the insert takes in the format
    int index;        // 1-based argument position
    std::string spec; // printf conversion without the '%', "s" by default
};

// Parses the inserts; "%%" stays in the text as a literal escape.
std::vector<InsertPoint> ParseInserts(const std::string& format)
{
    std::vector<InsertPoint> inserts;
    for (size_t i = 0; i < format.size(); ++i) {
        if (format[i] != '%' || i + 1 >= format.size())
            continue;
        // Both characters of the pair are passed over, so the "%1" inside "%%1" is not taken for
        // an insert.
        if (format[i + 1] == '%') {
            ++i;
            continue;
        }
        size_t j = i + 1;
        int index = 0;
        // At most two digits are read, so positions run from 1 to 99: "%12" is argument 12, while
        // "%123" is argument 12 followed by the text "3".
        while (j < format.size() && std::isdigit(static_cast<unsigned char>(format[j])) && j < i + 3)
            index = index * 10 + (format[j++] - '0');
        // A '%' with no digits, or with position 0, is no insert and stays in the text as it is
        // written.
        if (index == 0)
            continue;
        std::string spec = "s";
        if (j < format.size() && format[j] == '!') {
            const size_t close = format.find('!', j + 1);
            // Without a closing '!' the insert ends after its digits and the '!' stays as ordinary
            // text; "%1!d" is then a plain text insert followed by "!d".
            if (close != std::string::npos) {
                spec = format.substr(j + 1, close - j - 1);
                j = close + 1;
            }
        }
        inserts.push_back(InsertPoint{i, j - i, index, spec});
        // The loop's own ++i then lands on the first character after the insert.
        i = j - 1;
    }
    return inserts;
}

// The C++ type an argument is fetched as. Variadic arguments carry no type of their own, so the
// insert's spec must agree with what the caller passed.
enum class ArgKind {
    Text,
    Int,
    LongLong,
    Double
};

// Decides by the last character of the spec, the conversion letter; flags, width and precision
// before it do not matter. "05d" gives Int, "I64d" and "llx" give LongLong, ".2f" gives Double,
// and a letter in neither list gives Text.
ArgKind KindOf(const std::string& spec)
{
    if (spec.empty())
        return ArgKind::Text;
    const char conversion = spec.back();
    if (std::strchr("eEfFgGaA", conversion))
        return ArgKind::Double;
    if (std::strchr("diouxXc", conversion))
        return (spec.find("ll") != std::string::npos || spec.find("I64") != std::string::npos) ? ArgKind::LongLong
                                                                                               : ArgKind::Int;
    return ArgKind::Text;
}

// Fetches one argument and formats it. The va_list comes by pointer so that each call moves the
// caller's position on by one argument; the calls must therefore be made in argument order.
std::string FormatOne(const std::string& spec, ArgKind kind, va_list* args)
{
    std::string conversion = "%" + spec;
    // Built anew rather than replaced in place: g++ 12 warns falsely on an
    // in-place replace here when optimising.
    if (const size_t i64 = conversion.find("I64"); i64 != std::string::npos)
        conversion = conversion.substr(0, i64) + "ll" + conversion.substr(i64 + 3);
    // Bounds what goes through snprintf: a result of more than 511 characters is cut there. Plain
    // "%s" returns before that and keeps its full length.
    char buffer[512];
    switch (kind) {
        case ArgKind::Double: std::snprintf(buffer, sizeof buffer, conversion.c_str(), va_arg(*args, double)); break;
        case ArgKind::LongLong:
            std::snprintf(buffer, sizeof buffer, conversion.c_str(), va_arg(*args, long long));
            break;
        case ArgKind::Int: std::snprintf(buffer, sizeof buffer, conversion.c_str(), va_arg(*args, int)); break;
        case ArgKind::Text: {
            const char* text = va_arg(*args, const char*);
            if (conversion == "%s")
                return text ? text : "";
            std::snprintf(buffer, sizeof buffer, conversion.c_str(), text ? text : "");
            break;
        }
    }
    return buffer;
}

// Copies the format with the inserts replaced; "%%" becomes "%".
std::string Assemble(const std::string& format, const std::vector<InsertPoint>& inserts,
                     const std::vector<std::string>& values)
{
    std::string out;
    // The inserts are in the order of their start, so one index moving forward finds the next one.
    // Values are appended without being scanned again: a '%' inside an argument's text is not
    // expanded.
    size_t k = 0;
    for (size_t i = 0; i < format.size(); ++i) {
        if (k < inserts.size() && inserts[k].start == i) {
            const int index = inserts[k].index;
            if (index >= 1 && static_cast<size_t>(index) <= values.size())
                out += values[static_cast<size_t>(index) - 1];
            // One less than the length, as the loop's ++i takes the last step past the insert.
            i += inserts[k].length - 1;
            ++k;
            continue;
        }
        if (format[i] == '%' && i + 1 < format.size() && format[i + 1] == '%')
            ++i;
        out += format[i];
    }
    return out;
}

} // namespace

void CString::FormatMessageV(LPCTSTR format, va_list* args)
{
    const std::string text(format ? format : "");
    const std::vector<InsertPoint> inserts = ParseInserts(text);
    int count = 0;
    for (const InsertPoint& insert : inserts)
        count = std::max(count, insert.index);
    // Arguments are taken in order of position, each in the kind its insert names.
    std::vector<std::string> values(static_cast<size_t>(count));
    // Every position up to the highest is fetched, even one that no insert names, because a later
    // argument can only be reached past the earlier ones. With "%1 %3" the second argument is
    // taken as a text pointer.
    for (int index = 1; index <= count; ++index) {
        std::string spec = "s";
        for (const InsertPoint& insert : inserts)
            if (insert.index == index) {
                // The first insert with this position decides the kind. An argument is fetched and
                // formatted once, so "%1!d! %1!x!" shows the decimal form in both places.
                spec = insert.spec;
                break;
            }
        values[static_cast<size_t>(index) - 1] = FormatOne(spec, KindOf(spec), args);
    }
    // The result is built apart and stored last, so a format or a text argument that points into
    // this very string is read before it is overwritten.
    const std::string out = Assemble(text, inserts, values);
    SetString(out.data(), static_cast<int>(out.size()));
}

void CString::FormatMessage(LPCTSTR format, ...)
{
    va_list args;
    va_start(args, format);
    FormatMessageV(format, &args);
    va_end(args);
}

void CString::FormatMessage(UINT formatId, ...)
{
    CString format;
    format.LoadString(formatId);
    va_list args;
    va_start(args, formatId);
    FormatMessageV(format.GetString(), &args);
    va_end(args);
}

// A simpler scheme than FormatMessageV: inserts are "%1" to "%9" with text arguments only. "%%" is
// no escape here and stays as two characters, and "%10" is the first text followed by "0".
void AfxFormatStrings(CString& result, LPCTSTR format, LPCTSTR const* texts, int count)
{
    std::string out;
    for (const char* p = format ? format : ""; *p; ++p) {
        if (p[0] == '%' && p[1] >= '1' && p[1] <= '9') {
            const int index = p[1] - '1';
            // An insert whose text is absent or null vanishes from the result.
            if (index < count && texts != nullptr && texts[index] != nullptr)
                out += texts[index];
            ++p;
            continue;
        }
        out += *p;
    }
    result.SetString(out.data(), static_cast<int>(out.size()));
}

void AfxFormatStrings(CString& result, UINT formatId, LPCTSTR const* texts, int count)
{
    CString format;
    format.LoadString(formatId);
    AfxFormatStrings(result, format.GetString(), texts, count);
}

// The address of the parameter serves as an array of one text.
void AfxFormatString1(CString& result, UINT formatId, LPCTSTR text1) { AfxFormatStrings(result, formatId, &text1, 1); }

void AfxFormatString2(CString& result, UINT formatId, LPCTSTR text1, LPCTSTR text2)
{
    LPCTSTR texts[2] = {text1, text2};
    AfxFormatStrings(result, formatId, texts, 2);
}
