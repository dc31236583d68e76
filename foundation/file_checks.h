#pragma once
// Questions about one file: does it exist, when was it changed, may we write it.

#include <cstddef>
#include <ctime>
#include <string>
#include <vector>

// The file or folder can be examined and its time is not before 1970; false for null or "".
bool FileExists(const char* path);
// The first candidate that names a regular file (a stored path may name a
// program that was since moved or removed) and is shorter than maxLength;
// empty when none does.
std::string FirstProgramFile(
    const std::vector<std::string>& candidates, std::size_t maxLength = std::string::npos);
// The modification time, 0 when the path cannot be examined.
std::time_t FileModTime(const char* path);
// FileExists, and the local calendar date of its modification is today's (platform clock).
bool FileExistsAndModifiedToday(const char* path);

// The file exists and this process may not write to it.
bool FileWriteProtected(const char* path);
// Whether the user may write to the file, by the real and then the effective
// user's rights; *performed tells whether the second check could be made.
bool UserCanWriteToFile(const char* path, bool* performed);

// Linux keeps no hidden flag (a leading '.' in the name hides a file, and renaming
// would lose it for the callers), so this only says whether the file is there.
bool SetFileHidden(const char* path, bool hidden);
