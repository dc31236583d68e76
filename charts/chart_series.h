#pragma once
// The curves of a chart document as drawing and scaling see them: the main chart's
// curves (main curve first) and the security's open, high and low curves, aligned
// index by index with the main curve. None is owned here.

#include <vector>

#include "pricedata/cpdcurve.h"

struct ChartSeries {
    std::vector<CPDCurve*> curves;
    const CPDCurve* open = nullptr;
    const CPDCurve* high = nullptr;
    const CPDCurve* low = nullptr;

    CPDCurve* MainCurve() const { return curves.empty() ? nullptr : curves.front(); }
};
