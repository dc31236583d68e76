/*
 * Keeps one deletion place per code in m_entries and derives from it m_queue, sorted by place, for
 * handing codes out run by run. Parse and Record both end in QueueInOrder, which rebuilds the
 * queue and starts the handing out again. TakeDeletedBefore only moves m_handedOut forward, so
 * runs should be asked for in rising order.
 */
#include "pricedata/deleted_codes.h"

#include <algorithm>
#include <fstream>
#include <iterator>
#include <sstream>

#include "foundation/atomic_file.h"

namespace {

// The later of two places of one code's deletions.
void KeepLater(std::string& kept, const std::string& place)
{
    if (kept.empty() || RunPlace::OfDeletion(kept) < RunPlace::OfDeletion(place))
        kept = place;
}

} // namespace

void DeletedCodes::Load(const std::string& path)
{
    m_path = path;
    std::ifstream in(path, std::ios::binary);
    Parse(std::string(std::istreambuf_iterator<char>(in), {}));
}

void DeletedCodes::Parse(const std::string& text)
{
    m_entries.clear();
    std::istringstream in(text);
    std::string line;
    while (std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        size_t tab = line.find('\t');
        if (tab == 0 || tab == std::string::npos || !RunPlace::IsDeletionPlace(line.substr(tab + 1)))
            continue;
        // For a new code the map makes an empty string, which KeepLater takes as no place yet.
        KeepLater(m_entries[line.substr(0, tab)], line.substr(tab + 1));
    }
    QueueInOrder();
}

void DeletedCodes::QueueInOrder()
{
    m_queue.clear();
    for (const auto& [code, place] : m_entries)
        m_queue.emplace_back(RunPlace::OfDeletion(place), code);
    std::sort(m_queue.begin(), m_queue.end());
    m_handedOut = 0;
}

std::string DeletedCodes::Text() const
{
    std::string text;
    for (const auto& [code, place] : m_entries)
        text += code + "\t" + place + "\n";
    return text;
}

bool DeletedCodes::Record(const std::vector<std::string>& codes, const std::string& place)
{
    for (const std::string& code : codes)
        KeepLater(m_entries[code], place);
    QueueInOrder();
    // The entries in memory stay changed even when there is no path or the write fails.
    return !m_path.empty() && WriteFileAtomically(m_path, Text());
}

std::vector<std::string> DeletedCodes::TakeDeletedBefore(const std::string& run)
{
    std::vector<std::string> codes;
    const RunPlace until = RunPlace::OfRun(run);
    // With three queued places and a run after the second, two codes come out and the next call
    // starts at the third.
    for (; m_handedOut < m_queue.size() && (run.empty() || m_queue[m_handedOut].first < until); ++m_handedOut)
        codes.push_back(m_queue[m_handedOut].second);
    std::sort(codes.begin(), codes.end());
    return codes;
}
