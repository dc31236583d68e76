#pragma once
// The program's own browser window: one per program, modeless, showing the pages
// the program asks for (code look-up results, quote pages). While it is open it
// holds a named mutex, so its owner can tell that it exists, and it comes back
// where the user left it. With input blocked it stays on the page it was asked
// for: links, new windows and the context menu do nothing.

#include <memory>
#include <string>

#include <wx/dialog.h>

#include "foundation/pulldock_setting_names.h"
#include "foundation/registry_helpers.h"
#include "foundation/ui/window_position.h"

class wxWebView;
class wxWebViewEvent;

namespace platform {
class NamedMutex;
}

// What differs between the programs' windows.
struct WebBrowserProfile {
    const char* mutexPrefix; // the process id follows
    const char* settingsKey; // where the window's place is kept
    int backId;
    const char* backLabel;
};
inline constexpr WebBrowserProfile kPulldockBrowser = { "PulldockIWBRWSR", kPulldockKey, 1047, "&Back" };
inline constexpr WebBrowserProfile kKelvaneBrowser = { "KVIWBRWSR", kKelvaneSettingsKey, 1475, "Back" };

class CWebBrowserDlg : public wxDialog {
public:
    enum { BrowserId = 1412, RefreshId = 1413 };

    // blockInput also disables Back, which could only lead back to the one page.
    CWebBrowserDlg(wxWindow* parent, const WebBrowserProfile& profile, const std::string& startUrl, bool blockInput);
    ~CWebBrowserDlg() override;

    // "{prefix}{process id}", the mutex the window holds while it is open.
    static std::string MutexName(const WebBrowserProfile& profile);

    // Shows the address (a web address only) and brings the window to the front.
    bool NavigateTo(const std::string& url);
    // The page the program last asked for.
    const std::string& GetCurrentUrl() const { return m_currentUrl; }
    bool IsInputBlocked() const { return m_blockInput; }
    wxWebView* GetBrowser() const { return m_browser; }

private:
    void OnNavigating(wxWebViewEvent& event);
    void OnNewWindow(wxWebViewEvent& event);
    void OnClose(wxCloseEvent& event);

    const WebBrowserProfile& m_profile;
    std::string m_currentUrl;
    bool m_blockInput;
    wxWebView* m_browser = nullptr;
    CWindowPosition m_position;
    std::unique_ptr<platform::NamedMutex> m_mutex;
};
