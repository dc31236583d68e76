/*
 * Gives the database code its windows, messages and status output through wxWidgets. Where the
 * running program's services exist, calls such as logging and refreshing go to them; otherwise a
 * plain substitute serves, such as the application's top window, the day log file or a flag kept
 * in the host. Calls that need the main frame go through MainFrameServices, which treats services
 * without a main window as absent. Text from the database side is cp1252 and is converted where it
 * is handed to wx.
 */
#include "database/wx_database_host.h"

#include <wx/app.h>
#include <wx/dirdlg.h>
#include <wx/frame.h>

#include "database/create_db_dlg.h"
#include "foundation/ui/cp1252_text.h"
#include "foundation/ui/desktop_opener.h"
#include "foundation/ui/endable_message_box.h"
#include "foundation/ui/paint_message_pump.h"
#include "foundation/ui/progress_meter_dlg.h"
#include "pricedata/price_data_library.h"
#include "shell/ok_cancel_prompt.h"
#include "shell/preferences_dlg.h"
#include "shell/program_services.h"
#include "web/web_helpers.h"

namespace {

class WxProgressWindow : public DatabaseProgressWindow {
public:
    explicit WxProgressWindow(CProgressMeterDlg* dialog)
        : m_dialog(dialog)
    {
    }
    // A wx dialog is ended with Destroy, not delete, so that events still pending for it can
    // finish. Releasing this wrapper is what closes the progress window.
    ~WxProgressWindow() override { m_dialog->Destroy(); }
    CProgressMeter& Meter() override { return *m_dialog; }

private:
    CProgressMeterDlg* m_dialog;
};

// The main frame of the running program, when there is one.
ProgramServices* MainFrameServices()
{
    ProgramServices* services = GetProgramServices();
    return services != nullptr && services->GetMainWindow() != nullptr ? services : nullptr;
}

} // namespace

std::string WxDatabaseHost::ApplicationName()
{
    ProgramServices* services = GetProgramServices();
    return services != nullptr ? services->GetApplicationName() : "Kelvane";
}

wxWindow* WxDatabaseHost::MainWindow()
{
    // When services exist their answer stands, even a null window; the wx top window is tried only
    // without them.
    if (ProgramServices* services = GetProgramServices())
        return services->GetMainWindow();
    return wxTheApp != nullptr ? wxTheApp->GetTopWindow() : nullptr;
}

bool WxDatabaseHost::MainClientRect(wxRect* rect)
{
    if (ProgramServices* services = GetProgramServices()) {
        *rect = services->GetMainClientRect();
        return true;
    }
    // Without services the rectangle is built in screen coordinates, because OpenProgress uses it
    // to move a top-level dialog.
    wxWindow* main = MainWindow();
    if (main == nullptr)
        return false;
    *rect = wxRect(main->ClientToScreen(wxPoint(0, 0)), main->GetClientSize());
    return true;
}

bool WxDatabaseHost::IsScheduledUpdateMode()
{
    ProgramServices* services = GetProgramServices();
    return services != nullptr ? services->IsScheduledUpdateMode() : m_scheduledUpdate;
}

void WxDatabaseHost::SetScheduledUpdateMode(bool running)
{
    if (ProgramServices* services = GetProgramServices())
        services->SetScheduledUpdateMode(running);
    else
        m_scheduledUpdate = running;
}

bool WxDatabaseHost::OpenWebBrowser(bool blockInput, const std::string& url)
{
    ProgramServices* services = MainFrameServices();
    return services != nullptr && services->OpenWebBrowser(blockInput, url.c_str());
}

void WxDatabaseHost::CloseWebBrowser()
{
    if (ProgramServices* services = MainFrameServices())
        services->CloseWebBrowser();
}

int WxDatabaseHost::MessageBox(
    const std::string& text, const std::string& caption, long style, wxWindow* owner)
{
    return EndableMessageBox(FromCp1252(text), FromCp1252(caption), style, owner);
}

void WxDatabaseHost::AddLogMessage(const std::string& text)
{
    // Without a main frame the message goes to the day log file, so that it is not lost.
    if (ProgramServices* services = MainFrameServices())
        services->AddLogMessage(text.c_str());
    else
        AppendtoDayLogFile(text.c_str());
}

void WxDatabaseHost::RefreshAllViews()
{
    if (ProgramServices* services = MainFrameServices())
        services->RefreshAllViews();
    else if (wxWindow* main = MainWindow())
        main->Refresh();
}

void WxDatabaseHost::ShowStatusMessage(const std::string& text)
{
    // SetStatusText needs a status bar, and the cast gives null for a missing window or one that
    // is not a frame; in those cases the text is dropped.
    if (ProgramServices* services = GetProgramServices())
        services->SetStatusMessage(text.c_str());
    else if (auto* frame = dynamic_cast<wxFrame*>(MainWindow());
             frame != nullptr && frame->GetStatusBar() != nullptr)
        frame->SetStatusText(FromCp1252(text));
}

void WxDatabaseHost::PumpPendingMessages()
{
    PumpPaintMessages();
}

int WxDatabaseHost::OkCancelWithDontAskAgain(int kind, wxWindow* owner, const std::string& caption,
    const std::string& text, int bit, bool noCancel, const char* helpTopic)
{
    // The leading :: picks the free function, which the member of the same name would otherwise
    // hide. Only kind 1 becomes true; other values become false.
    return ::OkCancelWithDontAskAgain(
        kind == 1, owner, caption.c_str(), text.c_str(), bit, noCancel, helpTopic, false);
}

bool WxDatabaseHost::BrowseForFolder(wxWindow* owner, const std::string& title, std::string* folder)
{
    // folder is both input and output: the dialog starts there, and it is overwritten only when
    // the user confirms.
    wxDirDialog dialog(
        owner, FromCp1252(title), FromCp1252(*folder), wxDD_DEFAULT_STYLE | wxDD_DIR_MUST_EXIST);
    if (dialog.ShowModal() != wxID_OK)
        return false;
    *folder = ToCp1252(dialog.GetPath());
    return true;
}

void WxDatabaseHost::OpenPreferencesAtPage(wxWindow*, int page)
{
    thePreferences.SetStartPage(page);
}

void WxDatabaseHost::OpenFileWithShell(const std::string& path)
{
    OpenWithDesktopOrTell(path, IsWebAddress(path) ? "the web page" : "the file", "Kelvane");
}

bool WxDatabaseHost::AskCreateDatabaseFolder(wxWindow* owner, std::string* folder, bool* subfolders)
{
    CCreateDBDlg dialog(owner);
    // Cancelling leaves both outputs as the caller set them.
    if (dialog.ShowModal() != wxID_OK)
        return false;
    *folder = dialog.GetFolder();
    *subfolders = dialog.GetSearchSubfolders() != 0;
    return true;
}

std::unique_ptr<DatabaseProgressWindow> WxDatabaseHost::OpenProgress(
    wxWindow* owner, const DatabaseProgressSpec& spec)
{
    auto* dialog = new CProgressMeterDlg(owner);
    dialog->SetCaption(spec.caption);
    dialog->SetMessage(spec.message);
    // An empty list gives a range of 0, and the meter then keeps its own default.
    if (spec.range > 0)
        dialog->SetRangeAndStep(spec.range, 1);
    dialog->SetShowPercentage(spec.showPercentage);
    dialog->SetPump(true);
    dialog->Create();
    wxRect client;
    // Centres the dialog on the client area: left 100, width 1000 and a dialog 400 wide give 100 +
    // (1000 - 400) / 2 = 400. This follows Create because GetSize needs the real window. Without a
    // client rectangle the dialog stays where it was created.
    if (MainClientRect(&client))
        dialog->Move(client.GetLeft() + (client.GetWidth() - dialog->GetSize().GetWidth()) / 2,
            client.GetTop() + (client.GetHeight() - dialog->GetSize().GetHeight()) / 2);
    dialog->Show();
    // Paints at once, since the caller goes on with its work without first returning to the event
    // loop.
    dialog->Update();
    return std::make_unique<WxProgressWindow>(dialog);
}
