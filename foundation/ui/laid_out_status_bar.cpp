#include "foundation/ui/laid_out_status_bar.h"

#include <wx/toplevel.h>

#include "foundation/ui/gtk_window_calls.h"

void LaidOutStatusBar::DoUpdateStatusText(int field)
{
    // What GTK would do at its next frame, before the paint that comes first.
    if (wxWindow* top = wxGetTopLevelParent(this); top && top->GetHandle() && gtk_widget_get_visible(top->GetHandle()))
        gtk_container_check_resize(top->GetHandle());
    wxStatusBar::DoUpdateStatusText(field);
}
