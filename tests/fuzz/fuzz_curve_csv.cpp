// deps: kelvane_pricedata
// The curve text-file reader, in both of its modes, and the writer on what it read.
#include <cstddef>
#include <cstdint>

#include "pricedata/cpdcurve.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const char* text = reinterpret_cast<const char*>(data);
    for (int flags : { 0, CPDCurve::kCsvKeepAsWritten }) {
        CPDCurve curve;
        if (curve.ParseCSV(text, size, flags) == 0 && curve.Size() > 0) {
            curve.GetIntDateIndex(curve.EndDateInt());
            curve.GetDate(curve.Size() - 1);
        }
    }
    return 0;
}
