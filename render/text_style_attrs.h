// CTextStyleAttrs: the attributes of a text style beside its face and size
// (bold, italic, underline, small and all capitals, one point bigger, fixed
// width) and its colour. Text styles and the title highlight keep one each.
//
// Text form: "Normal", or the words of the set flags in the order Bold
// Italic Underline SmallCaps AllCaps Bigger FixedWidth, then the colour
// (a named colour's name, else "#rrggbb"), separated by single blanks.
// Reading takes the words in any case and also "b", "i", "u", "uline", "s",
// "scaps", "a" and "caps"; a named colour whose name holds blanks
// ("Light Green") is read as one colour.
#pragma once

#include "foundation/colour_codes.h"
#include "platform/core/core.h"

class CTextStyleAttrs {
public:
    enum : WORD {
        BOLD = 0x01,
        ITALIC = 0x02,
        UNDERLINE = 0x04,
        SMALL_CAPS = 0x08,
        ALL_CAPS = 0x10,
        BIGGER = 0x20, // one point bigger (title highlighting)
        FIXED_WIDTH = 0x40,
    };

    WORD m_wFlags = 0;
    COLORREF m_crColour = DEFAULT_COLOUR; // DEFAULT_COLOUR: no colour of its own

    BOOL HasColour() const { return m_crColour != DEFAULT_COLOUR; }
    void Reset()
    {
        m_wFlags = 0;
        m_crColour = DEFAULT_COLOUR;
    }
    bool operator==(const CTextStyleAttrs& other) const
    {
        return m_wFlags == other.m_wFlags && m_crColour == other.m_crColour;
    }

    // Reads the text form; words that are neither attributes nor colours are
    // ignored. Always succeeds.
    BOOL Parse(const char* text);
    CString Format() const;
    // The readable list: "Bold, Small Caps, Red"; fixed width is not listed;
    // empty when nothing is set.
    CString Describe() const;
    // The typesetter codes that switch the attributes on: "{b+}", "{i+}",
    // "{u+}", "{s+}", "{c+}", "{h+1}", then "{r#rrggbb}" for a colour.
    CString ToMarkup() const;
};

// A colour word: a named colour's name (any case, terms expanded, British or
// American spelling) or a colour text ("#rrggbb", "Default").
BOOL ParseNamedColour(const char* text, COLORREF* colour);
