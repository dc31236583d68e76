#pragma once
// The launcher program: shows its note, makes its one request and ends.

#include <wx/app.h>

class CTockmereApp : public wxApp {
public:
    // Watches the toolkit's messages from its first step (toolkit_messages.h).
    bool Initialize(int& argc, wxChar** argv) override;
    bool OnInit() override;
    // Shows the note until it closes; the program then ends with success, or 1
    // when the main program could be neither told nor started.
    int OnRun() override;
};
