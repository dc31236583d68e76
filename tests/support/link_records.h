#pragma once
// Whether a program's record is still in the link file, whatever became of the
// program: looking a record up skips those of dead processes, so a program
// that died without removing its own would pass unseen.

#include <fstream>
#include <iterator>
#include <string>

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

} // namespace testsupport
