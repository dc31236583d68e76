#pragma once
// The portfolio manager's ten most recently used portfolio files, kept as
// "RecentUsedPortfolioFile1" (the most recent) to "...10" in the per-user
// settings, and the last portfolio opened.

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
// The last portfolio opened on the data folder. Each data folder keeps its own
// (values of "<settings key>\Last Portfolio Files" named by the folder's real
// path), so a main program on another folder never reopens it; the one
// "PortfolioManagerLastPortfolioFile" of earlier versions counts only for a
// file in this data folder. Empty when none is known.
void SetLastPortfolioFile(const std::string& path);
std::string LastPortfolioFile();

} // namespace portfolio_recent_files
