/*
 * Shows wx's generic dialog and translates its button ids into wxMessageBox results.
 */
#include "shell/endable_message_box.h"

#include <wx/generic/msgdlgg.h>

int EndableMessageBox(const wxString& text, const wxString& caption, long style, wxWindow* parent)
{
    wxGenericMessageDialog dialog(parent, text, caption, style);
    switch (dialog.ShowModal()) {
    case wxID_OK:
        return wxOK;
    case wxID_YES:
        return wxYES;
    case wxID_NO:
        return wxNO;
    // Any other ending counts as Cancel, whichever buttons were shown.
    default:
        return wxCANCEL;
    }
}
