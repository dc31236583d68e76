#pragma once
// The master list of securities on offer ("msl.snt"), fetched from the maker's
// server: text lines of a code, a comma and a name. A list cut short by a
// failed download or overwritten by something else is told apart from a good
// one, so the editor says it cannot offer anything rather than offering rubbish.

#include <string>

class CNameTable;

enum class MasterListRead {
    Read,
    Missing, // no file, or one that cannot be opened
    Damaged, // bytes no text list holds, a line that is no "code,name", or nothing to offer
};

// Loads the list into table; on anything but Read the table is left empty.
MasterListRead ReadMasterList(const std::string& path, CNameTable& table);

// The line for the log when the list is not read ("" when it was).
std::string MasterListProblem(MasterListRead read, const std::string& path);

enum class MasterListFetch {
    Fetched,
    Failed, // the server gave nothing; the local list is kept
    Refused, // the server's list cannot be read; the local list is kept
};

// The list is fetched at most once a day, and again when the local copy does not read.
bool MasterListIsCurrent(const std::string& path);
// Fetches the list (listFile on the maker's server) beside the local one, which it
// replaces only when it reads: a damaged answer would offer nothing, and being dated
// today would not be fetched again that day.
MasterListFetch FetchMasterList(const std::string& path, const char* listFile, const char* version);
// The line for the log when the server's list was refused.
std::string MasterListRefusal(const std::string& path);
