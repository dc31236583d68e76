// deps: kelvane_pricedata
// A curve's binary block as a chart file holds it, then what a chart does with it.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <memory>

#include "pricedata/cpdcurve.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0)
        return 0;
    FILE* fp = fmemopen(const_cast<uint8_t*>(data), size, "rb");
    if (!fp)
        return 0;
    CPDCurve curve;
    if (curve.ReadFromFileFp(fp) > 0) {
        char info[128];
        curve.GetElementInformation(0, 0, info, sizeof info);
        std::unique_ptr<CPDCurve> again(curve.ReCreateCurveFromBaseCurve(&curve));
        curve.NearIndexFromIntDate(1);
        curve.GetShortDescription(info, sizeof info);
    }
    std::fclose(fp);
    return 0;
}
