// deps: kelvane_foundation
#include "foundation/scrambled_text.h"
#include "foundation/scrambling.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace {

// A stream over the input; fmemopen refuses an empty buffer, so that case reads nothing.
std::FILE* OpenInput(const uint8_t* data, size_t size)
{
    static const uint8_t nothing = 0;
    return fmemopen(const_cast<uint8_t*>(size > 0 ? data : &nothing), size > 0 ? size : 1, "rb");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // The first byte picks the field width, as the callers' various field sizes do.
    int width = size > 0 ? data[0] * 3 + 1 : 12;
    std::vector<char> field(static_cast<size_t>(width) + 1, 'x');
    for (auto read : { ReadScrambledFixedText, ReadScrambledText }) {
        std::FILE* file = OpenInput(data, size);
        if (file == nullptr)
            return 0;
        long got = read(field.data(), width, file);
        std::fclose(file);
        if (got < 0 || got > 2L * width || field[static_cast<size_t>(width)] != 'x')
            std::abort();
    }
    std::vector<unsigned char> buffer(static_cast<size_t>(width) + 1);
    std::FILE* file = OpenInput(data, size);
    if (file == nullptr)
        return 0;
    long got = ReadScrambledData(buffer.data(), width, file, true);
    std::fclose(file);
    if (got < 0 || got > width)
        std::abort();
    return 0;
}
