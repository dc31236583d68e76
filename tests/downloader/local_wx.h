#pragma once
// Starts wxWidgets for one test when no test environment has started it yet.

#include <wx/app.h>
#include <wx/init.h>

class LocalWx {
public:
    LocalWx()
    {
        if (wxTheApp)
            return;
        static char name[] = "test_downloader";
        static char* argv[] = { name, nullptr };
        int argc = 1;
        wxApp::SetInstance(new wxApp);
        m_started = wxEntryStart(argc, argv);
    }
    ~LocalWx()
    {
        if (m_started)
            wxEntryCleanup();
    }

private:
    bool m_started = false;
};
