#pragma once
// The 3-D frame a colour button draws inside its rectangle: |depth| lines,
// raised for a positive depth, sunken for a negative one.

#include <vector>

#include "shell/colour_value.h"

struct FrameSegment {
    int x1, y1, x2, y2; // the end point (x2, y2) is not drawn
    ColourValue colour;
    bool operator==(const FrameSegment&) const = default;
};

// Four segments per line, outermost line first: top, left, bottom, right.
std::vector<FrameSegment> ColourButtonFrame(int left, int top, int right, int bottom, int depth);
