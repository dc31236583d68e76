#pragma once
// The settings store shared by the three programs: typed values under two root
// hives, keys and value names compared without regard to case. Every call is one
// statement against the shared file, so a write is seen by the next read of any process.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

enum class RegistryHive { CurrentUser, LocalMachine };

// The stored kinds; the first three keep their Windows type numbers.
enum class RegistryType : std::uint32_t { Text = 1, Binary = 3, Int32 = 4, Float = 0x4B460001 };

// Result codes, as Windows gives them.
inline constexpr long kRegistrySuccess = 0;
inline constexpr long kRegistryNotFound = 2;
inline constexpr long kRegistryInvalidParameter = 87;
inline constexpr long kRegistryMoreData = 234;
inline constexpr long kRegistryIoFailed = 1016;
inline constexpr long kRegistryInvalidType = 1804;

struct RegistryValue {
    RegistryType type = RegistryType::Binary;
    std::vector<std::uint8_t> data;
};

// Reads one value; on any result but success, value is left as it was.
long ReadRegistryValue(RegistryHive hive, std::string_view key, std::string_view name, RegistryValue& value);

// Writes one value, creating the key when missing.
long WriteRegistryValue(RegistryHive hive, std::string_view key, std::string_view name, RegistryType type,
    const void* data, std::size_t size);

long DeleteRegistryValue(RegistryHive hive, std::string_view key, std::string_view name);

// Deletes the key with its values and every key below it.
long DeleteRegistryKey(RegistryHive hive, std::string_view key);

// What the store met that the user must hear of. The store only reports it;
// each program tells its user in its own way.
struct RegistryStoreTrouble {
    enum class Kind {
        SetAside, // damaged: kept at keptPath, and a new store holds carriedOver values read from it
        Unusable, // cannot be opened or used: every call fails, so every setting reads its default
        Unwritable, // reads, but what is written to it is lost
    };
    Kind kind = Kind::Unusable;
    std::string storePath;
    std::string keptPath;
    std::size_t carriedOver = 0;
    std::string reason; // SQLite's or the system's words
};

// The troubles met since the last call. Each is met once: a store that stays
// unusable is reported again only after it has been usable in between.
std::vector<RegistryStoreTrouble> TakeRegistryStoreTroubles();

// Called when a trouble waits to be taken, on the thread whose call met it,
// after that call has let the store go; at once when one waits already.
// nullptr: nobody is called.
using RegistryTroubleListener = void (*)();
void SetRegistryTroubleListener(RegistryTroubleListener listener);

} // namespace platform
