/*
 * Does the chart's point and rectangle sums in whole numbers and wraps a few window calls that
 * accept a null window.
 */
#include "app/geometry_helpers.h"

#include <wx/window.h>

#include <cmath>

#include "foundation/round_to_int.h"

IntPoint PointDifference(IntPoint a, IntPoint b)
{
    // From (2, 3) to (5, 1) gives (3, -2).
    return { b.x - a.x, b.y - a.y };
}

int VectorLength(IntPoint v)
{
    // Converted to double before multiplying, because 50000 squared already exceeds a 32-bit int.
    return RoundToInt(std::sqrt(static_cast<double>(v.x) * v.x + static_cast<double>(v.y) * v.y));
}

void NormalisePointVector(IntPoint* v)
{
    if (!v)
        return;
    const int length = VectorLength(*v);
    // Only (0, 0) has a rounded length of 0; this avoids dividing by it.
    if (length == 0)
        return;
    // (3, 4) has length 5, and 0.6 and 0.8 both round to 1, giving (1, 1); (1, 5) also has length
    // 5 and gives (0, 1).
    v->x = RoundToInt(static_cast<double>(v->x) / length);
    v->y = RoundToInt(static_cast<double>(v->y) / length);
}

bool PointInRect(IntPoint point, const IntRect& rect)
{
    return rect.left <= point.x && point.x <= rect.right && rect.top <= point.y && point.y <= rect.bottom;
}

// Only the corners of a are tested, so the order matters: a rectangle b lying strictly inside a
// gives false.
bool RectCornerInRect(const IntRect& a, const IntRect& b)
{
    const IntPoint corners[]
        = { { a.right, a.bottom }, { a.right, a.top }, { a.left, a.top }, { a.left, a.bottom } };
    for (const IntPoint& corner : corners)
        if (PointInRect(corner, b))
            return true;
    return false;
}

bool MoveWindowTo(wxWindow* window, int x, int y)
{
    if (!window)
        return false;
    window->Move(x, y);
    return true;
}

IntPoint GetWindowSize(const wxWindow* window)
{
    if (!window)
        return {};
    const wxSize size = window->GetSize();
    return { size.x, size.y };
}

IntPoint GetWindowTopLeft(const wxWindow* window)
{
    if (!window)
        return {};
    const wxPoint at = window->GetPosition();
    return { at.x, at.y };
}

IntPoint GetWindowCentre(const wxWindow* window)
{
    const IntPoint at = GetWindowTopLeft(window);
    const IntPoint size = GetWindowSize(window);
    // Halves are cut to whole pixels: left 10 and width 5 give 12.
    return { at.x + size.x / 2, at.y + size.y / 2 };
}
