/*
 * Turns run folder names and recorded deletion places into values that sort in the order a rebuild
 * applies them. OfRun and OfDeletion fill the same members, and the defaulted comparison reads
 * them in declaration order: numbered or not, stamp, number, m_after, then the whole name.
 * Reordering those members in the class would therefore change the order of runs.
 */
#include "pricedata/run_place.h"

#include <algorithm>
#include <cstdio>
#include <optional>

namespace {

constexpr size_t kMostDigits = 18; // any such number fits, and one above it too

// An empty range fails, so "r" alone is no number, and the digit limit means std::stoull cannot
// overflow on a text that passes.
bool AllDigits(const std::string& text, size_t from, size_t to)
{
    return from < to && to - from <= kMostDigits
        && std::all_of(text.begin() + from, text.begin() + to, [](char c) { return c >= '0' && c <= '9'; });
}

// The number of "r<number>", also when a "-" and the run's time follow.
std::optional<std::uint64_t> RunNumber(const std::string& text, bool timeMayFollow)
{
    if (text.empty() || text[0] != 'r')
        return std::nullopt;
    // Without a dash, find gives npos, which min turns into the text's size.
    // "r000012-20240105-093000" has its dash at 7, so digits 1 to 6 give 12.
    const size_t dash = timeMayFollow ? std::min(text.find('-'), text.size()) : text.size();
    if (!AllDigits(text, 1, dash))
        return std::nullopt;
    return std::stoull(text.substr(1, dash - 1));
}

// "yyyymmdd-hhmmss"
bool IsTimeStamp(const std::string& text)
{
    return text.size() == 15 && text[8] == '-' && AllDigits(text, 0, 8) && AllDigits(text, 9, 15);
}

std::string Numbered(std::uint64_t number)
{
    char text[32];
    std::snprintf(text, sizeof text, "r%06llu", static_cast<unsigned long long>(number));
    return text;
}

} // namespace

RunPlace RunPlace::OfRun(const std::string& name)
{
    RunPlace place;
    place.m_name = name;
    // Run 7 gets m_after 1 and the deletion "r000007" gets 0, so the deletion sorts just before
    // the run.
    place.m_after = 1;
    if (const auto number = RunNumber(name, true)) {
        place.m_numbered = true;
        place.m_number = *number;
        return place;
    }
    // A bare stamp counts as 1 and ".2" as 2. A deletion with that stamp has number 1 and m_after
    // 1, so it falls between them.
    place.m_after = 0;
    const size_t dot = name.rfind('.');
    if (dot != std::string::npos && dot > 0 && AllDigits(name, dot + 1, name.size())) {
        place.m_stamp = name.substr(0, dot);
        place.m_number = std::stoull(name.substr(dot + 1));
    } else {
        place.m_stamp = name;
        place.m_number = 1;
    }
    return place;
}

RunPlace RunPlace::OfDeletion(const std::string& text)
{
    RunPlace place;
    place.m_name = text;
    if (const auto number = RunNumber(text, false)) {
        place.m_numbered = true;
        place.m_number = *number;
    } else {
        place.m_stamp = text;
        place.m_number = 1;
        place.m_after = 1;
    }
    return place;
}

std::string RunPlace::RunName(std::uint64_t number, const std::string& stamp)
{
    return Numbered(number) + "-" + stamp;
}

std::string RunPlace::DeletionBefore(std::uint64_t number)
{
    return Numbered(number);
}

bool RunPlace::IsDeletionPlace(const std::string& text)
{
    return IsTimeStamp(text) || RunNumber(text, false).has_value();
}

bool RunPlace::IsRunName(const std::string& name)
{
    const size_t dash = name.find('-');
    // "r000012" alone also passes RunNumber, but that is a deletion's place; a run's name needs
    // the stamp as well.
    if (RunNumber(name, true))
        return dash != std::string::npos && IsTimeStamp(name.substr(dash + 1));
    const size_t dot = name.find('.');
    return IsTimeStamp(name.substr(0, dot))
        && (dot == std::string::npos || AllDigits(name, dot + 1, name.size()));
}

std::uint64_t RunPlace::NextNumber() const
{
    if (!m_numbered)
        return 1;
    // A numbered run is taken; the run a deletion comes before is yet to be made.
    return m_after != 0 ? m_number + 1 : m_number;
}
