/*
 * Holds a set of warning texts for each check and mirrors it in a text file. Load fills the sets
 * through Parse; Remember replaces one check's set and rewrites the whole file from Text. Both
 * Remember and WasMailed put a warning through OnOneLine, so a text with a line break still
 * matches its stored form.
 */
#include "monitoring/mailed_warnings.h"

#include <algorithm>
#include <fstream>
#include <iterator>
#include <sstream>

#include "foundation/atomic_file.h"

namespace {

// A warning as one line of the file: a name holding a line break would split it.
std::string OnOneLine(std::string warning)
{
    std::replace(warning.begin(), warning.end(), '\n', ' ');
    return warning;
}

} // namespace

void CMailedWarnings::Load(const std::string& path)
{
    m_path = path;
    std::ifstream in(path, std::ios::binary);
    Parse(std::string(std::istreambuf_iterator<char>(in), {}));
}

void CMailedWarnings::Parse(const std::string& text)
{
    m_mailed.clear();
    std::istringstream in(text);
    std::string line;
    while (std::getline(in, line)) {
        const size_t tab = line.find('\t');
        if (tab == 0 || tab == std::string::npos || tab + 1 == line.size())
            continue;
        // Only the first tab divides the line, so a warning may hold tabs itself.
        m_mailed[line.substr(0, tab)].insert(line.substr(tab + 1));
    }
}

std::string CMailedWarnings::Text() const
{
    std::string text;
    for (const auto& [check, warnings] : m_mailed)
        for (const std::string& warning : warnings)
            text += check + "\t" + warning + "\n";
    return text;
}

bool CMailedWarnings::WasMailed(const std::string& check, const std::string& warning) const
{
    const auto found = m_mailed.find(check);
    return found != m_mailed.end() && found->second.count(OnOneLine(warning)) > 0;
}

bool CMailedWarnings::Remember(const std::string& check, const std::vector<std::string>& warnings)
{
    std::set<std::string>& mailed = m_mailed[check];
    mailed.clear();
    for (const std::string& warning : warnings)
        if (!warning.empty())
            mailed.insert(OnOneLine(warning));
    if (mailed.empty())
        m_mailed.erase(check);
    // Without a path from Load this gives false, yet the sets in memory have changed.
    return !m_path.empty() && WriteFileAtomically(m_path, Text());
}
