#include "pricedata/deleted_codes.h"

#include <fstream>

#include "foundation/atomic_file.h"

void DeletedCodes::Load(const std::string& path)
{
    m_path = path;
    m_entries.clear();
    m_taken.clear();
    std::ifstream in(path, std::ios::binary);
    std::string line;
    while (std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        size_t tab = line.find('\t');
        if (tab == 0 || tab == std::string::npos || tab + 1 == line.size())
            continue;
        std::string& stamp = m_entries[line.substr(0, tab)];
        stamp = std::max(stamp, line.substr(tab + 1));
    }
}

bool DeletedCodes::Record(const std::string& code, const std::string& stamp)
{
    std::string& kept = m_entries[code];
    kept = std::max(kept, stamp);
    std::string text;
    for (const auto& [entryCode, entryStamp] : m_entries)
        text += entryCode + "\t" + entryStamp + "\n";
    return !m_path.empty() && WriteFileAtomically(m_path, text);
}

std::vector<std::string> DeletedCodes::TakeDeletedBefore(const std::string& run)
{
    std::vector<std::string> codes;
    for (const auto& [code, stamp] : m_entries) {
        bool& taken = m_taken[code];
        if (!taken && (run.empty() || stamp < run)) {
            taken = true;
            codes.push_back(code);
        }
    }
    return codes;
}
