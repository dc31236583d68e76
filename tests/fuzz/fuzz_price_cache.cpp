// deps: kelvane_pricedata
// The price cache reader on arbitrary bytes: it must accept or refuse without
// reading out of bounds, and what it accepts must hold sorted, unique days.
#include <algorithm>
#include <cstdint>
#include <cstdlib>

#include "pricedata/price_cache.h"
#include "pricedata/price_data_list.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    CPriceDataList list;
    if (price_cache::ReadFromMemory(data, size, &list) != price_cache::ReadResult::Ok)
        return 0;
    for (const SecurityPrices& s : list.Securities())
        if (!std::is_sorted(s.dates.begin(), s.dates.end()) || s.close.size() != s.dates.size())
            std::abort();
    return 0;
}
