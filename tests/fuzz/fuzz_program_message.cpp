// deps: kelvane_platform
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "platform/program_message.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    auto message = platform::DecodeProgramMessage(data, size);
    // Every byte of a message is fixed by its fields, so an accepted one encodes back to the input.
    if (message && std::memcmp(platform::EncodeProgramMessage(*message).data(), data, size) != 0)
        std::abort();
    return 0;
}
