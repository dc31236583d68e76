#pragma once
// Where the main frame's toolbars go: side by side in the order given, a new
// row begun where the next one would not fit the width.

#include <vector>

struct ToolBarBox {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
};

struct ToolBarRows {
    std::vector<ToolBarBox> boxes; // the toolbars placed, in the order given
    int rows = 0;
    int height = 0; // of all the rows together
};

// `sizes` holds each shown toolbar's width and height (x and y are not read);
// `gap` is kept between toolbars of a row. A toolbar wider than the width has
// a row of its own. Every row is as high as its highest toolbar.
ToolBarRows PlaceToolBars(const std::vector<ToolBarBox>& sizes, int width, int gap);
