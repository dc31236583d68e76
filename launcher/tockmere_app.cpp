/*
 * Runs the launcher's life cycle. wxWidgets calls Initialize, OnInit and OnRun in that order, so
 * error texts and settings notices have their outlets before the dialog makes its request, whose
 * outcome becomes the exit status.
 */
#include "launcher/tockmere_app.h"

#include "foundation/error_message_sink.h"
#include "foundation/ui/toolkit_messages.h"
#include "launcher/launcher_box.h"
#include "launcher/launcher_log.h"
#include "launcher/tockmere_dlg.h"

namespace {

void ShowMessageBox(const char* title, const char* text)
{
    ShowLauncherBox(text, title);
}

} // namespace

bool CTockmereApp::Initialize(int& argc, wxChar** argv)
{
    WatchToolkitMessages(false);
    return wxApp::Initialize(argc, argv);
}

bool CTockmereApp::OnInit()
{
    SetErrorMessageSink(ShowMessageBox);
    LogSettingsStoreNotices();
    return true;
}

int CTockmereApp::OnRun()
{
    CTockmereDlg dialog;
    // A failure ends with a status the timer's journal keeps.
    return dialog.ShowModal() == wxID_OK ? 0 : 1;
}
