#pragma once
// Whether a program's record is still in the link file, whatever became of the
// program: looking a record up skips those of dead processes, so a program
// that died without removing its own would pass unseen.

#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "foundation/atomic_file.h"
#include "foundation/program_link_file.h"

namespace testsupport {

inline bool LinkRecordLeft(const std::string& tag, const std::string& dataFolder)
{
    std::ifstream in(CProgramLinkFile(0, tag, dataFolder).GetPath(), std::ios::binary);
    const std::string bytes { std::istreambuf_iterator<char>(in), {} };
    for (const ProgramLinkRecord& record : ParseProgramLinkRecords(bytes))
        if (tag == record.tag && dataFolder == record.dataFolder)
            return true;
    return false;
}

// The link file holding only a record of `window` for the tag and folder, as
// a program left it that died after the file was last written, `age` ago:
// a process started since is not that program, whatever its number.
inline bool LeaveLinkRecord(
    int32_t window, const std::string& tag, const std::string& dataFolder, std::chrono::hours age)
{
    ProgramLinkRecord record {};
    record.window = window;
    std::strncpy(record.tag, tag.c_str(), sizeof record.tag - 1);
    std::strncpy(record.dataFolder, dataFolder.c_str(), sizeof record.dataFolder - 1);
    const std::string path = CProgramLinkFile(0, tag, dataFolder).GetPath();
    if (!WriteFileAtomically(path, std::string(reinterpret_cast<const char*>(&record), sizeof record)))
        return false;
    std::error_code error;
    std::filesystem::last_write_time(path, std::filesystem::file_time_type::clock::now() - age, error);
    return !error;
}

} // namespace testsupport
