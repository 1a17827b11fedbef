/*
 * Gives colours a readable name and turns the 16 custom colours into one settings text and back.
 * Names come from a fixed table searched from the top, with the colour's text form as the
 * fallback. SaveCustomColours and LoadCustomColours must agree on the layout: a marker first, then
 * the colours in order. They work on the array the caller passes, which must have 16 entries.
 */
#include "foundation/named_colours.h"

#include "foundation/colour_codes.h"
#include "foundation/string_array_codec.h"
#include "foundation/term_expansion.h"

// Row order matters where a colour occurs twice: RGB(128, 0, 128) is named "Dark magenta", never
// "Violet", because NamedColourName stops at the first match.
const NAMED_COLOUR g_aNamedColours[49] = {
    {RGB(162, 244, 162), "Light Green"},
    {RGB(255, 193, 193), "Light Red"},
    {RGB(132, 62, 0), "Dark Orange"},
    {RGB(209, 255, 254), "Light Cyan"},
    {RGB(205, 154, 206), "Light Magenta"},
    {RGB(255, 0, 255), "Magenta"},
    {RGB(128, 0, 128), "Dark magenta"},
    {RGB(0, 255, 255), "Cyan"},
    {RGB(0, 128, 128), "Dark cyan"},
    {RGB(139, 0, 0), "Dark red"},
    {RGB(255, 104, 32), "Orange"},
    {RGB(139, 139, 0), "Dark yellow"},
    {RGB(0, 147, 0), "Green"},
    {RGB(56, 142, 142), "Teal"},
    {RGB(0, 0, 255), "Blue"},
    {RGB(123, 123, 192), "Blue-~grey~"},
    {RGB(102, 102, 102), "~Grey~ - 40"},
    {RGB(0, 0, 0), "Black"},
    {RGB(165, 42, 0), "Brown"},
    {RGB(0, 64, 64), "Dark olive green"},
    {RGB(0, 85, 0), "Dark green"},
    {RGB(0, 0, 94), "Dark teal"},
    {RGB(0, 0, 139), "Dark blue"},
    {RGB(75, 0, 130), "Indigo"},
    {RGB(40, 40, 40), "Dark ~grey~"},
    {RGB(255, 192, 203), "Pink"},
    {RGB(255, 215, 0), "Gold"},
    {RGB(255, 255, 0), "Yellow"},
    {RGB(0, 255, 0), "Bright green"},
    {RGB(64, 224, 208), "Turquoise"},
    {RGB(192, 255, 255), "Skyblue"},
    {RGB(72, 0, 72), "Plum"},
    {RGB(192, 192, 192), "Light ~grey~"},
    {RGB(255, 0, 0), "Red"},
    {RGB(255, 173, 91), "Light orange"},
    {RGB(50, 205, 50), "Lime"},
    {RGB(60, 179, 113), "Sea green"},
    {RGB(127, 255, 212), "Aqua"},
    {RGB(125, 158, 192), "Light blue"},
    {RGB(128, 0, 128), "Violet"},
    {RGB(127, 127, 127), "~Grey~ - 50"},
    {RGB(255, 228, 225), "Rose"},
    {RGB(210, 180, 140), "Tan"},
    {RGB(255, 255, 224), "Light yellow"},
    {RGB(152, 251, 152), "Pale green "},
    {RGB(175, 238, 238), "Pale turquoise"},
    {RGB(104, 131, 139), "Pale blue"},
    {RGB(230, 230, 250), "Lavender"},
    {RGB(255, 255, 255), "White"},
};

// Starts as all zeros, which is black, until InitCustomColours or LoadCustomColours is run on it.
COLORREF g_aCustomColours[16];

CString NamedColourName(COLORREF colour)
{
    for (const NAMED_COLOUR& row : g_aNamedColours)
        if (row.colour == colour)
            return ExpandTermsText(row.name);
    return FormatColourText(colour);
}

void InitCustomColours(COLORREF* colours)
{
    for (int i = 0; i < 16; ++i)
        colours[i] = RGB(255, 255, 255);
}

CString SaveCustomColours(const COLORREF* colours)
{
    CStringArray texts;
    // The marker takes index 0, so the array has 17 texts and colour i stands at index i + 1.
    texts.Add("a");
    for (int i = 0; i < 16; ++i)
        texts.Add(FormatColourText(colours[i]));
    return EncodeStringArray(texts);
}

BOOL LoadCustomColours(COLORREF* colours, const char* text)
{
    InitCustomColours(colours);
    CStringArray texts;
    // The count is checked before texts[0] is read, and it also guarantees that texts[i + 1]
    // exists in the loop below.
    if (text == nullptr || !DecodeStringArray(text, texts) || texts.GetSize() != 17 || texts[0] != "a")
        return FALSE;
    for (int i = 0; i < 16; ++i) {
        COLORREF colour = 0;
        // Read into a local first, so a failed text leaves its entry white. If texts[4] fails,
        // colours 0 to 2 hold their read values and 3 to 15 stay white.
        if (!ParseColourText(texts[i + 1], &colour))
            return FALSE;
        colours[i] = colour;
    }
    return TRUE;
}
