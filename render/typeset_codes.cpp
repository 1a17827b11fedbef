/*
 * Reads the arguments of brace codes and strips the codes from text. The readers answer with a
 * number or an enum that says what to do, and write an output parameter only when that answer
 * calls for it; no state is kept between calls. ParseTypesetSizeChange packs a size change into
 * one int and ApplyTypesetSizeChanges unpacks it, so the two must keep the same coding.
 */
#include "render/typeset_codes.h"

#include "foundation/number_text.h"
#include "foundation/string_splitting.h"

#include <cstring>

int ParseTypesetSwitch(const char* argument)
{
    CString text = argument != nullptr ? argument : "";
    // A text without a sign gets a plus in front, so "" becomes "+" and answers 1, while "1"
    // becomes "+1" and answers 0.
    if (text.IsEmpty() || (text[0] != '+' && text[0] != '-'))
        text = "+" + text;
    if (text == "+")
        return 1;
    if (text == "-")
        return -1;
    return 0;
}

ETypesetSizeCode ParseTypesetSizeChange(const char* argument, int* change)
{
    if (argument == nullptr || *argument == '\0') {
        *change = 1;
        return TYPESET_SIZE_PUSH;
    }
    const char sign = argument[0];
    if (sign != '+' && sign != '-')
        return TYPESET_SIZE_IGNORED;
    if (sign == '-' && argument[1] == '\0')
        return TYPESET_SIZE_POP;
    // Digits are collected wherever they stand; a long run of them is out of
    // range anyway, so counting stops before it could overflow.
    int number = 0;
    bool percent = false;
    for (const char* position = argument + 1; *position != '\0'; ++position) {
        if (*position >= '0' && *position <= '9') {
            if (number <= 1000)
                number = number * 10 + (*position - '0');
        } else if (*position == '%') {
            percent = true;
        }
    }
    if (number < 1 || number > 254)
        return TYPESET_SIZE_IGNORED;
    // The limit of 254 keeps changes in points below the 256 that marks a percentage: "+20%" is
    // stored as 5120, "-3" as -3.
    const int magnitude = percent ? number * 256 : number;
    *change = sign == '-' ? -magnitude : magnitude;
    return TYPESET_SIZE_PUSH;
}

int ApplyTypesetSizeChanges(int basePoints, const CArrayEx<int>& changes)
{
    int points = basePoints;
    // A percentage is taken of the size reached so far, so the order counts: from 10, +5 then +20%
    // gives 18, but +20% then +5 gives 17. Only the final size is clamped.
    for (INT_PTR index = 0; index < changes.GetSize(); ++index) {
        const int change = changes[index];
        if (change >= 256 || change <= -256)
            points += points * (change / 256) / 100;
        else
            points += change;
    }
    return std::clamp(points, 4, 100);
}

ETypesetTabCode ParseTypesetTabStops(const char* argument, int* interval, CArrayEx<int>* stops)
{
    CStringArray items;
    SplitString(argument != nullptr ? argument : "", &items, ",", SPLIT_TRIM, 0, '(', ')');
    if (items.GetSize() == 1) {
        int value = 0;
        if (ParseInt(items[0], &value) && value > 0) {
            *interval = value;
            return TYPESET_TABS_INTERVAL;
        }
        return TYPESET_TABS_CLEAR;
    }
    if (items.GetSize() < 2)
        return TYPESET_TABS_CLEAR;
    stops->RemoveAll();
    // Stops must rise. Reading ends at the first item that breaks this, so "5,10,8,20" keeps 5 and
    // 10.
    for (INT_PTR index = 0; index < items.GetSize(); ++index) {
        int value = 0;
        if (!ParseInt(items[index], &value) || value < 1 ||
            (stops->GetSize() > 0 && value <= (*stops)[stops->GetSize() - 1]))
            break;
        stops->Add(value);
    }
    return TYPESET_TABS_STOPS;
}

CString UnmaskTypesetText(const char* text)
{
    CString result = text != nullptr ? text : "";
    result.Replace(TYPESET_MASKED_UNDERSCORE, '_');
    result.Replace(TYPESET_MASKED_COMMA, ',');
    return result;
}

CString PlainTextFromMarkup(const char* markup)
{
    if (markup == nullptr)
        return CString();
    if (strpbrk(markup, "_{\x01\x02") == nullptr)
        return CString(markup);
    CString result;
    for (const char* position = markup; *position != '\0'; ++position) {
        switch (*position) {
            case '{':
                // The scan jumps to the closing brace and the loop steps past it, so "a{b+}_c"
                // gives "a c".
                position = strchr(position, '}');
                if (position == nullptr)
                    return result;
                break;
            case '_': result += ' '; break;
            case TYPESET_MASKED_UNDERSCORE: result += '_'; break;
            case TYPESET_MASKED_COMMA: result += ','; break;
            default: result += *position; break;
        }
    }
    return result;
}
