#pragma once
// Curves for chart tests: consecutive weekdays from a start day, with given values.

#include <initializer_list>
#include <vector>

#include "charts/chart_series.h"
#include "pricedata/cpdcurve.h"

namespace charttest {

// Weekday number of the first point of every test curve.
inline constexpr int kFirstDay = 10000;

inline CPDCurve* MakeCurve(const std::vector<double>& values, PDCurveType type = PDCT_PRICE,
    int firstDay = kFirstDay, const char* name = "Test", const char* description = "")
{
    CPDCurve* c = NewPDCurve(static_cast<int>(values.size()), 0x00FF00, type);
    for (size_t i = 0; i < values.size(); ++i)
        c->AddPoint(firstDay + static_cast<int>(i), values[i]);
    c->SetName(name);
    c->SetDescription(description);
    return c;
}

inline PDCurvePtr Own(CPDCurve* c)
{
    return PDCurvePtr(c);
}

} // namespace charttest
