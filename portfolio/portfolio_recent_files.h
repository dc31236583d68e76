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
// "PortfolioManagerLastPortfolioFile".
void SetLastPortfolioFile(const std::string& path);

} // namespace portfolio_recent_files
