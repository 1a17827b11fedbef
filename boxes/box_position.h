// CBoxPosition: where one edge of a box goes (the left edge for the
// horizontal position, the top edge for the vertical one): a relation to a
// margin of the printable page or to a side of another box, with a spacing.
//
// Text form: the relation's letter, the other box's id in decimal (0 when
// the relation has none), ":", then the spacing's text: "U3:ap5%" is to the
// right of box 3, 5 % of the printable width away.
#pragma once

#include "boxes/box_pos_spec.h"

// The relations, with their letters p P l L u U.
enum EBoxRelation {
    BOXREL_FROM_NEAR_MARGIN = 0, // from the left (top) margin
    BOXREL_FROM_FAR_MARGIN = 1,  // from the right (bottom) margin
    BOXREL_BEFORE_BOX = 2,       // to the left of (above) another box
    BOXREL_ALIGN_NEAR_SIDE = 3,  // aligned to another box's left (top) side
    BOXREL_ALIGN_FAR_SIDE = 4,   // aligned to another box's right (bottom) side
    BOXREL_AFTER_BOX = 5,        // to the right of (below) another box
};
const int BOX_RELATION_COUNT = 6;

class CBoxPosition {
public:
    CBoxPosition() = default;

    void Reset();
    BOOL IsEqual(const CBoxPosition& other) const;
    bool operator==(const CBoxPosition& other) const { return IsEqual(other) != FALSE; }

    CString SaveToString() const;
    // FALSE for an unknown letter, a missing colon, an id that is not a
    // whole number of 0 or more, a relation to another box with id 0, or a
    // spacing that does not read.
    BOOL LoadFromString(const char* text);

    // Whether the relation ties the edge to another box.
    BOOL NamesBox() const { return m_nRelation >= BOXREL_BEFORE_BOX && m_nRelation <= BOXREL_AFTER_BOX; }

    int m_nRelation = BOXREL_FROM_NEAR_MARGIN;
    CBoxPosSpec m_spacing;
    int m_nBoxId = 0;
};

// The letter of a relation ('p' for an unknown one) and the relation of a
// letter (-1 for none).
char BoxRelationLetter(int relation);
int BoxRelationOfLetter(char letter);
