#pragma once
// Golden-cross settings as the computations read them, and the curves of a
// golden-cross chart: the two moving averages and the buy and sell crosses.

#include <cstdint>

#include "foundation/cdate.h"

class CPDCurve;

struct GoldenCrossSettings {
    int ma1Type = 0;
    int ma1Period = 50;
    std::uint32_t ma1Colour = 0x0000C8;
    int ma2Type = 0;
    int ma2Period = 200;
    std::uint32_t ma2Colour = 0x00C8C8;
    std::uint32_t buyColour = 0x00ADCD;
    std::uint32_t sellColour = 0x0000FF;
    int withinDays = 1000;
    bool onlyBuy = false;

    // The stored settings, or their defaults.
    static GoldenCrossSettings FromPreferences();
    // Today moved back withinDays weekdays: crosses before it are not counted.
    CDate FromDate() const;
};

// The stored settings' two averages of the curve and its crosses since the
// settings' from-date. Each out curve may stay null, and every one made is the
// caller's, whatever the result: true when a cross curve was made.
bool CreateGoldenCrossCurves(
    const CPDCurve* curve, CPDCurve** ma1, CPDCurve** ma2, CPDCurve** buys, CPDCurve** sells);
