#pragma once
// Small accessors of settings values: the recent portfolio files, the main
// data folder, the folder settings reset when the data folder changes, and the
// maker's web-site address.

#include <string>
#include <vector>

// 10: the recent portfolio files are "RecentUsedPortfolioFile1" to "...10".
int GetMaxRecentPortfolioFiles();
// Entry n (1..10) of the data folder's list read into buffer (emptied first);
// its length, 0 for n outside 1..10 (buffer unchanged) or an entry that is
// empty or does not fit.
int GetRecentPortfolioFile(int n, char* buffer, unsigned long size);
// The data folder's recent portfolio files, the most recent first, 10 places,
// empty where none. Each data folder keeps its own list, as its last portfolio
// (shell/folder_path_setting.h); while it has none, the earlier versions' one
// list gives the entries that are the folder's, in their places.
std::vector<std::string> GetRecentPortfolioFiles();
// Stores the first 10 files as the data folder's list (empty places for the
// rest), writing only the places that change; false when a write failed.
bool SetRecentPortfolioFiles(const std::vector<std::string>& files);

// Empties buffer and reads "MainDataDirectory"; true when it was read.
bool GetMainDataDirectorySetting(char* buffer, unsigned long size);
// Writes "MainDataDirectory"; false for no path or a failed write.
bool SetMainDataDirectorySetting(const char* path);

// After the data folder changed: the default chart folder becomes the new
// folder's saved-charts folder (when there is a data folder), the earlier
// versions' last portfolio and recent portfolio files 1 to 6 are emptied (each
// data folder's own stay its own). Returns whether the last write worked.
bool ResetFolderSettings();

// The maker's web-site address the installation keeps ("WebSiteAddress" of the
// installed version's key), copied when it has 1 to size - 1 characters.
bool GetWebSiteAddress(char* buffer, unsigned long size);
// The address, or the built-in one when the installation keeps none.
const char* GetWebSiteAddressOrDefault(char* buffer, unsigned long size);
// Opens the page of the maker's web site with the desktop's handler.
bool OpenMakerWebPage(const char* page);
