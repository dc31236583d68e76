#include "foundation/ui/print_preview_window.h"

#include <wx/prntbase.h>

#include "foundation/ui/owned_windows.h"

void ShowPrintPreview(wxPrintPreview* preview, wxWindow* parent, const wxString& title)
{
    if (!preview)
        return;
    if (!preview->IsOk()) {
        delete preview;
        return;
    }
    auto* frame = new wxPreviewFrame(preview, parent, title, wxDefaultPosition, wxSize(800, 600));
    frame->Centre();
    frame->Initialize();
    frame->Show();
    // The window system's keyboard comes with the window made the active one.
    BringToTop(*frame);
}
