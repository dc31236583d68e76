// deps: kelvane_pricedata
// The record of deleted securities on arbitrary text: what it keeps must write
// out and read back as the same entries.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "pricedata/deleted_codes.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    DeletedCodes codes;
    codes.Parse(std::string(reinterpret_cast<const char*>(data), size));
    DeletedCodes again;
    again.Parse(codes.Text());
    if (again.Entries() != codes.Entries())
        std::abort();
    return 0;
}
