#pragma once
// Integer point and rectangle arithmetic for the chart's mouse work, and the
// placement of windows by their top-left corner.

class wxWindow;

struct IntPoint {
    int x = 0;
    int y = 0;
    bool operator==(const IntPoint&) const = default;
};
// left, top, right, bottom; the borders belong to the rectangle.
struct IntRect {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;
};

// The vector b - a.
IntPoint PointDifference(IntPoint a, IntPoint b);
// The rounded length (halves away from zero).
int VectorLength(IntPoint v);
// Each component divided by the rounded length and rounded, so -1, 0 or 1;
// unchanged for a length of 0.
void NormalisePointVector(IntPoint* v);
bool PointInRect(IntPoint point, const IntRect& rect);
// A corner of a lies in b.
bool RectCornerInRect(const IntRect& a, const IntRect& b);

// Each does nothing, or gives (0, 0), for a missing window.
bool MoveWindowTo(wxWindow* window, int x, int y);
IntPoint GetWindowSize(const wxWindow* window);
IntPoint GetWindowTopLeft(const wxWindow* window);
IntPoint GetWindowCentre(const wxWindow* window);
