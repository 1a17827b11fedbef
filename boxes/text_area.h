// CTextArea: the text content of a box: up to nine pieces of mark-up, each
// anchored at one of the nine compass positions of the box (the cell numbers
// are the anchors: 0 centre, 1 north, 2 south, 3 east, 4 west, 5 north-east,
// 6 north-west, 7 south-east, 8 south-west), each with its text style (by
// name in the database's collection) and justification.
//
// Text form: a string array of 29 items: "a", the paragraph gap, the nine
// texts, the nine justifications and the nine style names.
#pragma once

#include "platform/core/core.h"

const int TEXT_AREA_CELLS = 9;

// Justifications of a cell's lines.
enum ETextJustify {
    TEXT_JUSTIFY_LEFT = 0,
    TEXT_JUSTIFY_CENTRE = 1,
    TEXT_JUSTIFY_RIGHT = 2
};

class CTextArea : public CObject {
    DECLARE_DYNAMIC(CTextArea)
public:
    CTextArea();
    CTextArea(const CTextArea& other);
    CTextArea& operator=(const CTextArea& other);
    ~CTextArea() override = default;

    // Empty texts in style "Default", cells 0 to 2 centred, the others left.
    void Reset();
    BOOL IsEqual(const CTextArea& other) const;
    BOOL IsEmpty() const;
    // Puts the prefix after every "<" not preceded by a backslash, so that
    // the field names name a related record's fields.
    void PrefixFieldNames(const char* prefix);
    // One cell's style and text (its ~Term~ tokens expanded).
    void SetCell(int cell, const char* styleName, const char* text);
    // One cell's text as it is (no term expansion); its style stays.
    void SetAreaText(int cell, const char* text);

    CString SaveToString() const;
    // FALSE for a text that is not "a" with 29 items, a negative or
    // unreadable gap or a justification outside 0 to 2.
    BOOL LoadFromString(const char* text);

    int m_nParagraphGap = 0;
    CString m_astrStyleNames[TEXT_AREA_CELLS];
    CString m_astrTexts[TEXT_AREA_CELLS];
    int m_anJustify[TEXT_AREA_CELLS];
};
