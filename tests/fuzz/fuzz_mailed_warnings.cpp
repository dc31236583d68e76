// deps: kelvane_monitoring
// The record of mailed warnings on arbitrary text: what it keeps must write
// out and read back as the same entries.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "monitoring/mailed_warnings.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    CMailedWarnings mailed;
    mailed.Parse(std::string(reinterpret_cast<const char*>(data), size));
    CMailedWarnings again;
    again.Parse(mailed.Text());
    if (again.Entries() != mailed.Entries())
        std::abort();
    return 0;
}
