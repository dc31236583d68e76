// deps: kelvane_foundation
// Reads a sequence of compressed records from arbitrary bytes, as a damaged
// name-table file would present them.
#include <cstdint>
#include <cstdio>
#include <vector>

#include "foundation/compressed_block.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // Room for the largest name table the programs read.
    static std::vector<uint8_t> destination(1 << 20);
    std::FILE* file = std::tmpfile();
    if (file == nullptr)
        return 0;
    if (size > 0)
        std::fwrite(data, 1, size, file);
    std::rewind(file);
    while (ReadCompressedBlock(destination.data(), static_cast<int>(destination.size()), file) > 0) {
    }
    std::fclose(file);
    return 0;
}
