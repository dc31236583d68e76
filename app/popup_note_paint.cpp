/*
 * Measures and paints text lines with one shared font, so that a size worked out beforehand fits
 * what is drawn later. Both paths convert the text from code page 1252.
 */
#include "app/popup_note_paint.h"

#include <wx/dcclient.h>
#include <wx/settings.h>
#include <wx/utils.h>
#include <wx/window.h>

#include <algorithm>

#include "foundation/ui/cp1252_text.h"

namespace {

wxFont NoteFont()
{
    return wxSystemSettings::GetFont(wxSYS_DEFAULT_GUI_FONT);
}

} // namespace

IntPoint PointerInClient(const wxWindow* window)
{
    // Without a window the position stays in screen pixels.
    const wxPoint at = window ? window->ScreenToClient(wxGetMousePosition()) : wxGetMousePosition();
    return { at.x, at.y };
}

NoteTextMetrics MeasureNoteLines(wxWindow* window, const std::vector<std::string>& lines)
{
    wxClientDC dc(window);
    dc.SetFont(NoteFont());
    NoteTextMetrics metrics;
    metrics.lineHeight = dc.GetCharHeight();
    // An empty list leaves the width at 0, while the line height is still set.
    for (const std::string& line : lines)
        metrics.widest = std::max(metrics.widest, dc.GetTextExtent(FromCp1252(line)).x);
    return metrics;
}

void PaintNoteLines(wxDC& dc, const std::vector<std::string>& lines, int x)
{
    dc.SetFont(NoteFont());
    dc.SetBackground(wxBrush(wxSystemSettings::GetColour(wxSYS_COLOUR_INFOBK)));
    dc.Clear();
    dc.SetTextForeground(wxSystemSettings::GetColour(wxSYS_COLOUR_INFOTEXT));
    // The text draws over the cleared tooltip colour without a background box of its own.
    dc.SetBackgroundMode(wxBRUSHSTYLE_TRANSPARENT);
    const int lineHeight = dc.GetCharHeight();
    int y = 1;
    for (const std::string& line : lines) {
        dc.DrawText(FromCp1252(line), x, y);
        y += lineHeight;
    }
}
