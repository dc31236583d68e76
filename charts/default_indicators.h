#pragma once
// The indicators a new main chart gets from the settings: each Display setting
// that is on adds its indicator, with its registry parameters, in a fixed order.

class CKelvaneDoc;
class CKelvaneView;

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
