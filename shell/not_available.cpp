#include "shell/not_available.h"

#include <cstdio>
#include <string>

#include "shell/endable_message_box.h"
#include "shell/program_services.h"

void ReportNotAvailable(const char* what)
{
    const std::string text = std::string(what) + " is not available yet.";
    ProgramServices* app = GetProgramServices();
    wxWindow* frame = app ? app->GetMainWindow() : nullptr;
    if (!frame || app->IsScheduledUpdateMode()) {
        std::fprintf(stderr, "%s\n", text.c_str());
        return;
    }
    EndableMessageBox(
        wxString::FromAscii(text.c_str()), app->GetApplicationName(), wxOK | wxICON_INFORMATION, frame);
}
