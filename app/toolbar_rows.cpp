/*
 * Packs the boxes in one pass; the height so far counts finished rows only, so it is also the top
 * of the current row.
 */
#include "app/toolbar_rows.h"

#include <algorithm>

ToolBarRows PlaceToolBars(const std::vector<ToolBarBox>& sizes, int width, int gap)
{
    ToolBarRows placed;
    int x = 0;
    int rowHeight = 0;
    for (const ToolBarBox& size : sizes) {
        // With width 100 and gap 4, a bar 60 wide moves x to 64: one of 36 still fits, one of 37
        // starts a row.
        if (x > 0 && x + size.width > width) {
            placed.height += rowHeight;
            x = 0;
            rowHeight = 0;
        }
        if (x == 0)
            ++placed.rows;
        placed.boxes.push_back({ x, placed.height, size.width, size.height });
        x += size.width + gap;
        rowHeight = std::max(rowHeight, size.height);
    }
    placed.height += rowHeight;
    return placed;
}
