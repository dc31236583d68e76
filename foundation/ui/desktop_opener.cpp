#include "foundation/ui/desktop_opener.h"

#include <wx/app.h>

#include "foundation/desktop_programs.h"
#include "foundation/ui/cp1252_text.h"
#include "foundation/ui/endable_message_box.h"

namespace {

// Owned by the window the user is in, as any box without an owner of its own
// (owned_windows.h): the opener was asked from it, not from the main window.
void Tell(const std::string& problem, const std::string& caption)
{
    EndableMessageBox(FromCp1252(problem), FromCp1252(caption), wxOK | wxICON_INFORMATION);
}

} // namespace

void OpenWithDesktopOrTell(const std::string& target, const std::string& what, const std::string& caption)
{
    const std::string problem = OpenWithDesktopOrExplain(target, what, [caption](const std::string& later) {
        // The opener's watcher runs on a thread of its own; the box belongs to the windows' thread.
        if (wxTheApp)
            wxTheApp->CallAfter([later, caption] { Tell(later, caption); });
    });
    if (!problem.empty())
        Tell(problem, caption);
}
