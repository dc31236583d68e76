#pragma once
// The folders and files of one data folder that the price-data library uses.

#include <string>

class DataFolders {
public:
    // Sets the data folder and makes the sub-folders that are missing; false,
    // with the folder in use unchanged, when they cannot be made.
    bool SetRoot(const std::string& root);
    const std::string& Root() const { return m_root; }
    bool Empty() const { return m_root.empty(); }

    std::string UpdateDir() const { return Sub("update"); }
    std::string PriceUpdateDir() const { return Sub("update/pt"); }
    std::string NameTableUpdateDir() const { return Sub("update/nt"); }
    std::string ProcessedDir() const { return Sub("processed"); }
    std::string ManualDataDir() const { return Sub("manualdata"); }
    std::string PortfolioDir() const { return Sub("portfolios"); }
    std::string WatchListDir() const { return Sub("watchlists"); }
    std::string TempDir() const { return Sub("temp"); }
    std::string LogDir() const { return Sub("logs"); }
    std::string CachePath() const;
    std::string CacheBackupPath() const;
    // Where securities no longer listed are kept, as a cache of their own.
    std::string DelistedCachePath() const { return Sub("kvdelisted.cache"); }
    // The record of securities the user deleted (see DeletedCodes).
    std::string DeletedCodesPath() const { return Sub("kvdeleted.txt"); }

private:
    std::string Sub(const char* name) const { return m_root.empty() ? std::string() : m_root + "/" + name; }

    std::string m_root;
};
