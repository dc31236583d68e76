// deps: kelvane_downloader_files
// The downloader's binary records (".lp", ".idd", "updatesInfo.bin"): any bytes must
// load or be refused, and a loaded list must write back and load again the same.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "downloader/files/intraday_file.h"
#include "downloader/files/latest_price_file.h"
#include "downloader/files/requires_update_list.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    std::string bytes(reinterpret_cast<const char*>(data), size);
    CLatestPriceFile latest(nullptr);
    if (latest.LoadFromBytes(bytes))
        latest.Serialize();
    IntradayPriceRecord record;
    CIntradayFile::LastRecordOf(bytes, record);
    CRequiresUpdateList list;
    if (list.LoadFromBytes(bytes)) {
        CRequiresUpdateList again;
        if (!again.LoadFromBytes(list.Serialize()) || again.Serialize() != list.Serialize())
            std::abort();
    }
    return 0;
}
