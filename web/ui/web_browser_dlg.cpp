/*
 * Shows web pages in a dialog that remembers the address the program last asked for, apart from
 * where the user has gone since. NavigateTo replaces that address, the back button loads it again,
 * and OnNavigating hands it to MayNavigate to decide whether a page may load. A named mutex exists
 * from construction until OnClose.
 */
#include "web/ui/web_browser_dlg.h"

#include <unistd.h>

#include <wx/button.h>
#include <wx/sizer.h>
#include <wx/webview.h>

#include "platform/named_mutex.h"
#include "web/browser_navigation.h"
#include "web/web_helpers.h"

namespace {

constexpr const char* kPositionName = "WebBrowserDlg";

} // namespace

std::string CWebBrowserDlg::MutexName(const WebBrowserProfile& profile)
{
    // The process id keeps the names of two running programs apart: prefix "Web" in process 1234
    // gives "Web1234".
    return profile.mutexPrefix + std::to_string(getpid());
}

CWebBrowserDlg::CWebBrowserDlg(
    wxWindow* parent, const WebBrowserProfile& profile, const std::string& startUrl, bool blockInput)
    : wxDialog(parent, wxID_ANY, "Web Browser", wxDefaultPosition, wxSize(900, 680),
        wxDEFAULT_DIALOG_STYLE | wxRESIZE_BORDER | wxMAXIMIZE_BOX | wxMINIMIZE_BOX)
    , m_profile(profile)
    , m_currentUrl(startUrl)
    , m_blockInput(blockInput)
    , m_mutex(platform::NamedMutex::Create(MutexName(profile), platform::MutexScope::Process))
{
    m_browser = wxWebView::New(this, BrowserId);
    m_browser->EnableContextMenu(!blockInput);
    auto* refresh = new wxButton(this, RefreshId, "&Refresh");
    auto* back = new wxButton(this, profile.backId, profile.backLabel);
    back->Enable(!blockInput);

    auto* buttons = new wxBoxSizer(wxHORIZONTAL);
    buttons->Add(refresh, 0, wxRIGHT, 8);
    buttons->Add(back);
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    sizer->Add(m_browser, 1, wxEXPAND);
    sizer->Add(buttons, 0, wxALL, 6);
    SetSizer(sizer);

    m_browser->Bind(wxEVT_WEBVIEW_NAVIGATING, &CWebBrowserDlg::OnNavigating, this);
    m_browser->Bind(wxEVT_WEBVIEW_NEWWINDOW, &CWebBrowserDlg::OnNewWindow, this);
    Bind(
        wxEVT_BUTTON, [this](wxCommandEvent&) { m_browser->Reload(); }, RefreshId);
    // Back is the page the program asked for, wherever the user has gone since.
    Bind(
        wxEVT_BUTTON, [this](wxCommandEvent&) { m_browser->LoadURL(m_currentUrl); }, profile.backId);
    Bind(wxEVT_CLOSE_WINDOW, &CWebBrowserDlg::OnClose, this);

    m_position.Init(this, profile.settingsKey, kPositionName);
    // Any other start text leaves the view without a page until NavigateTo is given a web address.
    if (IsWebAddress(m_currentUrl))
        m_browser->LoadURL(m_currentUrl);
}

CWebBrowserDlg::~CWebBrowserDlg() = default;

bool CWebBrowserDlg::NavigateTo(const std::string& url)
{
    // A refused address changes nothing: the page stays, and so does the address behind the back
    // button.
    if (!IsWebAddress(url))
        return false;
    // Set before the load starts, because OnNavigating compares the new page with this address.
    m_currentUrl = url;
    m_browser->LoadURL(url);
    Raise();
    return true;
}

void CWebBrowserDlg::OnNavigating(wxWebViewEvent& event)
{
    if (!MayNavigate(m_currentUrl, event.GetURL().ToStdString(), m_blockInput))
        event.Veto();
}

// No second window opens; without blocked input the page opens here instead.
void CWebBrowserDlg::OnNewWindow(wxWebViewEvent& event)
{
    const std::string url = event.GetURL().ToStdString();
    if (!m_blockInput && IsWebAddress(url))
        m_browser->LoadURL(url);
}

void CWebBrowserDlg::OnClose(wxCloseEvent&)
{
    m_position.CaptureCurrent();
    m_position.Save();
    // Destroy only queues a top-level window for deletion, so the mutex is released here; left to
    // the destructor, its name would outlast the closed window for a while.
    m_mutex.reset();
    Destroy();
}
