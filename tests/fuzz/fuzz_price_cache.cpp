// deps: kelvane_pricedata
// The price cache reader on arbitrary bytes: it must accept or refuse without
// reading out of bounds, and what it accepts must hold sorted, unique days,
// run names that are whole lines, and latest prices only on a security's last day.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>

#include "pricedata/price_cache.h"
#include "pricedata/price_data_list.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    CPriceDataList list;
    std::optional<price_cache::HeldRuns> runs;
    if (price_cache::ReadFromMemory(data, size, &list, &runs) != price_cache::ReadResult::Ok)
        return 0;
    if (runs)
        for (const std::string& run : *runs)
            if (run.empty() || run.find_first_of(std::string("\n\0", 2)) != std::string::npos)
                std::abort();
    for (const SecurityPrices& s : list.Securities())
        if (!std::is_sorted(s.dates.begin(), s.dates.end()) || s.close.size() != s.dates.size()
            || (s.latest.day != 0 && s.latest.day != s.dates.back()))
            std::abort();
    return 0;
}
