/*
 * Passes the database code's requests on to the main frame, the message boxes and the program's
 * free functions. Calls that need the frame look it up each time and do nothing while there is no
 * application or frame. Where a method shares its name with a free function, the leading :: is
 * needed, since the plain name would find the method itself.
 */
#include "app/kelvane_database_host.h"

#include "app/company_information.h"
#include "app/kelvane_app.h"
#include "app/main_frame.h"
#include "app/preferences_sheet.h"
#include "app/pulldock_launcher.h"
#include "app/version_checks.h"
#include "foundation/ui/endable_message_box.h"
#include "shell/preferences_dlg.h"

namespace {

CMainFrame* Frame()
{
    CKelvaneApp* app = GetKelvaneApp();
    return app ? app->GetMainFrame() : nullptr;
}

} // namespace

int CKelvaneDatabaseHost::MessageBox(
    const std::string& text, const std::string& caption, long style, wxWindow* owner)
{
    // An empty caption falls back to the program's name.
    return EndableMessageBox(wxString::FromAscii(text.c_str()),
        wxString::FromAscii(caption.empty() ? "Kelvane" : caption.c_str()), style, owner);
}

void CKelvaneDatabaseHost::AddLogMessage(const std::string& text)
{
    if (CMainFrame* frame = Frame())
        frame->AddLogMessage(text.c_str());
}

void CKelvaneDatabaseHost::RefreshAllViews()
{
    if (CMainFrame* frame = Frame())
        frame->RefreshAllViews();
}

void CKelvaneDatabaseHost::ShowStatusMessage(const std::string& text)
{
    ::ShowStatusMessage(text.c_str());
}

// Nothing else fills the latest versions: each update's notices ask for them.
void CKelvaneDatabaseHost::ShowNewerVersionNotices()
{
    // Has to come first, so that the notices work from fresh versions.
    RefreshLatestVersions();
    ::ShowNewerVersionNotices();
}

void CKelvaneDatabaseHost::OpenPreferencesAtPage(wxWindow* owner, int page)
{
    thePreferences.SetStartPage(page);
    // The main frame stands in as parent when the caller names none.
    RunPreferencesSheet(owner ? owner : Frame(), true);
}

bool CKelvaneDatabaseHost::ShowCompanyInformation(const char* code, const char* name, wxWindow* owner)
{
    return ::ShowCompanyInformation(code, name, owner);
}

bool CKelvaneDatabaseHost::RunPulldock(const std::string& switchText)
{
    return ::RunPulldock(switchText.c_str());
}
