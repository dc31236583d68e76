#pragma once
// How a program keeps its one browser window: a page asked for goes to the open
// window, or to a new one; where no web view can be made, to the desktop's
// browser. The window ends by itself when the user closes it.

#include <string>

#include <wx/weakref.h>

#include "web/ui/web_browser_dlg.h"

class CWebBrowserOwner {
public:
    explicit CWebBrowserOwner(const WebBrowserProfile& profile)
        : m_profile(profile)
    {
    }

    // Shows a web address (anything else is refused): the open window is brought
    // back and navigated; otherwise a new one is made with blockInput. False when
    // the page could not be shown.
    bool Show(wxWindow* parent, const std::string& url, bool blockInput);
    void Close();
    // The open window, or null.
    CWebBrowserDlg* Window() const;

private:
    const WebBrowserProfile& m_profile;
    wxWeakRef<CWebBrowserDlg> m_window;
};
