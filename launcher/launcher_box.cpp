/*
 * Shows the launcher's warning box and waits for its end, logging a line when the time limit, read
 * from the environment on each call, closed it instead of a person.
 */
#include "launcher/launcher_box.h"

#include <cstdlib>
#include <string>

#include "foundation/ui/endable_message_box.h"
#include "launcher/launcher_log.h"

std::chrono::milliseconds UnansweredBoxLimit()
{
    const char* seconds = std::getenv("KELVANE_UNANSWERED_BOX_SECONDS");
    const long given = seconds ? std::strtol(seconds, nullptr, 10) : 0;
    // Text without a leading number, zero and negative values all give 60 s; "5" gives 5000 ms.
    return std::chrono::seconds(given > 0 ? given : 60);
}

void ShowLauncherBox(const wxString& text, const wxString& caption, wxWindow* parent)
{
    EndableMessageDialog box(parent, text, caption, wxOK | wxICON_WARNING);
    const std::chrono::milliseconds limit = UnansweredBoxLimit();
    box.EndUnansweredAfter(limit);
    box.Ask();
    if (box.WasUnanswered())
        LogLauncherLine("Nobody answered the box within "
            + std::to_string(std::chrono::duration_cast<std::chrono::seconds>(limit).count())
            + " s: it closed by itself.");
}
