/*
 * Moves the mouse pointer to the middle of a dialog's control, at once or whenever the dialog is
 * initialised. The control is looked up at the time of the move, so it may be created after the
 * handler is bound.
 */
#include "foundation/ui/centre_cursor.h"

#include <wx/event.h>
#include <wx/window.h>

void CentreCursorOnControl(wxWindow* dialog, int controlId)
{
    wxWindow* control = dialog ? dialog->FindWindow(controlId) : nullptr;
    if (!control)
        return;
    const wxRect rect = control->GetScreenRect();
    const wxPoint centre(rect.x + rect.width / 2, rect.y + rect.height - rect.height / 2);
    // Native controls may share their parent's window, so warp relative to the dialog.
    const wxPoint local = dialog->ScreenToClient(centre);
    dialog->WarpPointer(local.x, local.y);
}

void CentreCursorOnControlWhenShown(wxWindow* dialog, int controlId)
{
    dialog->Bind(wxEVT_INIT_DIALOG, [dialog, controlId](wxInitDialogEvent& e) {
        CentreCursorOnControl(dialog, controlId);
        // Skipped so that the dialog's other initialisation handlers, which fill its controls,
        // still run.
        e.Skip();
    });
}
