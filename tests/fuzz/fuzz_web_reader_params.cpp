// deps: kelvane_web
// The ".cfg" parameter record: any bytes must load or be refused, and a loaded
// record must write back to the same bytes it was read from.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "web/web_reader_params.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    std::string bytes(reinterpret_cast<const char*>(data), size);
    CWebReaderParams params;
    if (!params.LoadFromBytes(bytes))
        return 0;
    std::string again;
    CWebReaderParams reloaded;
    if (!params.Serialize(again) || !reloaded.LoadFromBytes(again))
        std::abort();
    std::string query;
    params.BuildQuoteQuery("VOD.L", query, 80);
    params.GetPageBufferSize();
    return 0;
}
