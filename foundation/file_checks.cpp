/*
 * Answers each question with a fresh look at the file system, so an answer may be out of date by
 * the time the caller acts on it. Examine is the shared first step for existence and time: it
 * turns a null, empty or unreachable path into a plain "no".
 */
#include "foundation/file_checks.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/clock.h"

namespace {

bool Examine(const char* path, struct stat& info)
{
    return path != nullptr && path[0] != '\0' && stat(path, &info) == 0;
}

} // namespace

bool FileExists(const char* path)
{
    struct stat info;
    return Examine(path, info) && info.st_mtime >= 0;
}

std::string FirstProgramFile(const std::vector<std::string>& candidates, std::size_t maxLength)
{
    for (const std::string& candidate : candidates) {
        struct stat info;
        // The length must be strictly below maxLength, which leaves room for a terminator in a
        // buffer of that size.
        if (candidate.size() < maxLength && Examine(candidate.c_str(), info) && S_ISREG(info.st_mode))
            return candidate;
    }
    return {};
}

std::time_t FileModTime(const char* path)
{
    struct stat info;
    return Examine(path, info) ? info.st_mtime : 0;
}

bool FileExistsAndModifiedToday(const char* path)
{
    struct stat info;
    if (!Examine(path, info) || info.st_mtime < 0)
        return false;
    // Both dates are local: a file written just after local midnight is today's.
    std::tm modified {};
    localtime_r(&info.st_mtime, &modified);
    std::tm today = platform::LocalNow();
    // The day of the year repeats each year, so the year must agree too.
    return modified.tm_year == today.tm_year && modified.tm_yday == today.tm_yday;
}

bool FileWriteProtected(const char* path)
{
    // A missing file is not write-protected; without the first test, access would fail for it as
    // well.
    return FileExists(path) && access(path, W_OK) != 0;
}

bool UserCanWriteToFile(const char* path, bool* performed)
{
    if (performed != nullptr)
        *performed = false;
    // access judges by the real user. When it refuses, the second check is not made and *performed
    // stays false.
    if (path == nullptr || access(path, W_OK) != 0)
        return false;
    // The effective user can differ from the real one in a set-user-ID program, so both must be
    // allowed.
    bool allowed = faccessat(AT_FDCWD, path, W_OK, AT_EACCESS) == 0;
    if (performed != nullptr)
        *performed = true;
    return allowed;
}

bool SetFileHidden(const char* path, bool)
{
    return FileExists(path);
}
