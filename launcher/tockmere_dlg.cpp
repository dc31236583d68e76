#include "launcher/tockmere_dlg.h"

#include <wx/sizer.h>
#include <wx/stattext.h>

#include "foundation/main_program_request.h"
#include "launcher/launcher_box.h"
#include "launcher/launcher_log.h"
#include "platform/program_message.h"

namespace {

constexpr const char* kScheduledUpdateSwitch = "/sched_dl_updt";

} // namespace

CTockmereDlg::CTockmereDlg(wxWindow* parent)
    : wxDialog(parent, wxID_ANY, wxString(), wxDefaultPosition, wxDefaultSize, wxBORDER_SIMPLE)
{
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    sizer->Add(new wxStaticText(this, wxID_ANY, "Kelvane data update scheduler..."), 0, wxALL, 10);
    SetSizerAndFit(sizer);
    SetMinClientSize(ConvertDialogToPixels(wxSize(242, 30)));
    Centre();
    Bind(wxEVT_INIT_DIALOG, &CTockmereDlg::OnInitDialog, this);
}

bool CTockmereDlg::RequestScheduledUpdate(std::string* problem)
{
    // A main program started here has nobody watching its output: it goes to the
    // log after this line, so that a scheduled update that did not happen says why.
    LogLauncherLine("Asking Kelvane for the scheduled data update.");
    return RequestMainProgramUpdate(
        kScheduledUpdateSwitch, platform::message_id::ScheduledUpdate, problem, LauncherLogPath());
}

void CTockmereDlg::OnInitDialog(wxInitDialogEvent& event)
{
    event.Skip();
    std::string problem;
    if (RequestScheduledUpdate(&problem)) {
        // Closing once the loop runs lets the note be drawn at least once.
        CallAfter([this] { EndModal(wxID_OK); });
        return;
    }
    LogLauncherLine("The scheduled data update could not be started. " + problem);
    CallAfter([this, problem] {
        ShowLauncherBox(problem, "Error", this);
        EndModal(wxID_ABORT);
    });
}
