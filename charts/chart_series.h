#pragma once
// The curves of a chart document as drawing and scaling see them: the main chart's
// curves (main curve first) and the security's open, high and low curves, aligned
// index by index with the main curve. None is owned here.

#include <memory>
#include <vector>

#include "pricedata/cpdcurve.h"

// Frees a curve with its related chain.
struct PDCurveDeleter {
    void operator()(CPDCurve* c) const { CPDCurve::DeletePDCurve(c); }
};
using PDCurvePtr = std::unique_ptr<CPDCurve, PDCurveDeleter>;

// A histogram curve type that the price-data library has no name for.
inline constexpr int kHistogramCurveType = 42;

struct ChartSeries {
    std::vector<CPDCurve*> curves;
    const CPDCurve* open = nullptr;
    const CPDCurve* high = nullptr;
    const CPDCurve* low = nullptr;

    CPDCurve* MainCurve() const { return curves.empty() ? nullptr : curves.front(); }
};
