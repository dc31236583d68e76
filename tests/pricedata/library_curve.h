#pragma once
// A curve that the price library made, freed through the library once the test
// is done with it.

#include <memory>

#include "pricedata/cpdcurve.h"

namespace testsupport {

struct LibraryCurveDeleter {
    void operator()(CPDCurve* curve) const { CPDCurve::DeletePDCurve(curve); }
};
using LibraryCurve = std::unique_ptr<CPDCurve, LibraryCurveDeleter>;

} // namespace testsupport
