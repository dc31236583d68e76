#pragma once
// The files the main program shares with the downloader: the downloader's
// working folder, the working list "CodeNameList.txt", the master securities
// list, and the daily copy of that list that the library reads as a name table.

#include <string>

// "{per-user writable folder}/Pulldock", made when `create` is set; empty when
// the writable folder cannot be had.
std::string GetDownloaderWorkingFolder(bool create);
// "{working-list folder}/CodeNameList.txt", copied from the downloader's folder
// when missing. False (buffer untouched) without the folder or when it does not fit.
bool GetWorkingCodeListPath(char* buffer, int length);
bool GetDownloaderMasterListPath(char* buffer, int length);
// Copies the master list into the name-table update folder as "kvdefaultnt.csv"
// at most once a day; true when it was copied.
bool RefreshDefaultNameTable();
