// deps: kelvane_platform
// Reads records from the pages of arbitrary bytes, as from a settings store
// that is damaged in any way.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "platform/page_records.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    std::size_t values = 0;
    platform::ForEachPageRecord(std::string_view(reinterpret_cast<const char*>(data), size),
        [&](const platform::PageRecord& record) { values += record.size(); });
    return values == static_cast<std::size_t>(-1) ? 1 : 0;
}
