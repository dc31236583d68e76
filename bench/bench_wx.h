#pragma once
// Starts wxWidgets once for a benchmark that draws (needs a display: run under
// xvfb-run); false when it cannot start.

#include <wx/app.h>
#include <wx/init.h>

inline bool StartWx()
{
    static const bool started = [] {
        static char name[] = "bench";
        static char* argv[] = { name, nullptr };
        int argc = 1;
        wxApp::SetInstance(new wxApp);
        return wxEntryStart(argc, argv) && wxTheApp->CallOnInit();
    }();
    return started;
}
