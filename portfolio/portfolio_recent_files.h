#pragma once
// The portfolio manager's ten most recently used portfolio files and the last
// portfolio opened, which each data folder keeps for itself
// (shell/folder_path_setting.h): a main program on another folder never
// lists, reopens or checks them.

#include <string>
#include <vector>

namespace portfolio_recent_files {

inline constexpr int kCount = 10;

// Puts an existing file first: moved up when listed, else added (the tenth is dropped).
void Add(const std::string& path);
// Moves a listed file to the top; nothing when it is not listed.
void MoveToTop(const std::string& path);
// The listed files that still exist, most recent first, as the "File" menu shows them.
std::vector<std::string> ExistingFiles();
// The last portfolio opened on the data folder ("PortfolioManagerLastPortfolioFile"
// of earlier versions while the folder has none of its own); empty when none is known.
void SetLastPortfolioFile(const std::string& path);
std::string LastPortfolioFile();

} // namespace portfolio_recent_files
