#include "app/recent_chart_files.h"

#include <string>
#include <vector>

#include <wx/filehistory.h>

#include "foundation/registry_helpers.h"
#include "platform/registry.h"

namespace {

const std::string kListKey = std::string(kKelvaneSettingsKey) + "\\Recent File List";

std::string ValueName(size_t index)
{
    return "File" + std::to_string(index + 1);
}

} // namespace

void LoadRecentChartFiles(wxFileHistory& history)
{
    std::vector<std::string> files;
    for (size_t i = 0; i < static_cast<size_t>(history.GetMaxFiles()); ++i) {
        char path[4096] = {};
        unsigned long size = sizeof path;
        if (GetRegValue(HKEY_CURRENT_USER, kListKey.c_str(), ValueName(i).c_str(), path, &size) != ERROR_SUCCESS
            || path[0] == '\0')
            break;
        files.emplace_back(path);
    }
    // Each file added goes on top: the oldest first.
    for (auto file = files.rbegin(); file != files.rend(); ++file)
        history.AddFileToHistory(wxString::FromUTF8(*file));
}

void SaveRecentChartFiles(const wxFileHistory& history)
{
    // A shorter list must not end in the entries of a longer one saved before.
    platform::DeleteRegistryKey(platform::RegistryHive::CurrentUser, kListKey);
    for (size_t i = 0; i < history.GetCount(); ++i)
        SetRegValue(HKEY_CURRENT_USER, kListKey.c_str(), ValueName(i).c_str(), history.GetHistoryFile(i).utf8_str());
}
