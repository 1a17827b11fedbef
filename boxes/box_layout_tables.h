// Program-wide tables of box layouts: the ready-made amounts that the
// built-in form templates copy into their boxes, and the choice lists of the
// general property page's combos.
#pragma once

#include "boxes/box_pos_spec.h"

// StdBoxPosSpecs: entries 0 to 100 are 0 to 100 percent of the page, 101 the
// fixed amount 0, 102 to 111 the fixed amounts 0.02, 0.1, 0.25, 0.5, 1, 2,
// 3, 4, 5 and 6 inches.
const int STD_BOX_POS_SPEC_COUNT = 112;
const int STD_BOX_POS_FIXED_0 = 101;
// The entry (made on first use); entry 0 for an index outside the table.
const CBoxPosSpec& GetStdBoxPosSpec(int index);

// BoxLayoutChoiceLists: comma-separated choices in the order of the values
// 0, 1, 2...
enum EBoxLayoutChoiceList {
    BOX_CHOICES_HORZ_AMOUNTS = 0, // width and horizontal spacing
    BOX_CHOICES_VERT_AMOUNTS = 1, // height and vertical spacing
    BOX_CHOICES_HORZ_RELATIONS = 2,
    BOX_CHOICES_VERT_RELATIONS = 3,
};
const char* GetBoxLayoutChoiceList(int list);
