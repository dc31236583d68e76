#pragma once
// The files the main program shares with the downloader, at the places
// foundation/data_folder_layout.h names: the working list "wl/CodeNameList.txt"
// of the data folder, the master securities list in the downloader's folder,
// and the daily copy of that list that the library reads as a name table.

#include <string>
#include <vector>

// The working list of the data folder, made ready (PrepareWorkingList). False
// (buffer untouched) without a data folder or when the path does not fit.
bool GetWorkingCodeListPath(char* buffer, int length);
// Takes the codes off the working list; false when the list could not be written.
bool RemoveFromWorkingList(const std::vector<std::string>& codes);
// Copies the master list into the name-table update folder as "kvdefaultnt.csv"
// at most once a day; true when it was copied.
bool RefreshDefaultNameTable();
