#pragma once
// A price curve of weekdays walking at random (about 1 % a day) from a start
// price, for the drawing benchmarks: the same seed gives the same curve.

#include <cmath>
#include <random>

#include "charts/chart_series.h"
#include "pricedata/cpdcurve.h"

inline PDCurvePtr RandomWalk(int days, double start, unsigned seed, double scale = 1.0)
{
    PDCurvePtr c(NewPDCurve(days, 0x00FFFF, PDCT_PRICE));
    std::mt19937 random(seed);
    std::normal_distribution<double> step(0.0, 0.01);
    double price = start;
    for (int i = 0; i < days; ++i) {
        price *= std::exp(step(random));
        c->AddPoint(10000 + i, std::round(price * scale * 100.0) / 100.0);
    }
    c->SetName("Walk");
    c->SetCode("WALK");
    return c;
}
