// deps: kelvane_charts
// Text-annotation and date-value-marker records of chart files: the first byte
// chooses the record kind, the rest is read as records until the input runs out.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "charts/chart_text_annotation.h"
#include "charts/date_value_marker.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 2)
        return 0;
    const bool markers = data[0] & 1;
    FILE* fp = fmemopen(const_cast<uint8_t*>(data + 1), size - 1, "rb");
    if (!fp)
        return 0;
    for (int i = 0; i < 64 && !std::feof(fp); ++i) {
        if (markers) {
            CDateValueMarker m;
            if (m.Read(fp) == 0)
                break;
            if (m.GetText() && std::strlen(m.GetText()) > CDateValueMarker::kMaxTextLength)
                std::abort();
        } else {
            CChartTextAnnotation a;
            if (a.Read(fp) == 0)
                break;
            if (a.GetTextLength() >= CChartTextAnnotation::kMaxTextLength)
                std::abort();
            CChartTextAnnotation copy(a);
            if (std::strcmp(copy.GetText(), a.GetText()) != 0)
                std::abort();
        }
    }
    std::fclose(fp);
    return 0;
}
