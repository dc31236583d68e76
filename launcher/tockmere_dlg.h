#pragma once
// The launcher's only window: a small borderless note shown while it asks the
// main program for its scheduled update; it closes itself straight away, after
// saying why when the request failed.

#include <string>

#include <wx/dialog.h>

class CTockmereDlg : public wxDialog {
public:
    explicit CTockmereDlg(wxWindow* parent = nullptr);

    // Asks the main program to run its scheduled update; false with why in *problem.
    // A main program started for it writes its output to the launcher's log.
    static bool RequestScheduledUpdate(std::string* problem);

private:
    void OnInitDialog(wxInitDialogEvent& event);
};
