#pragma once
// The downloader program: claims its data folder, runs its one dialog
// modally and ends when the dialog has ended.

#include <string>

#include <wx/app.h>

#include "downloader/pulldock_instance.h"
#include "platform/termination_signals.h"

class CPulldockDlg;

class CPulldockApp : public wxApp {
public:
    // Watches the toolkit's messages from its first step (toolkit_messages.h).
    bool Initialize(int& argc, wxChar** argv) override;
    // False, and the program ends, when another downloader has this data folder.
    bool OnInit() override;
    int OnRun() override;
    int OnExit() override;

private:
    void OnProgramMessage(const platform::ProgramMessage& message);

    // The application object does not run calls queued on itself while a
    // modal dialog runs, so the commands are queued here.
    wxEvtHandler m_messageTarget;
    CPulldockInstance m_instance;
    std::unique_ptr<platform::TerminationSignals> m_signals;
    CPulldockDlg* m_dialog = nullptr;
};
