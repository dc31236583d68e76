#pragma once
// How a window of the main program offers its help: F1 anywhere in it
// (foundation/ui/help_key) and its Help button (id wxID_HELP) open the window's
// help topic, or the help's index where the topic is empty.

#include <functional>
#include <optional>
#include <string>

class wxWindow;

// The topic (such as "/KelvaneHtmlHelpFiles/dataupdate.html"), or the index for an empty one.
void OpenHelp(const std::string& topic);

// F1 and the Help button open the topic that `topic` gives at that moment;
// nothing opens while it gives none.
void BindHelpRequests(wxWindow& window, std::function<std::optional<std::string>()> topic);
// The same for a window whose topic never changes.
void BindHelpTopic(wxWindow& window, const std::string& topic);
