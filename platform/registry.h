#pragma once
// The settings store shared by the three programs: typed values under two root
// hives, keys and value names compared without regard to case. Every call is one
// statement against the shared file, so a write is seen by the next read of any process.

#include <cstddef>
#include <cstdint>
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

} // namespace platform
