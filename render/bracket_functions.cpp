/*
 * Expands bracketed commands inside a text: plain characters are copied and each outermost "[...]"
 * group is replaced by the result of the command in it. ExpandAt finds the groups and EvalAt
 * splits one into prefix, command letters and argument; commands that need nested groups evaluated
 * call ExpandAt again, so the two recurse with a depth that stops at MAX_NESTING. Commands that
 * choose split their argument first and expand just the items they need, while arithmetic expands
 * the whole argument first and splits the result into values. An unknown command, or a choice with
 * the wrong number of items, gives empty text and reports no error.
 */
#include "render/bracket_functions.h"

#include "foundation/currency_amount.h"
#include "foundation/number_text.h"
#include "foundation/string_splitting.h"
#include "foundation/string_utils.h"
#include "foundation/text_utilities.h"

#include <climits>
#include <cmath>
#include <string>
#include <string_view>
#include <vector>

namespace {

// Evaluations inside evaluations; real form texts nest three or four deep.
const int MAX_NESTING = 64;
// The longest result of one expansion or command.
const size_t MAX_RESULT = 256 * 1024;
// Returned as an ordinary result, whatever the result kind says about zero. It is not empty, so an
// enclosing "e" command takes it as a value.
const char DIV_ZERO_TEXT[] = "#DIV/0!";

// The C library's "alphabetic" of the classic locale: the program reads
// expressions the same way whatever the user's locale.
bool IsLetter(char ch) { return (ch >= 'a' && ch <= 'z') || (ch >= 'A' && ch <= 'Z'); }
bool IsDigit(char ch) { return ch >= '0' && ch <= '9'; }

// Appends as much of `text` as the result may still hold.
void AppendBounded(std::string& out, std::string_view text)
{
    // The test must come before the subtraction, which is unsigned: with `out` already past the
    // limit it would wrap to a huge count and the whole text would be appended.
    if (out.size() >= MAX_RESULT)
        return;
    out.append(text.substr(0, MAX_RESULT - out.size()));
}

// The two functions call each other. Depth grows by one when ExpandAt hands a group to EvalAt; the
// command then expands its argument at that same depth.
std::string ExpandAt(std::string_view text, int depth);
std::string EvalAt(std::string_view expression, int depth);

// ---------------------------------------------------------------- items

std::vector<std::string> Split(const std::string& text, char separator, UINT flags, int maxParts, char open, char close)
{
    CStringArray parts;
    SplitStringPacked(text.c_str(), &parts, separator, flags, maxParts, open, close);
    std::vector<std::string> items;
    items.reserve(static_cast<size_t>(parts.GetSize()));
    for (INT_PTR i = 0; i < parts.GetSize(); ++i)
        items.emplace_back(static_cast<const char*>(parts[i]), static_cast<size_t>(parts[i].GetLength()));
    return items;
}

// Choice mode: separators inside square brackets do not split, empty items
// stay, the last item takes the rest. Empty unless exactly `count` result. The
// items are views of the argument: a chart's cells choose among items
// thousands of times, and copying them cost more than the choosing.
std::vector<std::string_view> ChoiceItems(std::string_view argument, char separator, int count)
{
    // The text ends at a NUL, as a C string would.
    argument = argument.substr(0, argument.find('\0'));
    std::vector<std::string_view> items;
    if (argument.empty())
        return items;
    // Only separators outside brackets count. With a count of 3, "a,b,c,d" is cut twice into "a",
    // "b" and "c,d": the third separator fails the count test and stays in the last item. "a,b"
    // yields two items and therefore an empty result.
    int depth = 0;
    int separatorsSeen = 0;
    size_t start = 0;
    for (size_t i = 0; i < argument.size(); ++i) {
        const char ch = argument[i];
        if (depth < 1 && ch == separator && ++separatorsSeen < count) {
            items.push_back(argument.substr(start, i - start));
            start = i + 1;
            continue;
        }
        // As SplitString counts its brackets (an unmatched "]" goes below zero).
        if (depth >= 1) {
            if (ch == ']')
                --depth;
            else if (ch == '[')
                ++depth;
        } else if (ch == '[')
            ++depth;
        else if (ch == ']')
            --depth;
    }
    items.push_back(argument.substr(start));
    if (static_cast<int>(items.size()) != count)
        items.clear();
    return items;
}

// Value mode: separators inside parentheses do not split, items trimmed,
// empty items dropped.
std::vector<std::string> ValueItems(const std::string& expanded, char separator)
{
    return Split(expanded, separator, SPLIT_TRIM, 0, '(', ')');
}

// Lets numbers with thousands separators be read: "1,234" becomes "1234". Every comma goes,
// wherever it stands, so "1,5" is read as 15.
std::string WithoutCommas(const std::string& text)
{
    std::string out;
    out.reserve(text.size());
    for (char ch : text)
        if (ch != ',')
            out += ch;
    return out;
}

// sscanf also reads "nan" and "inf"; neither is a number a breeder wrote.
bool ReadDecimal(const std::string& text, double* value)
{
    // Read into a local first, so that the caller's value is untouched when the text is rejected.
    double read = 0;
    if (!ParseDouble(WithoutCommas(text).c_str(), &read) || !std::isfinite(read))
        return false;
    *value = read;
    return true;
}

bool ReadInteger(const std::string& text, int* value) { return ParseInt(WithoutCommas(text).c_str(), value) != FALSE; }

bool ReadCurrency(const std::string& text, CCurrencyAmount* amount)
{
    // The output currency format is tried first, and a parse that leaves no value counts as a
    // failure. Plain decimals and then integers follow, so a factor's result or a bare number can
    // also be summed as money. The amount is written only on success.
    CCurrencyAmount parsed;
    if (parsed.Parse(text.c_str(), g_strPositiveOutputCurrencyFormat, g_strNegativeOutputCurrencyFormat) &&
        parsed.HasValue()) {
        *amount = parsed;
        return true;
    }
    double decimal = 0;
    int whole = 0;
    if (ReadDecimal(text, &decimal))
        *amount = CCurrencyAmount::FromDouble(decimal);
    else if (ReadInteger(text, &whole))
        *amount = CCurrencyAmount::FromDouble(whole);
    else
        return false;
    return true;
}

// ---------------------------------------------------------------- arithmetic

// Integer results wrap around in 32 bits as the program always did; the
// arithmetic is done unsigned so that wrapping is defined.
int WrapAdd(int a, int b) { return static_cast<int>(static_cast<UINT>(a) + static_cast<UINT>(b)); }
int WrapSubtract(int a, int b) { return static_cast<int>(static_cast<UINT>(a) - static_cast<UINT>(b)); }

// The range is tested before the cast, because converting a double that does not fit an int is
// undefined. An overflow to infinity ends at a limit as well; values within range are truncated
// toward zero.
int SaturateToInt(double value)
{
    if (value >= static_cast<double>(INT_MAX))
        return INT_MAX;
    if (value <= static_cast<double>(INT_MIN))
        return INT_MIN;
    return static_cast<int>(value);
}

// The first four are chosen by a letter in OperationOfLetter; Minimum and Maximum come from the
// "b" commands in EvalAt.
enum class EOperation {
    Sum,
    Product,
    Difference,
    Quotient,
    Minimum,
    Maximum
};

// How the values of an arithmetic command are read and its result written. A letter that is
// neither decimal nor integer means currency. Without writesZero a zero result becomes empty text,
// which an enclosing "e" command then treats as "no value".
struct ResultKind {
    char letter;     // f g n o c d
    bool writesZero; // g o d
    bool IsDecimal() const { return letter == 'f' || letter == 'g'; }
    bool IsInteger() const { return letter == 'n' || letter == 'o'; }
};

// `kind` is left unset when the letter is unknown, so it may be used only after a true result.
bool KindOfLetter(char letter, ResultKind* kind)
{
    switch (letter) {
        case 'f':
        case 'n':
        case 'c': *kind = {letter, false}; return true;
        case 'g':
        case 'o':
        case 'd': *kind = {letter, true}; return true;
        default: return false;
    }
}

std::string FormatDecimalResult(double value, const ResultKind& kind, bool percent)
{
    // The test is made on the value before it is scaled to a percentage, so the same limit of
    // 0.00001 holds with and without the percent sign.
    if (!kind.writesZero && std::fabs(value) < 0.00001)
        return {};
    CString text;
    if (percent)
        text = FormatDecimalPlaces(value * 100, -g_nInbreedingPrecision) + "%";
    else
        text = FormatDecimalPlaces(value, 0);
    return std::string(text);
}

std::string FormatIntegerResult(int value, const ResultKind& kind)
{
    if (!kind.writesZero && value == 0)
        return {};
    return std::string(FormatInt(value));
}

std::string FormatCurrencyResult(const CCurrencyAmount& amount, const ResultKind& kind)
{
    if (!kind.writesZero && amount.GetUnits() == 0 && amount.GetHundredths() == 0)
        return {};
    return std::string(amount.Format(g_strPositiveOutputCurrencyFormat, g_strNegativeOutputCurrencyFormat));
}

// Items that do not read as numbers are skipped, and the first one that does starts the
// calculation: the difference of "x", "10" and "3" is 7. With no readable item the result is 0,
// which the kind may write as empty text. A product is stricter and needs both its items.
std::string DecimalArithmetic(EOperation operation, const std::vector<std::string>& items, const ResultKind& kind,
                              bool percent)
{
    std::vector<double> values;
    for (const std::string& item : items) {
        double value = 0;
        if (ReadDecimal(item, &value))
            values.push_back(value);
    }
    double result = 0;
    if (operation == EOperation::Product) {
        // exactly a factor and a value, both read
        if (items.size() != 2 || values.size() != 2)
            return FormatDecimalResult(0, kind, percent);
        return FormatDecimalResult(values[1] * values[0], kind, percent);
    }
    for (size_t i = 0; i < values.size(); ++i) {
        double value = values[i];
        // The first value seeds the result instead of being combined with the initial 0; otherwise
        // the minimum of 4 and 7 would be 0 and a difference would begin below zero.
        if (i == 0) {
            result = value;
            continue;
        }
        switch (operation) {
            case EOperation::Sum: result += value; break;
            case EOperation::Difference: result -= value; break;
            case EOperation::Quotient:
                // Only divisors get here, since the first value was taken above: "0 5" gives 0, "5
                // 0" gives the error text. The tolerance also catches divisors that are zero but
                // for rounding noise.
                if (std::fabs(value) <= 1e-12)
                    return DIV_ZERO_TEXT;
                result /= value;
                break;
            case EOperation::Minimum: result = std::min(result, value); break;
            case EOperation::Maximum: result = std::max(result, value); break;
            // Products have returned before the loop; the case only completes the switch.
            case EOperation::Product: break;
        }
    }
    return FormatDecimalResult(result, kind, percent);
}

// Works like the decimal form, but on ints: unreadable items are skipped and the first readable
// one starts the calculation. In a product the order of the items matters, because the first is a
// decimal factor and the second a whole number.
std::string IntegerArithmetic(EOperation operation, const std::vector<std::string>& items, const ResultKind& kind)
{
    if (operation == EOperation::Product) {
        double factor = 0;
        int value = 0;
        if (items.size() != 2 || !ReadDecimal(items[0], &factor) || !ReadInteger(items[1], &value))
            return FormatIntegerResult(0, kind);
        // Adding 0.5 before the truncation rounds a positive product to the nearest whole number:
        // factor 0.5 and value 5 give 2.5 + 0.5 = 3. A product too large for an int stops at the
        // limit, whereas sums wrap.
        return FormatIntegerResult(SaturateToInt(value * factor + 0.5), kind);
    }
    std::vector<int> values;
    for (const std::string& item : items) {
        int value = 0;
        if (ReadInteger(item, &value))
            values.push_back(value);
    }
    int result = 0;
    for (size_t i = 0; i < values.size(); ++i) {
        int value = values[i];
        if (i == 0) {
            result = value;
            continue;
        }
        switch (operation) {
            case EOperation::Sum: result = WrapAdd(result, value); break;
            case EOperation::Difference: result = WrapSubtract(result, value); break;
            // Each step truncates before the next one divides: 100, 7 and 2 give 14 and then 7.
            case EOperation::Quotient:
                if (value == 0)
                    return DIV_ZERO_TEXT;
                // the one quotient that does not fit wraps like the others
                result = (result == INT_MIN && value == -1) ? INT_MIN : result / value;
                break;
            case EOperation::Minimum: result = std::min(result, value); break;
            case EOperation::Maximum: result = std::max(result, value); break;
            case EOperation::Product: break;
        }
    }
    return FormatIntegerResult(result, kind);
}

// Only Sum and Product may be passed in: the loop adds whatever the operation says, and Arithmetic
// turns the others away for currency. Amounts that cannot be read are left out of a sum, and make
// a product zero.
std::string CurrencyArithmetic(EOperation operation, const std::vector<std::string>& items, const ResultKind& kind)
{
    CCurrencyAmount result = CCurrencyAmount::FromDouble(0);
    if (operation == EOperation::Product) {
        double factor = 0;
        CCurrencyAmount value;
        if (items.size() == 2 && ReadDecimal(items[0], &factor) && ReadCurrency(items[1], &value))
            result = CCurrencyAmount::FromDouble(value.ToDouble() * factor);
        return FormatCurrencyResult(result, kind);
    }
    for (const std::string& item : items) {
        CCurrencyAmount value;
        if (ReadCurrency(item, &value))
            result.Add(value);
    }
    return FormatCurrencyResult(result, kind);
}

// ---------------------------------------------------------------- commands

struct Command {
    // Both views point into the expression given to EvalAt, which must stay alive and unchanged
    // while the command runs. ExpandAt keeps that text in its own buffer until the evaluation
    // returns.
    std::string_view prefix;
    std::string_view argument;
    int depth;

    // The prefix is read by position: separator, then placeholder or percent sign, then "!". To
    // set the second character the first must be written too. JoinLines and Pad read the prefix as
    // a whole instead.
    char Separator(char defaultSeparator) const { return prefix.empty() ? defaultSeparator : prefix[0]; }
    char Second(char defaultValue) const { return prefix.size() >= 2 ? prefix[1] : defaultValue; }
    char Third() const { return prefix.size() >= 3 ? prefix[2] : '\0'; }
    std::string Expand(std::string_view text) const { return ExpandAt(text, depth); }
};

std::string Arithmetic(const Command& command, EOperation operation, char kindLetter)
{
    ResultKind kind;
    if (!KindOfLetter(kindLetter, &kind))
        return {};
    // Currency is known for sums and products only; other operations on it give empty text before
    // the argument is expanded.
    bool currency = !kind.IsDecimal() && !kind.IsInteger();
    if (currency && operation != EOperation::Sum && operation != EOperation::Product)
        return {};
    // Expansion comes before splitting, so one nested group can supply several values. In " %asf
    // 0.1 0.2" the prefix is " %": the blank separates the values and the percent sign makes the
    // sum 0.3 be written as a percentage.
    std::vector<std::string> items = ValueItems(command.Expand(command.argument), command.Separator(' '));
    if (kind.IsDecimal())
        return DecimalArithmetic(operation, items, kind, command.Second('\0') == '%');
    if (kind.IsInteger())
        return IntegerArithmetic(operation, items, kind);
    return CurrencyArithmetic(operation, items, kind);
}

// "e": A when C is empty, else B with C in place of its placeholders.
std::string Choose(const Command& command)
{
    std::vector<std::string_view> items = ChoiceItems(command.argument, command.Separator(','), 3);
    if (items.empty())
        return {};
    // C is expanded first because it decides the branch, and A is expanded only when C turns out
    // empty. For "e-,(%),5" the items are "-", "(%)" and "5", and the result is "(5)"; had C been
    // empty it would be "-".
    std::string value = command.Expand(items[2]);
    if (value.empty())
        return command.Expand(items[0]);
    const std::string_view pattern = items[1];
    if (pattern.empty())
        return value;
    char placeholder = command.Second('%');
    std::string out;
    bool placed = false;
    int depth = 0;
    size_t stretch = 0;
    for (size_t i = 0; i < pattern.size(); ++i) {
        char ch = pattern[i];
        // At the outer level a "[" after a backslash is literal text for ExpandAt, so it must not
        // open a group here; a placeholder behind it is still replaced. Placeholders inside a
        // nested group are left to that group.
        if (ch == '[' && !(depth == 0 && i > 0 && pattern[i - 1] == '\\'))
            ++depth;
        else if (ch == ']' && depth > 0)
            --depth;
        else if (ch == placeholder && depth == 0) {
            // The text between placeholders is expanded piece by piece, while the value goes in as
            // it is. Expanding the joined text instead would evaluate any brackets the value
            // happens to contain.
            AppendBounded(out, command.Expand(pattern.substr(stretch, i - stretch)));
            AppendBounded(out, value);
            stretch = i + 1;
            placed = true;
        }
    }
    AppendBounded(out, command.Expand(pattern.substr(stretch)));
    // A pattern without a placeholder is a lead-in: "No. " and the value 5 give "No. 5". With "!"
    // as the third prefix character the pattern stands alone, and the value only decides that it
    // appears.
    if (!placed && command.Third() != '!')
        AppendBounded(out, value);
    return out;
}

// "s": C when A and B are the same text, else D.
std::string Same(const Command& command)
{
    std::vector<std::string_view> items = ChoiceItems(command.argument, command.Separator(','), 4);
    if (items.empty())
        return {};
    // The comparison is exact, including case and blanks: "sa,a,yes,no" gives "yes", but "sa,
    // a,yes,no" gives "no". Only the chosen one of C and D is expanded.
    bool equal = command.Expand(items[0]) == command.Expand(items[1]);
    return command.Expand(items[equal ? 2 : 3]);
}

// "zgt", "zge", "zlt", "zle": C when the numbers A and B compare so, else D.
std::string Compare(const Command& command, char first, char second)
{
    bool greater = first == 'g', less = first == 'l';
    if ((!greater && !less) || (second != 't' && second != 'e'))
        return {};
    std::vector<std::string_view> items = ChoiceItems(command.argument, command.Separator(','), 4);
    if (items.empty())
        return {};
    double a = 0, b = 0;
    // When either side is not a number the result is empty, and neither C nor D is used. Numbers
    // with thousands commas need another separator: ";zgt1,200;900;more;less" compares 1200 with
    // 900 and gives "more".
    if (!ReadDecimal(command.Expand(items[0]), &a) || !ReadDecimal(command.Expand(items[1]), &b))
        return {};
    bool holds;
    if (greater)
        holds = second == 't' ? a > b : a >= b;
    else
        holds = second == 't' ? a < b : a <= b;
    return command.Expand(items[holds ? 2 : 3]);
}

std::string ChangeCase(const Command& command, char mode)
{
    int textCase;
    switch (mode) {
        case 'u': textCase = 1; break;
        case 'l': textCase = 2; break;
        case 's': textCase = 3; break;
        case 't': textCase = 4; break;
        default: return {};
    }
    return std::string(ApplyTextCase(command.Expand(command.argument).c_str(), textCase));
}

// "j": the lines of the text, trimmed, joined with the prefix.
std::string JoinLines(const Command& command)
{
    // The whole prefix is the joiner, not just its first character.
    std::string joiner = command.prefix.empty() ? std::string(", ") : std::string(command.prefix);
    std::string text = command.Expand(command.argument);
    std::string out;
    bool first = true;
    size_t start = 0;
    while (start <= text.size()) {
        // A CR LF pair ends two lines, the second of them empty; empty lines are dropped below, so
        // no extra joiner appears.
        size_t end = text.find_first_of("\r\n", start);
        if (end == std::string::npos)
            end = text.size();
        CString line(text.data() + start, static_cast<int>(end - start));
        TrimString(line);
        for (char mark : {',', ';', ':'}) {
            // A mark at the end of a line is removed only if the joiner brings the same mark:
            // "red," and "blue" joined with ", " give "red, blue", without a doubled comma.
            if (joiner.find(mark) == std::string::npos)
                continue;
            int length = line.GetLength();
            while (length > 0 && line[length - 1] == mark)
                --length;
            line = line.Left(length);
        }
        if (!line.IsEmpty()) {
            if (!first)
                AppendBounded(out, joiner);
            AppendBounded(out, std::string_view(line, static_cast<size_t>(line.GetLength())));
            first = false;
        }
        start = end + 1;
    }
    return out;
}

// The prefix is the wanted width, and `left` says on which side the blanks go: "5lab" gives three
// blanks and then "ab". Without a usable width it is 1, which changes only empty text. Longer text
// is returned whole, never cut.
std::string Pad(const Command& command, bool left)
{
    int width = 0;
    if (!ParseInt(std::string(command.prefix).c_str(), &width) || width < 1)
        width = 1;
    std::string text = command.Expand(command.argument);
    // The limit keeps a huge width in the prefix from allocating an equally huge string of blanks.
    size_t wanted = std::min(static_cast<size_t>(width), MAX_RESULT);
    if (text.size() >= wanted)
        return text;
    std::string blanks(wanted - text.size(), ' ');
    return left ? blanks + text : text + blanks;
}

// Swaps a character for a control character after expansion, so that an enclosing command which
// splits the expanded text at that character does not split there.
std::string Mask(const Command& command, char from, char to)
{
    std::string text = command.Expand(command.argument);
    for (char& ch : text)
        if (ch == from)
            ch = to;
    return text;
}

std::string KeepChars(std::string_view text, bool letters, bool digits)
{
    std::string out;
    for (char ch : text)
        if ((letters && IsLetter(ch)) || (digits && IsDigit(ch)))
            out += ch;
    return out;
}

std::string Initials(const Command& command)
{
    std::string out;
    // Taking the first character relies on ValueItems dropping empty items. "red fox" gives "rf".
    for (const std::string& item : ValueItems(command.Expand(command.argument), command.Separator(' ')))
        out += item[0];
    return out;
}

// Reads a positive count from the start of `text` up to the separator;
// the separator must come after at least one character.
bool ReadCountBefore(const std::string& text, char separator, size_t* from, int* count)
{
    // On success `from` moves past the separator, so calls can be chained to read several counts
    // in a row; on failure neither output changes. From "3,abc" it reads 3 and leaves `from` at 2.
    size_t at = text.find(separator, *from);
    if (at == std::string::npos || at == *from)
        return false;
    int value = 0;
    if (!ParseInt(text.substr(*from, at - *from).c_str(), &value) || value < 1)
        return false;
    *count = value;
    *from = at + 1;
    return true;
}

// "xl", "xr", "xm": part of the expanded text.
std::string Substring(const Command& command, char which)
{
    std::string text = command.Expand(command.argument);
    char separator = command.Separator(',');
    size_t from = 0;
    int start = 1, count = 0;
    // The counts stand at the front of the expanded text, with the start before the length in the
    // "m" form. "3,2,abcdef" gives start 3 and count 2, hence "cd". Whatever follows the last
    // count is taken as it is, further separators included.
    if (which == 'm' && !ReadCountBefore(text, separator, &from, &start))
        return {};
    if (!ReadCountBefore(text, separator, &from, &count))
        return {};
    std::string_view rest = std::string_view(text).substr(from);
    size_t length = static_cast<size_t>(count);
    if (which == 'l')
        return std::string(rest.substr(0, length));
    // A count larger than the text keeps all of it; without the test the unsigned subtraction
    // would wrap.
    if (which == 'r')
        return std::string(rest.substr(rest.size() > length ? rest.size() - length : 0));
    size_t offset = static_cast<size_t>(start - 1);
    // A start beyond the text gives empty text; substr would throw for an offset past the end.
    if (offset >= rest.size())
        return {};
    return std::string(rest.substr(offset, length));
}

// "xs": B without the beginning C.
std::string StripStart(const Command& command)
{
    std::vector<std::string_view> items = ChoiceItems(command.argument, command.Separator(','), 3);
    if (items.empty())
        return {};
    std::string text = command.Expand(items[1]);
    std::string start = command.Expand(items[2]);
    // The comparison stops at the end of a shorter text, which then simply differs, so "ab" with
    // the beginning "abc" stays "ab". An empty beginning matches and removes nothing.
    if (text.compare(0, start.size(), start) == 0)
        return text.substr(start.size());
    return text;
}

std::string Extract(const Command& command, char which)
{
    switch (which) {
        case 'a': return KeepChars(command.argument, true, false);
        case 'd': return KeepChars(command.argument, false, true);
        case 'n': return KeepChars(command.argument, true, true);
        case 'i': return Initials(command);
        case 'l':
        case 'r':
        case 'm': return Substring(command, which);
        case 's': return StripStart(command);
        default: return {};
    }
}

bool OperationOfLetter(char letter, EOperation* operation)
{
    switch (letter) {
        case 's': *operation = EOperation::Sum; return true;
        case 'p': *operation = EOperation::Product; return true;
        case 'n': *operation = EOperation::Difference; return true;
        case 'd': *operation = EOperation::Quotient; return true;
        default: return false;
    }
}

std::string EvalAt(std::string_view expression, int depth)
{
    if (expression.empty() || depth > MAX_NESTING)
        return {};
    // The prefix ends at the first letter that is not inside a brace code.
    size_t start = expression.size() - 1;
    // Letters inside braces belong to the prefix: in "{ab};j" the prefix is "{ab};" and the
    // command is "j". When no letter is found, `start` stays at the last character, so a group
    // such as "12" reaches the default case and gives empty text.
    int braces = 0;
    for (size_t i = 0; i < expression.size(); ++i) {
        char ch = expression[i];
        if (ch == '{')
            ++braces;
        else if (ch == '}' && braces > 0)
            --braces;
        else if (braces == 0 && IsLetter(ch)) {
            start = i;
            break;
        }
    }
    // Yields NUL beyond the end, so a command cut short, such as "a" alone, matches no case and is
    // never read out of bounds.
    auto letter = [&](size_t offset) { return start + offset < expression.size() ? expression[start + offset] : '\0'; };
    // `letters` is the number of command letters to leave out of the argument. The start is
    // clamped because a short expression such as "zg" would otherwise make substr throw.
    auto command = [&](size_t letters) {
        return Command{expression.substr(0, start), expression.substr(std::min(start + letters, expression.size())),
                       depth};
    };
    switch (letter(0)) {
        case 'e': return Choose(command(1));
        case 's': return Same(command(1));
        case 'z': return Compare(command(3), letter(1), letter(2));
        case 'a': {
            EOperation operation;
            if (!OperationOfLetter(letter(1), &operation))
                return {};
            return Arithmetic(command(3), operation, letter(2));
        }
        case 'b': {
            char which = letter(1);
            if (which != 'n' && which != 'x')
                return {};
            return Arithmetic(command(3), which == 'n' ? EOperation::Minimum : EOperation::Maximum, letter(2));
        }
        case 'c': return ChangeCase(command(2), letter(1));
        case 'j': return JoinLines(command(1));
        case 'l': return Pad(command(1), true);
        case 'r': return Pad(command(1), false);
        case 'm': return Mask(command(1), ',', '\x02');
        case 'u': return Mask(command(1), '_', '\x01');
        // The prefix and the argument are ignored.
        case 't': return "\t";
        case 'x': return Extract(command(2), letter(1));
        default: return {};
    }
}

// The first "[" or "]" from `from`: the library's search for any of a set looks for
// each character in the set in turn, a call for every character of the text.
size_t FindBracket(std::string_view text, size_t from)
{
    for (size_t i = from; i < text.size(); ++i)
        if (text[i] == '[' || text[i] == ']')
            return i;
    return std::string_view::npos;
}

// Goes through the text once. At level 0 characters go to the result; inside a group they are
// collected, nested brackets included, until the closing bracket brings the level back to 0. In
// "x[sa,a,[5lb],n]y" the command "s" thus receives "[5lb]" unevaluated and expands it only if it
// is the branch chosen.
std::string ExpandAt(std::string_view text, int depth)
{
    // Text without an opening bracket is returned as it is, backslashes and closing brackets
    // included, and whatever the depth.
    if (text.find('[') == std::string_view::npos)
        return std::string(text);
    if (depth > MAX_NESTING)
        return {};
    std::string out, expression;
    int level = 0;
    size_t i = 0;
    while (i < text.size()) {
        // runs of plain characters are copied whole
        size_t next = level == 0 ? text.find('[', i) : FindBracket(text, i);
        std::string& target = level == 0 ? out : expression;
        if (next == std::string_view::npos) {
            if (level == 0)
                out.append(text.substr(i));
            break; // an unclosed group is dropped
        }
        // The run is copied before the bracket is handled, because the escape case below replaces
        // the backslash that this puts at the end of `out`.
        target.append(text.substr(i, next - i));
        i = next;
        const char ch = text[i++];
        const bool escaped = i >= 2 && text[i - 2] == '\\';
        if (ch == '[') {
            if (escaped && level == 0) {
                // the backslash already copied gives way to a plain "["
                out.back() = '[';
            } else if (escaped) {
                // an escaped "[" inside a group is left for the command's
                // own expansion of its argument
                expression += ch;
            } else {
                // The buffer is reused by successive groups, so an outermost "[" empties it; a
                // nested one is kept for the command to expand.
                if (level == 0)
                    expression.clear();
                else
                    expression += ch;
                ++level;
            }
        } else if (level == 1) {
            // Only a "]" arrives here, as level 0 searches for "[" alone and takes a stray "]" as
            // plain text. An empty group "[]" leaves nothing behind.
            if (!expression.empty())
                AppendBounded(out, EvalAt(expression, depth + 1));
            level = 0;
        } else {
            expression += ch;
            --level;
        }
    }
    return out;
}

} // namespace

// Starts at depth 0, since the text itself is not yet an evaluation. Null and empty text both give
// an empty string.
CString ExpandBracketFunctions(const char* text)
{
    if (text == nullptr || *text == '\0')
        return CString();
    std::string expanded = ExpandAt(text, 0);
    return CString(expanded.data(), static_cast<int>(expanded.size()));
}

// Takes the inside of a group, without its outer brackets. Depth 1 is what an outermost group gets
// from ExpandAt, so the nesting limit is the same by either way in.
CString EvalBracketFunction(const char* expression)
{
    if (expression == nullptr)
        return CString();
    std::string value = EvalAt(expression, 1);
    return CString(value.data(), static_cast<int>(value.size()));
}
