#include "pricedata/deleted_codes.h"

#include <fstream>
#include <iterator>
#include <sstream>

#include "foundation/atomic_file.h"

namespace {

// "yyyymmdd-hhmmss"
bool IsStamp(const std::string& text)
{
    if (text.size() != 15 || text[8] != '-')
        return false;
    for (size_t i = 0; i < text.size(); ++i)
        if (i != 8 && (text[i] < '0' || text[i] > '9'))
            return false;
    return true;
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
    m_taken.clear();
    std::istringstream in(text);
    std::string line;
    while (std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        size_t tab = line.find('\t');
        if (tab == 0 || tab == std::string::npos || !IsStamp(line.substr(tab + 1)))
            continue;
        std::string& stamp = m_entries[line.substr(0, tab)];
        stamp = std::max(stamp, line.substr(tab + 1));
    }
}

std::string DeletedCodes::Text() const
{
    std::string text;
    for (const auto& [code, stamp] : m_entries)
        text += code + "\t" + stamp + "\n";
    return text;
}

bool DeletedCodes::Record(const std::vector<std::string>& codes, const std::string& stamp)
{
    for (const std::string& code : codes) {
        std::string& kept = m_entries[code];
        kept = std::max(kept, stamp);
    }
    return !m_path.empty() && WriteFileAtomically(m_path, Text());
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
