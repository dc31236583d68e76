/*
 * Keeps the list of open charts as numbered text values under the settings key. On the way out
 * Select filters the open windows into entries, Format turns an entry into a line and Save writes
 * the lines. On the way in Load reads the values by number and Parse splits them. Forget blanks
 * one value in place, so gaps can stand between entries and Load passes over them.
 */
#include "charts/displayed_chart_list.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <set>

#include "foundation/registry_helpers.h"
#include "shell/settings_table.h"

namespace {

constexpr unsigned long kValueSize = 1024;
constexpr const char* kSavedWithData = "DisplayedChartsSavedWithData";

std::string ValueName(int n)
{
    char name[40];
    std::snprintf(name, sizeof name, "DisplayedShareChart%-d", n);
    return name;
}

// Leaves value untouched on failure. The int range is tested by hand because long can be wider:
// 2147483648 is refused, not wrapped.
bool ParseInteger(const std::string& text, int& value)
{
    if (text.empty())
        return false;
    char* end = nullptr;
    // strtol sets errno on overflow but does not clear it, so an old ERANGE would refuse a good
    // number.
    errno = 0;
    const long parsed = std::strtol(text.c_str(), &end, 10);
    if (*end != '\0' || errno == ERANGE || parsed < -2147483647L - 1 || parsed > 2147483647L)
        return false;
    value = static_cast<int>(parsed);
    return true;
}

} // namespace

std::optional<DisplayedChartEntry> DisplayedChartList::Parse(const std::string& text)
{
    if (text.empty())
        return std::nullopt;
    DisplayedChartEntry entry;
    std::size_t end = text.size();
    std::array<int, 6> numbers {};
    // "a,b,1,2,3,4,5,6" loses 6 first and 1 last, which leaves end at the comma after "a,b", the
    // key.
    for (int field = 5; field >= 0; --field) {
        // At end 0, end - 1 would wrap round and search the whole text again.
        const std::size_t comma = end == 0 ? std::string::npos : text.rfind(',', end - 1);
        if (comma == std::string::npos
            || !ParseInteger(text.substr(comma + 1, end - comma - 1), numbers[field])) {
            // The numbers read so far sit in the local array, so the entry keeps its -1 values.
            entry.key = text;
            return entry;
        }
        end = comma;
    }
    if (end == 0) {
        entry.key = text;
        return entry;
    }
    entry.key = text.substr(0, end);
    entry.numbers = numbers;
    return entry;
}

std::string DisplayedChartList::Format(const DisplayedChartEntry& entry)
{
    std::string text = entry.key;
    for (int number : entry.numbers)
        text += "," + std::to_string(number);
    return text;
}

std::vector<DisplayedChartEntry> DisplayedChartList::Select(const std::vector<OpenChartInfo>& charts)
{
    std::vector<DisplayedChartEntry> entries;
    std::set<std::string> written;
    for (const OpenChartInfo& chart : charts) {
        // The insert comes last, so a chart refused by the earlier tests does not use up its key.
        if (!chart.isDatabaseSecurity || chart.key.empty() || !written.insert(chart.key).second)
            continue;
        if (static_cast<int>(entries.size()) >= kMaxCharts)
            break;
        entries.push_back({ chart.key, chart.numbers });
    }
    return entries;
}

static std::optional<DisplayedChartEntry> ReadEntry(int n)
{
    std::string buffer(kValueSize, '\0');
    unsigned long size = kValueSize;
    if (GetRegValue(HKEY_CURRENT_USER, kKelvaneSettingsKey, ValueName(n).c_str(), buffer.data(), &size)
        != ERROR_SUCCESS)
        return std::nullopt;
    // c_str() ends the text at the first zero, dropping the buffer's padding.
    return DisplayedChartList::Parse(buffer.c_str());
}

std::vector<DisplayedChartEntry> DisplayedChartList::Load()
{
    std::vector<DisplayedChartEntry> entries;
    for (int n = 0; n < kMaxCharts; ++n)
        if (auto entry = ReadEntry(n))
            entries.push_back(*entry);
    return entries;
}

void DisplayedChartList::Forget(const std::string& code)
{
    for (int n = 0; n < kMaxCharts; ++n) {
        const auto entry = ReadEntry(n);
        if (entry && entry->key == code) {
            SetRegValue(HKEY_CURRENT_USER, kKelvaneSettingsKey, ValueName(n).c_str(), "");
            return;
        }
    }
}

void DisplayedChartList::Save(const std::vector<DisplayedChartEntry>& entries, bool withData)
{
    // Values past the last entry are written empty, so a shorter list leaves nothing of a longer
    // one behind.
    for (int n = 0; n < kMaxCharts; ++n) {
        const std::string text = n < static_cast<int>(entries.size()) ? Format(entries[n]) : std::string();
        SetRegValue(HKEY_CURRENT_USER, kKelvaneSettingsKey, ValueName(n).c_str(), text.c_str());
    }
    if (withData)
        SetRegValueInt(HKEY_CURRENT_USER, kKelvaneSettingsKey, kSavedWithData, 1);
}

bool DisplayedChartList::SavedWithData()
{
    int value = 0;
    return GetRegValueInt(HKEY_CURRENT_USER, kKelvaneSettingsKey, kSavedWithData, &value) == ERROR_SUCCESS
        && value != 0;
}
