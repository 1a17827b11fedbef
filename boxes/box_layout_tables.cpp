/*
 * Builds one table of ready-made amounts on the first request and gives out const references into
 * it, beside fixed lists of combo choices. Both lookups test their index first, so a wrong one
 * gives entry 0 or an empty string and never reads outside the array.
 */
#include "boxes/box_layout_tables.h"

#include <vector>

namespace {

const double FIXED_INCHES[] = {0, 0.02, 0.1, 0.25, 0.5, 1, 2, 3, 4, 5, 6};

const std::vector<CBoxPosSpec>& StdBoxPosSpecs()
{
    static const std::vector<CBoxPosSpec> s_specs = [] {
        std::vector<CBoxPosSpec> specs(STD_BOX_POS_SPEC_COUNT);
        for (int percent = 0; percent <= 100; percent++)
            specs[percent].SetPagePercent(CDecimal::FromInt(percent));
        // Index 3 fills entry 104 with 0.25 inches, and the last index, 10, fills entry 111. A
        // longer list needs a larger STD_BOX_POS_SPEC_COUNT, or this writes past the vector.
        for (int i = 0; i < static_cast<int>(std::size(FIXED_INCHES)); i++)
            specs[STD_BOX_POS_FIXED_0 + i].SetFixed(CDecimal::FromDouble(FIXED_INCHES[i], 8));
        return specs;
    }();
    return s_specs;
}

// A comma separates choices, so no choice may contain one.
const char* const s_apszChoiceLists[] = {
    "Fixed amount,Percentage of printable page width,Percentage of the width of another box",
    "Fixed amount,Percentage of printable page height,Percentage of the height of another box",
    // one list each, split over lines
    ("From the left margin of the printable page,From the right margin of the printable page,To the left of another "
     "box,Align to the right of another box's left side,Align to the left of another box's right side,To the right of "
     "another box"),
    ("From the top margin of the printable page,From the bottom margin of the printable page,Above another box,Align "
     "below another box's top side,Align above another box's bottom side,Below another box"),
};

} // namespace

const CBoxPosSpec& GetStdBoxPosSpec(int index)
{
    const std::vector<CBoxPosSpec>& specs = StdBoxPosSpecs();
    return specs[index >= 0 && index < STD_BOX_POS_SPEC_COUNT ? index : 0];
}

const char* GetBoxLayoutChoiceList(int list)
{
    return list >= 0 && list < static_cast<int>(std::size(s_apszChoiceLists)) ? s_apszChoiceLists[list] : "";
}
