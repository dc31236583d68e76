// deps: kelvane_web
// History files in both date forms: every line of any bytes is read or refused.
#include <cstddef>
#include <cstdint>
#include <string>

#include "web/history_csv.h"

namespace {

template <typename Reader> void ReadAll(const std::string& bytes)
{
    Reader csv = Reader::FromBytes(bytes);
    std::string date;
    HistoryPriceRecord record;
    for (size_t lines = 0; lines <= bytes.size() + 1; ++lines)
        csv.ReadNextRecord(&date, &record);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    std::string bytes(reinterpret_cast<const char*>(data), size);
    ReadAll<CSqlDateHistoryCsv>(bytes);
    ReadAll<CDashDateHistoryCsv>(bytes);
    return 0;
}
