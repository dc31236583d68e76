/*
 * Turns a topic into a page's path below the help folder and hands it to the desktop's handler. An
 * empty path stands for failure throughout, and OpenOrComplain answers it with a message box.
 */
#include "shell/help_viewer.h"

#include <wx/app.h>

#include <algorithm>
#include <cstdio>

#include <filesystem>

#include "foundation/folders.h"
#include "foundation/ui/desktop_opener.h"
#include "foundation/ui/endable_message_box.h"
#include "shell/main_window_lookup.h"

namespace {

constexpr const char* kIndexTopic = "/index.html";

void OpenOrComplain(const std::string& page)
{
    const wxString caption = wxTheApp ? wxTheApp->GetAppDisplayName() : wxString("Kelvane");
    if (page.empty())
        EndableMessageBox("Could not open the help pages: the program's folder is not known.", caption,
            wxOK | wxICON_INFORMATION, FindMainWindow());
    else
        OpenWithDesktopOrTell(page, "the help pages", caption.ToStdString());
}

} // namespace

const char* GetHelpFilePath()
{
    // The next call rewrites this buffer, so a caller that keeps the path must copy it, as
    // HelpTopicPath does.
    static char path[512];
    char folder[512] = {};
    path[0] = '\0';
    if (GetApplicationSoftwareDirectory(folder, sizeof folder) && folder[0])
        std::snprintf(path, sizeof path, "%s/help", folder);
    return path;
}

std::string HelpTopicPath(const char* topic)
{
    const std::string folder = GetHelpFilePath();
    if (folder.empty() || !topic || !*topic)
        return {};
    const std::filesystem::path root = std::filesystem::path(folder).lexically_normal();
    // Without relative_path the leading slash of "/index.html" would make the join drop the help
    // folder altogether.
    const std::filesystem::path page
        = (root / std::filesystem::path(topic).relative_path()).lexically_normal();
    // Compares whole path parts after ".." is resolved: for root "/opt/app/help" the topic
    // "/../x.html" becomes "/opt/app/x.html", which differs at "help", so rootEnd stops short and
    // the topic is refused.
    const auto [rootEnd, pageAt] = std::mismatch(root.begin(), root.end(), page.begin(), page.end());
    std::error_code error;
    if (rootEnd != root.end() || !std::filesystem::is_regular_file(page, error))
        return {};
    return page.string();
}

void ShowHelpIndex()
{
    OpenOrComplain(HelpTopicPath(kIndexTopic));
}

void ShowHelpTopic(const char* topic)
{
    OpenOrComplain(HelpTopicPath(topic));
}

unsigned long LookupHelpContextId(unsigned long id, const HelpContextPair* table)
{
    // A null table, or an id of 0, gives back the id itself.
    for (const HelpContextPair* pair = table; pair && pair->key != 0; ++pair)
        if (pair->key == id)
            return pair->value;
    return id;
}
