#include "shell/help_requests.h"

#include <wx/event.h>
#include <wx/window.h>

#include "shell/help_viewer.h"

void OpenHelp(const std::string& topic)
{
    if (topic.empty())
        ShowHelpIndex();
    else
        ShowHelpTopic(topic.c_str());
}

void BindHelpRequests(wxWindow& window, std::function<std::optional<std::string>()> topic)
{
    const auto open = [topic = std::move(topic)] {
        if (const std::optional<std::string> page = topic())
            OpenHelp(*page);
    };
    // The key reaches the window from whichever of its controls has the focus.
    window.Bind(wxEVT_CHAR_HOOK, [open](wxKeyEvent& event) {
        if (event.GetKeyCode() == WXK_F1 && !event.HasAnyModifiers())
            open();
        else
            event.Skip();
    });
    window.Bind(wxEVT_HELP, [open](wxHelpEvent&) { open(); });
    window.Bind(
        wxEVT_BUTTON, [open](wxCommandEvent&) { open(); }, wxID_HELP);
}

void BindHelpTopic(wxWindow& window, const std::string& topic)
{
    BindHelpRequests(window, [topic] { return std::optional<std::string>(topic); });
}
