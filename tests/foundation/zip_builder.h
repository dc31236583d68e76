#pragma once
// Builds small zip archives for tests, with minizip's writer.

#include <string>
#include <vector>

namespace testsupport {

struct ZipEntry {
    std::string name;
    std::string data;
};

// Every entry is stored (deflated) with the time 2019-03-14 15:09:26.
bool WriteZip(const std::string& path, const std::vector<ZipEntry>& entries);

} // namespace testsupport
