/*
 * Ties the shared code look-up dialog to this program by handing it a temp folder and callbacks
 * for browsing, reachability and logging.
 */
#include "app/code_lookup_command.h"

#include "app/version_checks.h"
#include "database/program_functions.h"
#include "foundation/dlg_showing_indicator.h"
#include "pricedata/price_data_library.h"
#include "shell/program_services.h"
#include "web/ui/code_lookup_dlg.h"

CodeLookupContext KelvaneCodeLookupContext()
{
    const char* temp = GetTempDirectory();
    return { temp ? temp : "",
        [](const std::string& url) {
            // Fetched at the time of the call, not captured; without services the callback reports
            // false.
            ProgramServices* services = GetProgramServices();
            return services && services->OpenWebBrowser(false, url.c_str());
        },
        [] { return IsMakerSiteReachable(); },
        [](const std::string& line) { LogUserMessage(line.c_str()); } };
}

void RunCodeLookupDialog(wxWindow* parent)
{
    // Declared before the dialog, so it lasts through the whole modal run.
    CDlgShowingIndicator showing;
    CCodeLookupDlg dialog(parent, CCodeLookupDlg::Variant::MainProgram, KelvaneCodeLookupContext());
    dialog.ShowModal();
}
