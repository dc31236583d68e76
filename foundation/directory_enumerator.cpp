/*
 * Reads a whole folder once in the constructor, keeps the matching names sorted, and then hands
 * them out through a cursor. Changes to the folder after construction are therefore not seen.
 * GetNextFilePath must be called first: IsDirectory and GetFileName answer for the entry it moved
 * to last, which is the one just before m_next.
 */
#include "foundation/directory_enumerator.h"

#include <dirent.h>
#include <sys/stat.h>

#include <algorithm>
#include <cctype>
#include <cstring>

#include "foundation/text_copy.h"
#include "platform/registry_store_file.h"

namespace {

char Lower(char c)
{
    return static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
}

bool Matches(const char* name, const char* pattern)
{
    // Greedy wildcard match with one back-track point: the last '*' seen.
    const char* star = nullptr;
    const char* resume = nullptr;
    while (*name != '\0') {
        // A star first matches nothing; the two positions are kept so that it can take more
        // characters later.
        if (*pattern == '*') {
            star = pattern++;
            resume = name;
        } else if (*pattern != '\0' && (*pattern == '?' || Lower(*pattern) == Lower(*name))) {
            ++pattern;
            ++name;
        } else if (star != nullptr) {
            // The last star takes one more character and the match restarts behind it. For "abcb"
            // against "*b", the first 'b' uses up the pattern too early, so the star grows to
            // "abc" and the final 'b' matches. Earlier stars need no retry.
            pattern = star + 1;
            name = ++resume;
        } else {
            return false;
        }
    }
    // Stars left over at the end of the name match nothing, so "abc" fits "abc**".
    while (*pattern == '*')
        ++pattern;
    return *pattern == '\0';
}

// Name order without regard to case, then by bytes so that the order is total.
bool NameOrder(const std::string& a, const std::string& b)
{
    // Names that differ only in case compare equal here; the byte comparison then gives them a
    // fixed order.
    int folded = strcasecmp(a.c_str(), b.c_str());
    return folded != 0 ? folded < 0 : a < b;
}

} // namespace

bool MatchesFilePattern(const char* name, const char* pattern)
{
    if (name == nullptr || pattern == nullptr)
        return false;
    if (Matches(name, pattern))
        return true;
    std::size_t length = std::strlen(pattern);
    bool endsInDotStar = length >= 2 && std::strcmp(pattern + length - 2, ".*") == 0;
    // A name without a dot is tried again with one added: "README" fits "*.*" as "README.".
    return endsInDotStar && std::strchr(name, '.') == nullptr
        && Matches((std::string(name) + ".").c_str(), pattern);
}

CDirectoryEnumerator::CDirectoryEnumerator(const char* folder, const char* pattern)
{
    if (folder == nullptr || pattern == nullptr)
        return;
    DIR* dir = opendir(folder[0] != '\0' ? folder : ".");
    if (dir == nullptr)
        return;
    // An empty folder reads "." but keeps an empty prefix, so the paths handed out are then bare
    // names.
    m_folder = folder;
    if (!m_folder.empty() && m_folder.back() != '/')
        m_folder += '/';
    while (dirent* entry = readdir(dir)) {
        // Files that the platform layer uses as its registry store are left out even when their
        // names match.
        if (!MatchesFilePattern(entry->d_name, pattern)
            || platform::IsRegistryStoreFile(m_folder + entry->d_name))
            continue;
        struct stat info;
        // stat follows symbolic links, so a link to a folder counts as a folder; an entry that
        // cannot be examined counts as none.
        bool directory = stat((m_folder + entry->d_name).c_str(), &info) == 0 && S_ISDIR(info.st_mode);
        m_entries.push_back({ entry->d_name, directory });
    }
    closedir(dir);
    // readdir promises no order.
    std::sort(m_entries.begin(), m_entries.end(),
        [](const Entry& a, const Entry& b) { return NameOrder(a.name, b.name); });
}

bool CDirectoryEnumerator::GetNextFilePath(char* buffer, int size)
{
    if (buffer == nullptr || size <= 0)
        return false;
    while (m_next < m_entries.size()) {
        // The cursor moves before the copy is tried, so a path that is too long is passed over and
        // not met again.
        const Entry& entry = m_entries[m_next++];
        if (CopyTextIfFits(m_folder + entry.name, buffer, size)) {
            return true;
        }
    }
    return false;
}

bool CDirectoryEnumerator::IsDirectory() const
{
    return m_next > 0 && m_entries[m_next - 1].directory;
}

bool CDirectoryEnumerator::GetFileName(char* buffer, int size) const
{
    return m_next > 0 && size > 0 && CopyTextIfFits(m_entries[m_next - 1].name, buffer, size);
}
