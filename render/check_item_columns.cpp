/*
 * Places check boxes and labels top to bottom in columns, starting a new column when the next row
 * would pass the available height. Each column is closed when its last item is known, which widens
 * its labels to a common width and gives the next column's left edge. A group pushed over the
 * bottom is laid out again from its first item, so an item can be placed twice and the later
 * position stands.
 */
#include "render/check_item_columns.h"

#include "platform/gui/sys_colors.h"
#include "ui/control_metrics.h"

#include <algorithm>

CHECK_ITEM_METRICS GetCheckItemMetrics()
{
    return CHECK_ITEM_METRICS{::GetSystemMetrics(SM_CXEDGE), ::GetSystemMetrics(SM_CYEDGE), GetCheckBoxSize(),
                              GetCheckBoxGap()};
}

CSize LayoutCheckItemColumns(std::vector<CHECK_ITEM>& items, int availableHeight, const CHECK_ITEM_METRICS& metrics)
{
    const int edgeWidth = metrics.edgeWidth, edgeHeight = metrics.edgeHeight;
    const CSize check = metrics.checkBoxSize;
    int tallestLabel = 0;
    for (const CHECK_ITEM& item : items)
        tallestLabel = std::max<int>(tallestLabel, item.labelSize.cy);
    const int rowHeight = std::max<int>(check.cy, tallestLabel);

    int x = edgeWidth, y = edgeHeight;
    size_t columnStart = 0;
    size_t groupStart = 0; // the latest item of the column that starts a group
    int right = x, bottom = 0;
    // Widens the column's labels to its widest and answers where the next
    // column starts.
    auto closeColumn = [&](size_t end) {
        int widest = 0;
        for (size_t k = columnStart; k < end; ++k)
            widest = std::max<int>(widest, items[k].labelSize.cx);
        for (size_t k = columnStart; k < end; ++k)
            items[k].labelRect.right = items[k].labelRect.left + widest;
        // The list's right edge ends with the labels, while the next column starts three edge
        // widths further on.
        right = x + check.cx + 2 * edgeWidth + widest;
        return x + check.cx + 5 * edgeWidth + widest;
    };

    for (size_t i = 0; i < items.size(); ++i) {
        CHECK_ITEM& item = items[i];
        int top = y + (item.startsGroup && i > 0 ? 3 * edgeHeight : 0);
        // The first item of a column is placed even if it is too tall, otherwise the loop would
        // never advance.
        if (top + rowHeight > availableHeight && i > columnStart) {
            // a group that started lower in this column moves with its item
            size_t restart = i;
            // If a group starts at item 3 and item 5 overflows, items 3 and 4 are laid out again
            // in the new column. A group that began at the column's top is split at the
            // overflowing item instead, since moving it would gain nothing.
            if (!item.startsGroup && groupStart > columnStart)
                restart = groupStart;
            x = closeColumn(restart);
            columnStart = groupStart = restart;
            y = edgeHeight;
            i = restart;
            top = y + (items[i].startsGroup && i > 0 ? 3 * edgeHeight : 0);
        }
        CHECK_ITEM& placed = items[i];
        if (placed.startsGroup)
            groupStart = i;
        placed.checkRect = CRect(x, top, x + check.cx, top + check.cy);
        int labelLeft = x + check.cx + 2 * edgeWidth;
        placed.labelRect = CRect(labelLeft, top, labelLeft + placed.labelSize.cx, top + tallestLabel);
        y = top + rowHeight + metrics.checkBoxSpacing;
    }
    // The last column is closed here; for an empty list the width still includes one check box.
    closeColumn(items.size());
    for (const CHECK_ITEM& item : items)
        bottom = std::max<int>(bottom, std::max(item.checkRect.bottom, item.labelRect.bottom));
    return CSize(right + edgeWidth, bottom + edgeHeight);
}
