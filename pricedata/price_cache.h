#pragma once
// The binary cache of the price database: one file in the data folder that a
// load reads in one pass. Every block carries its own checksum, so a truncated
// or damaged file is detected and nothing of it is used. Layout: docs/price_cache.md.

#include <optional>
#include <set>
#include <string>

#include "foundation/data_folder_layout.h"

class CPriceDataList;

namespace price_cache {

constexpr const char* kFileName = kPriceCacheFileName;
constexpr const char* kBackupName = kPriceCacheBackupFileName;

enum class ReadResult { Ok, Missing, Damaged };

// The names of the run folders under processed/ whose price files the
// database holds, kept in the file with it; a file written before they were
// kept has none (an empty optional when read).
using HeldRuns = std::set<std::string>;

// Replaces the list's securities and days with the file's, and *runs (when
// given) with its held runs; on any failure the list is left as it was.
ReadResult Read(const std::string& path, CPriceDataList* list, std::optional<HeldRuns>* runs = nullptr);

// Writes the list (and its held runs, when given) to a temporary file beside
// `path` and renames it over `path`; the file it replaces becomes `backup`
// (when given) by a rename too, so that a backup is there at every moment.
// False when nothing changed.
bool Write(const CPriceDataList& list, const std::string& path, const std::string& backup = {},
    const HeldRuns* runs = nullptr);

// Reads a cache image held in memory (for the fuzz target); same result rules.
ReadResult ReadFromMemory(
    const void* data, size_t size, CPriceDataList* list, std::optional<HeldRuns>* runs = nullptr);

} // namespace price_cache
