#include "foundation/ui/title_width.h"

#include <algorithm>

#include <wx/toplevel.h>

namespace {
// The title bar's close (and on some desktops more) buttons and its margins.
constexpr int kTitleBarButtons = 110;
} // namespace

int TitleBarWidth(const wxTopLevelWindow& window)
{
    // The window manager draws the caption in a face of its own, often bold.
    const wxFont font = window.GetFont().Bold();
    int width = 0;
    window.GetTextExtent(window.GetTitle(), &width, nullptr, nullptr, nullptr, &font);
    return width + kTitleBarButtons;
}

void WidenToShowTitle(wxTopLevelWindow& window)
{
    const int wanted = TitleBarWidth(window);
    const wxSize size = window.GetSize();
    if (size.x >= wanted)
        return;
    window.SetMinSize(wxSize(wanted, size.y));
    window.SetSize(wxSize(wanted, size.y));
}
