#pragma once
// Builds small zip archives for tests, with minizip's writer.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace testsupport {

struct ZipEntry {
    std::string name;
    std::string data;
    // A checksum to record instead of the data's own: the entry is then kept
    // uncompressed, so that only the checksum is wrong.
    std::optional<std::uint32_t> crc = std::nullopt;
};

// Every entry is stored (deflated) with the time 2019-03-14 15:09:26.
bool WriteZip(const std::string& path, const std::vector<ZipEntry>& entries);

} // namespace testsupport
