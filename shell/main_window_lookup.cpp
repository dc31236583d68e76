/*
 * Asks wx for the top window, allowing for a missing application object.
 */
#include "shell/main_window_lookup.h"

#include <wx/app.h>

wxWindow* FindMainWindow()
{
    return wxTheApp ? wxTheApp->GetTopWindow() : nullptr;
}
