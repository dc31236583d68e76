#pragma once
// The binary cache of the price database: one file in the data folder that a
// load reads in one pass. Every block carries its own checksum, so a truncated
// or damaged file is detected and nothing of it is used. Layout: docs/price_cache.md.

#include <string>

#include "foundation/data_folder_layout.h"

class CPriceDataList;

namespace price_cache {

constexpr const char* kFileName = kPriceCacheFileName;
constexpr const char* kBackupName = kPriceCacheBackupFileName;

enum class ReadResult { Ok, Missing, Damaged };

// Replaces the list's securities and days with the file's; on any failure the
// list is left as it was.
ReadResult Read(const std::string& path, CPriceDataList* list);

// Writes the list to a temporary file beside `path` and renames it over `path`;
// the file it replaces becomes `backup` (when given) by a rename too, so that a
// backup is there at every moment. False when nothing changed.
bool Write(const CPriceDataList& list, const std::string& path, const std::string& backup = {});

// Reads a cache image held in memory (for the fuzz target); same result rules.
ReadResult ReadFromMemory(const void* data, size_t size, CPriceDataList* list);

} // namespace price_cache
