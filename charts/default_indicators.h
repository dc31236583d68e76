#pragma once
// The indicators a new main chart gets from the settings: each Display setting
// that is on adds its indicator, with its registry parameters, in a fixed order.

#include <array>

class CKelvaneDoc;
class CKelvaneView;
class CPDCurve;

// Every indicator drawn from stored settings: by a new chart, by its dialog
// command and by its quick command, all through the one table of settings.
enum class IndicatorId {
    MovingAverage1,
    MovingAverage2,
    CentredAverage,
    BestFitLine,
    GapCurve,
    RSI,
    Momentum,
    Meisels,
    ROC,
    MACD,
    PriceRelative,
    Stochastic,
    OBOS,
    PointAndFigure,
    Volatility,
    BollingerBands,
    PriceEnvelopeBands,
    StdDeviation,
    Coppock,
    WilliamsPercentR,
    Ticks,
    Trix,
    Volume,
    MovingAverage,
    OtherSecurity,
};

// An indicator's values in its settings' order, its colours first (unused ones 0).
using IndicatorValues = std::array<double, 6>;
// The stored values, the defaults where none are stored.
IndicatorValues ReadIndicatorValues(IndicatorId id);
void WriteIndicatorValues(IndicatorId id, const IndicatorValues& values);
// The indicator's coloured curve made from the main curve; null when the
// library makes none. The caller owns it.
CPDCurve* MakeIndicatorCurve(IndicatorId id, const CPDCurve& main, const IndicatorValues& values, CKelvaneView* view);
// Drawn in a pane of its own rather than over the price curve.
bool IsPaneIndicator(IndicatorId id);

// Adds every indicator whose setting is on to the document's main curve; the
// pane indicators need the view and are skipped without one.
void AddDefaultIndicators(CKelvaneDoc* doc, CKelvaneView* view);

// One stored parameter of a default indicator: its registry value (under the
// settings key) and its default; a float one is stored as a float value.
struct IndicatorParam {
    const char* name;
    double defaultValue;
    bool isFloat = false;
};
// The parameter as the new-chart code reads it; false for a name it does not read.
// The preferences show the same defaults, so they show what a new chart draws.
bool FindIndicatorParam(const char* name, IndicatorParam* param);
// The stored value, or the default where none is stored; and writing one.
double ReadIndicatorParam(const IndicatorParam& param);
bool WriteIndicatorParam(const IndicatorParam& param, double value);

// The security the price-relative chart compares with when none is stored ("PriceRelativeCode").
inline constexpr const char* kDefaultPriceRelativeCode = "UKX2";
