/*
 * Sends F1 and the Help button through one handler, which asks for the topic at each request.
 */
#include "shell/help_requests.h"

#include <wx/event.h>
#include <wx/window.h>

#include "foundation/ui/help_key.h"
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
    // The handler is stored with the window's bindings, so whatever the topic function refers to
    // must live as long as the window.
    const auto open = [topic = std::move(topic)] {
        if (const std::optional<std::string> page = topic())
            OpenHelp(*page);
    };
    BindHelpKey(window, open);
    window.Bind(
        wxEVT_BUTTON, [open](wxCommandEvent&) { open(); }, wxID_HELP);
}

void BindHelpTopic(wxWindow& window, const std::string& topic)
{
    BindHelpRequests(window, [topic] { return std::optional<std::string>(topic); });
}
