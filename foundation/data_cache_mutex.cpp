/*
 * Binds the one shared lock name to the given folder.
 */
#include "foundation/data_cache_mutex.h"

std::unique_ptr<platform::NamedMutex> OpenDataCacheMutex(const std::string& dataFolder)
{
    return platform::NamedMutex::CreateForFolder(dataFolder, kDataCacheMutexName);
}
