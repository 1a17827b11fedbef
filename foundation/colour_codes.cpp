/*
 * Converts colours, anchors and tri-state values to short text and back. The parsers return FALSE
 * and leave the output untouched when the text is not accepted, and letter case does not matter.
 * Anchor values index two parallel tables, so both must keep the same order.
 */
#include "foundation/colour_codes.h"

#include "foundation/string_utils.h"

#include <cstdio>
#include <cstring>

namespace {

const char* const kAnchorCodes[9] = {"c", "n", "s", "e", "w", "ne", "nw", "se", "sw"};
const char* const kAnchorSuffixes[9] = {"_centred", "_n", "_s", "_e", "_w", "_ne", "_nw", "_se", "_sw"};

// A hexadecimal digit as the program reads it: letters from "a" or "A",
// anything below "A" as a digit.
int HexValue(char ch)
{
    if (ch >= 'a')
        return ch - 'a' + 10;
    if (ch >= 'A')
        return ch - 'A' + 10;
    return ch - '0';
}

} // namespace

CString FormatColourText(COLORREF colour)
{
    if (colour == DEFAULT_COLOUR)
        return CString("Default");
    char buf[16];
    // Red sits in the low byte of a COLORREF, so 0x0000FF80 becomes "#80ff00".
    snprintf(buf, sizeof buf, "#%02x%02x%02x", (colour & 0xFF), ((colour >> 8) & 0xFF), ((colour >> 16) & 0xFF));
    return CString(buf);
}

BOOL ParseColourText(const char* text, COLORREF* colour)
{
    if (text == nullptr || *text == '\0')
        return FALSE;
    if (CompareNoCase1252(text, "Default") == 0) {
        *colour = DEFAULT_COLOUR;
        return TRUE;
    }
    if (strlen(text) != 7 || text[0] != '#')
        return FALSE;
    int rgb[3];
    // Each pair of digits makes one byte, and the mask keeps it within 8 bits: "80" gives 8 * 16 +
    // 0 = 128.
    for (int i = 0; i < 3; ++i)
        rgb[i] = ((HexValue(text[1 + 2 * i]) << 4) + HexValue(text[2 + 2 * i])) & 0xFF;
    *colour =
        static_cast<COLORREF>(rgb[0]) | (static_cast<COLORREF>(rgb[1]) << 8) | (static_cast<COLORREF>(rgb[2]) << 16);
    return TRUE;
}

CString AnchorSuffix(int anchor)
{
    // An anchor outside the table gets the north-west suffix, while AnchorCodeToText falls back to
    // the centre.
    if (anchor < 0 || anchor > 8)
        return CString("_nw");
    return CString(kAnchorSuffixes[anchor]);
}

CString AnchorCodeToText(int anchor)
{
    if (anchor < 1 || anchor > 8)
        return CString("c");
    return CString(kAnchorCodes[anchor]);
}

BOOL ParseAnchorCode(const char* text, int* anchor)
{
    if (text == nullptr || *text == '\0')
        return FALSE;
    for (int i = 0; i < 9; ++i)
        if (CompareNoCase1252(text, kAnchorCodes[i]) == 0) {
            *anchor = i;
            return TRUE;
        }
    return FALSE;
}

CString TriStateToLetter(int value) { return CString(value == 0 ? "f" : value == 1 ? "t" : "i"); }

BOOL ParseTriState(const char* text, int* value)
{
    // The empty text must be refused here, since strchr also finds the terminating null and would
    // report it as 0.
    if (text == nullptr || text[0] == '\0' || text[1] != '\0')
        return FALSE;
    if (strchr("0FNfn", text[0]) != nullptr)
        *value = 0;
    else if (strchr("1TYty", text[0]) != nullptr)
        *value = 1;
    else if (strchr("2IUiu", text[0]) != nullptr)
        *value = 2;
    else
        return FALSE;
    return TRUE;
}
