#include "launcher/tockmere_dlg.h"

#include <wx/sizer.h>
#include <wx/stattext.h>

#include "foundation/main_program_request.h"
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

bool CTockmereDlg::RequestScheduledUpdate()
{
    return RequestMainProgramUpdate(kScheduledUpdateSwitch, platform::message_id::ScheduledUpdate);
}

void CTockmereDlg::OnInitDialog(wxInitDialogEvent& event)
{
    event.Skip();
    RequestScheduledUpdate();
    // Closing once the loop runs lets the note be drawn at least once.
    CallAfter([this] { EndModal(wxID_OK); });
}
