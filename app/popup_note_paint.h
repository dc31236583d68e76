#pragma once
// Measuring and painting the lines of a curve tip or transient note in the
// system's tooltip colours and status-bar font.

#include <functional>
#include <string>
#include <vector>

#include "app/geometry_helpers.h"

class wxDC;
class wxWindow;

// Where the pointer is, in a window's client pixels; tests put their own here.
using PointerSource = std::function<IntPoint(const wxWindow*)>;
IntPoint PointerInClient(const wxWindow* window);

struct NoteTextMetrics {
    int widest = 0;
    int lineHeight = 0;
};
NoteTextMetrics MeasureNoteLines(wxWindow* window, const std::vector<std::string>& lines);
// Fills the client area and draws the lines from (x, 1), one line height apart.
void PaintNoteLines(wxDC& dc, const std::vector<std::string>& lines, int x);
