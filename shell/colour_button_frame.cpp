/*
 * Computes the line segments of a bevelled frame, working inwards one pixel per line, and leaves
 * the drawing to the caller. A depth of 0 gives no segments.
 */
#include "shell/colour_button_frame.h"

#include <cstdlib>

namespace {

constexpr ColourValue Grey(int level)
{
    return MakeColourValue(level, level, level);
}

} // namespace

std::vector<FrameSegment> ColourButtonFrame(int left, int top, int right, int bottom, int depth)
{
    std::vector<FrameSegment> segments;
    const int lines = std::abs(depth);
    for (int i = 0; i < lines; ++i) {
        // Integer division sets the shades: at depth 2 light goes 255, 223 and dark 127, 85 from
        // the outside in.
        ColourValue light = lines == 1 ? Grey(255) : Grey(192 + 63 / (i + 1));
        ColourValue dark = lines == 1 ? Grey(128) : Grey(255 / (i + 2));
        const bool raised = depth > 0;
        ColourValue topLeft = raised ? light : dark;
        ColourValue bottomRight = raised ? dark : light;
        // The innermost line of a deep sunken frame is closed off in near-black.
        if (!raised && lines > 1 && i == lines - 1)
            bottomRight = MakeColourValue(1, 1, 1);
        segments.push_back({ left, top, right, top, topLeft });
        segments.push_back({ left, top, left, bottom, topLeft });
        // Starts one pixel in, as the left segment already covers the bottom-left corner; likewise
        // the right segment leaves the top-right corner to the top one.
        segments.push_back({ left + 1, bottom - 1, right, bottom - 1, bottomRight });
        segments.push_back({ right - 1, top + 1, right - 1, bottom, bottomRight });
        ++left;
        ++top;
        --right;
        --bottom;
    }
    return segments;
}
