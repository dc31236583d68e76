#pragma once
// The lock on a data folder's update files and price database ("DataCacheMutex"):
// the downloader holds it while it writes update files, the main program while
// it applies them and writes the database. It is the folder's own
// (platform::NamedMutex::CreateForFolder): work on one folder never waits for
// work on another, and every login of the user shares it.

#include <memory>
#include <string>

#include "platform/named_mutex.h"

inline constexpr const char* kDataCacheMutexName = "DataCacheMutex";

// Opens (or makes) the lock of dataFolder without taking it; null when no lock can be made.
std::unique_ptr<platform::NamedMutex> OpenDataCacheMutex(const std::string& dataFolder);
