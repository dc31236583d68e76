#pragma once
// A file path the main program keeps for each data folder, so that two main
// programs on two folders never take each other's: the portfolio manager's
// last portfolio and each place of its recent files. A folder's value is the
// one named by the folder's real path in the setting's key. Earlier versions
// kept one value in the settings key for every folder; while a folder has no
// value of its own, that one counts for it when its file is the folder's: a
// file in the folder is; a file in no data folder (none above it holds a price
// database) is the main data folder's, whose value it was, since those
// versions emptied it when the main data folder changed.

#include <optional>
#include <string>

class CFolderPathSetting {
public:
    // `key`: the key (below the settings key) of the values per folder;
    // `sharedName`: the earlier versions' value in the settings key.
    CFolderPathSetting(const std::string& key, std::string sharedName);

    // The data folder's own value; none when it has none or no data folder is known.
    std::optional<std::string> Own() const;
    // The earlier versions' value when its file is the data folder's, else empty.
    std::string Shared() const;
    // The own value, else the shared one.
    std::string Read() const;
    // Stores the data folder's own value (at most 511 characters); false
    // without a data folder or when the write fails.
    bool Write(const std::string& path) const;

private:
    std::string m_key;
    std::string m_sharedName;
};
