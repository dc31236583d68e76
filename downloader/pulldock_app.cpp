#include "downloader/pulldock_app.h"

#include <cstdio>

#include "downloader/program_version.h"
#include "downloader/pulldock_command_line.h"
#include "downloader/pulldock_dlg.h"
#include "downloader/text_hooks.h"
#include "foundation/error_message_sink.h"
#include "foundation/folders.h"
#include "foundation/ui/endable_message_box.h"
#include "foundation/ui/toolkit_messages.h"
#include "foundation/ui/unattended_work.h"
#include "foundation/ui/ui_thread_handler.h"
#include "platform/program_message.h"
#include "web/ui/painting_request_waiter.h"
#include "web/web_settings.h"

namespace {

void ShowMessageBox(const char* title, const char* text)
{
    EndableMessageBox(text, title, wxOK | wxICON_WARNING);
}

} // namespace

bool CPulldockApp::Initialize(int& argc, wxChar** argv)
{
    WatchToolkitMessages(false);
    return wxApp::Initialize(argc, argv);
}

bool CPulldockApp::OnInit()
{
    SetErrorMessageSink(ShowMessageBox);
    // A box that unattended work does not open leaves its text in the window's list.
    SetUnattendedBoxLog([](const std::string& line) { AddLogLine(line.c_str()); });
    // The maker's server sees which program fetches its parameter files.
    SetWebApplicationName("Pulldock", GetProgramVersionText().c_str());
    PaintWindowsWhileRequestsWait();
    SetWriteableKelvaneSubfolderName("Kelvane");
    SetPulldockArguments(ReadOwnArguments());

    char folder[512] = {};
    if (!ParseDataFolderSwitch(GetPulldockArguments(), folder, sizeof folder))
        folder[0] = '\0';
    const auto onUiThread = HandleOnUiThread(
        m_messageTarget, [this](const platform::ProgramMessage& message) { OnProgramMessage(message); });
    // A quit stops the runs from the thread that receives it: the window's
    // events may be held up behind a run or a box.
    const auto handler = [onUiThread](const platform::ProgramMessage& message) {
        if (message.id == platform::message_id::Quit)
            RequestQuit();
        onUiThread(message);
    };
    const CPulldockInstance::Claim claim = m_instance.Acquire(folder, handler);
    if (claim == CPulldockInstance::Claim::Granted) {
        // Ended by the system mid-run, it stops as on Quit: the run ends as
        // cancelled and the link record goes.
        m_signals = platform::TerminationSignals::Catch(handler);
        return true;
    }
    const PulldockSwitches switches = ParsePulldockSwitches(GetPulldockArguments());
    const PulldockHandOver handOver = HandToRunningPulldock(claim, folder, switches.requests);
    // A request passed on is the running one's now: nothing is left to answer.
    // Nobody watches a run started for an update either: a box would wait for ever.
    if (handOver.passedOn || switches.downloadAndUpdate)
        std::fprintf(stderr, "Pulldock: %s\n", handOver.why.c_str());
    else
        // Above the running one's window, which was just raised and may still
        // come up after the box: this program has no window to own the box.
        EndableMessageBox(handOver.why, "Pulldock", wxOK | wxSTAY_ON_TOP);
    return false;
}

int CPulldockApp::OnRun()
{
    CPulldockDlg dialog(nullptr);
    m_dialog = &dialog;
    SetTopWindow(&dialog);
    dialog.ShowModal();
    dialog.CleanUpOnExit();
    m_dialog = nullptr;
    m_instance.Release();
    return 0;
}

int CPulldockApp::OnExit()
{
    m_instance.Release();
    m_signals.reset();
    return wxApp::OnExit();
}

void CPulldockApp::OnProgramMessage(const platform::ProgramMessage& message)
{
    if (m_dialog == nullptr)
        return;
    if (message.id == platform::message_id::Quit) {
        // A question open, or about to open, would hold the end up: nobody may be there.
        RefuseMessageBoxes(true);
        EndModalWindows(m_dialog);
    }
    m_dialog->OnProgramMessage(message.id);
}
