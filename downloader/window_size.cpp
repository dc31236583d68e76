/*
 * Reads a window's size and moves a window, each taking null as no window.
 */
#include "downloader/window_size.h"

#include <wx/window.h>

wxSize GetWindowSize(const wxWindow* window)
{
    return window ? window->GetSize() : wxSize(0, 0);
}

bool MoveWindowTo(wxWindow* window, int x, int y)
{
    if (!window)
        return false;
    window->Move(x, y);
    return true;
}
