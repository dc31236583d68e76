#pragma once
// The folders and files of one data folder that the price-data library uses;
// where each lies is DataFolderLayout's (foundation/data_folder_layout.h).

#include <string>

#include "foundation/data_folder_layout.h"

class DataFolders : public DataFolderLayout {
public:
    // Sets the data folder and makes the sub-folders that are missing; false,
    // with the folder in use unchanged, when they cannot be made.
    bool SetRoot(const std::string& root);

    std::string CachePath() const { return PriceCachePath(); }
    std::string CacheBackupPath() const { return PriceCacheBackupPath(); }
    // Where securities no longer listed are kept, as a cache of their own.
    std::string DelistedCachePath() const { return Sub("kvdelisted.cache"); }
    // The record of securities the user deleted (see DeletedCodes).
    std::string DeletedCodesPath() const { return Sub("kvdeleted.txt"); }
};
