/*
 * Words the notice once, then shows it in a message box or writes it to stderr.
 */
#include "shell/not_available.h"

#include <cstdio>
#include <string>

#include "foundation/ui/endable_message_box.h"
#include "shell/program_services.h"

std::string NotAvailableText(const char* what, bool plural)
{
    return std::string(what) + (plural ? " are" : " is") + " not available yet.";
}

void ReportNotAvailable(const char* what, bool plural)
{
    const std::string text = NotAvailableText(what, plural);
    ProgramServices* app = GetProgramServices();
    wxWindow* frame = app ? app->GetMainWindow() : nullptr;
    // A null app leaves frame null, so the first test keeps the second from using a null pointer.
    if (!frame || app->IsScheduledUpdateMode()) {
        std::fprintf(stderr, "%s\n", text.c_str());
        return;
    }
    EndableMessageBox(
        wxString::FromAscii(text.c_str()), app->GetApplicationName(), wxOK | wxICON_INFORMATION, frame);
}
