#pragma once
// A price-history file ("Date,Open,High,Low,Close,Volume[,Adj Close]", read by
// price_files::ReadHistory) as the curves a chart of its prices draws: the
// closes, and the opens, highs and lows aligned with them day by day (0 where a
// day has none, as in the database).

#include <memory>
#include <string>
#include <string_view>

#include "pricedata/cpdcurve.h"

struct HistoryCurves {
    using Ptr = std::unique_ptr<CPDCurve, void (*)(CPDCurve*)>;
    Ptr close { nullptr, CPDCurve::DeletePDCurve };
    Ptr open { nullptr, CPDCurve::DeletePDCurve };
    Ptr high { nullptr, CPDCurve::DeletePDCurve };
    Ptr low { nullptr, CPDCurve::DeletePDCurve };
};

// Days in date order; of two lines for one day the later one stands. False,
// with the reason in `error`, when the text is no price history.
bool ReadHistoryCurves(std::string_view text, HistoryCurves* curves, std::string* error);
