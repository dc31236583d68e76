/*
 * Says that a named feature is not available, in a box over the main frame or on stderr.
 */
#include "app/not_available.h"

#include <cstdio>
#include <string>

#include "app/endable_message_box.h"
#include "app/kelvane_app.h"
#include "app/main_frame.h"

void ReportNotAvailable(const char* what)
{
    const std::string text = std::string(what) + " is not available yet.";
    CKelvaneApp* app = GetKelvaneApp();
    CMainFrame* frame = app ? app->GetMainFrame() : nullptr;
    // A null app leaves frame null, so the first test also guards the call on app.
    if (!frame || app->IsScheduledUpdateMode()) {
        std::fprintf(stderr, "%s\n", text.c_str());
        return;
    }
    EndableMessageBox(
        wxString::FromAscii(text.c_str()), app->GetApplicationName(), wxOK | wxICON_INFORMATION, frame);
}
