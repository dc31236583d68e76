#pragma once
// The one working list of securities of a data folder ({data}/wl/CodeNameList.txt),
// made ready before a program reads or writes it.

#include <string>

// Makes the list's folder; copies a missing list from the downloader's writable
// folder; and adds, once, the codes of the list that versions before the "wl"
// folder kept in the data folder itself and that the working list lacks, keeping
// that old file under another name. Returns the list's path, empty for an empty
// data folder.
std::string PrepareWorkingList(const std::string& dataFolder);
// The same into a buffer; false, the buffer untouched, when the data folder is
// empty or the path does not fit.
bool PrepareWorkingList(const std::string& dataFolder, char* buffer, int length);

// Adds the codes of the old list that the working list lacks to the end of the
// working list, then renames the old list to its backup name. False, the old
// list left where it was, when the working list cannot be written.
bool MergeOldWorkingList(const std::string& oldList, const std::string& workingList, const std::string& backup);
