// deps: kelvane_app
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "app/version_number.h"
#include "foundation/version_block.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    VersionBlock block;
    if (!FindVersionBlock(reinterpret_cast<const char*>(data), size, &block))
        return 0;
    // A block found always reads as a version, and its texts lie inside the input.
    VersionNumbers version;
    if (!ParseVersionText(block.version.c_str(), &version) || block.version.size() + block.notice.size() > size)
        std::abort();
    return 0;
}
