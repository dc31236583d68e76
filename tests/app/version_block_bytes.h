#pragma once
// The version block that a program carries, for tests that need a program (or
// bytes) of a given version.

#include <string>

#include "foundation/version_block.h"

namespace testsupport {

inline std::string VersionBlockBytes(const std::string& version, const std::string& notice)
{
    return std::string(kVersionBlockMarker) + version + std::string(1, '\0') + notice
        + std::string(1, '\0');
}

} // namespace testsupport
