// deps: kelvane_web
// "cluparams.cfg": any bytes must load or be refused, and no text of a loaded file
// reaches past its own length byte.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "web/code_lookup_params.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    CCodeLookupParams params;
    if (!params.LoadFromBytes(std::string(reinterpret_cast<const char*>(data), size)))
        return 0;
    const CCodeLookupParams::Fields& f = params.GetFields();
    for (const auto* text : { &f.lookupHost0, &f.lookupPath0, &f.lookupHost1, &f.lookupPath1 })
        if (*text && (*text)->size() > 254)
            std::abort();
    return 0;
}
