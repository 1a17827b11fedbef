// The layout of a list of check boxes with text labels flowed into columns
// (the style options list of the details boxes): rows as high as the larger
// of a check box and the tallest label, groups set apart by three edge
// heights, and a group that would cross the bottom of a column moved whole
// into the next column.
#pragma once

#include "platform/core/core.h"

#include <vector>

struct CHECK_ITEM {
    CSize labelSize;  // measured before the layout
    BOOL startsGroup; // as the list reports it
    CRect checkRect;  // laid out
    CRect labelRect;  // laid out
};

struct CHECK_ITEM_METRICS {
    int edgeWidth;
    int edgeHeight;
    CSize checkBoxSize;
    int checkBoxSpacing; // the gap between two stacked check boxes
};

// The system's edge sizes and the measured check box size and spacing.
CHECK_ITEM_METRICS GetCheckItemMetrics();

// Lays the items out in columns no taller than `availableHeight`; answers
// the list's width (the last column's right edge plus an edge width) and
// height (the lowest item's bottom plus an edge height).
CSize LayoutCheckItemColumns(std::vector<CHECK_ITEM>& items, int availableHeight, const CHECK_ITEM_METRICS& metrics);
