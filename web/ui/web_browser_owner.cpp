/*
 * Routes each page request to the open window, to a new one, or to the desktop's browser when no
 * web view backend is available. The weak reference empties itself once the window is destroyed,
 * so no stale pointer is kept here.
 */
#include "web/ui/web_browser_owner.h"

#include <wx/webview.h>

#include "foundation/ui/owned_windows.h"
#include "platform/process.h"
#include "web/web_helpers.h"

CWebBrowserDlg* CWebBrowserOwner::Window() const
{
    CWebBrowserDlg* window = m_window.get();
    // wxWidgets may delete a closed window later than its Close, so one already being deleted
    // counts as gone.
    return window && !window->IsBeingDeleted() ? window : nullptr;
}

bool CWebBrowserOwner::Show(wxWindow* parent, const std::string& url, bool blockInput)
{
    if (!IsWebAddress(url))
        return false;
    if (CWebBrowserDlg* window = Window()) {
        BringToTop(*window);
        return window->NavigateTo(url);
    }
    if (!wxWebView::IsBackendAvailable(wxWebViewBackendDefault))
        return platform::OpenWithDesktop(url);
    auto* window = new CWebBrowserDlg(parent, m_profile, url, blockInput);
    m_window = window;
    window->Show();
    return true;
}

void CWebBrowserOwner::Close()
{
    if (CWebBrowserDlg* window = Window())
        window->Close(true);
    m_window = nullptr;
}
