#include "charts/axis_labels.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

std::string FormatAxisValue(double value, int decimals)
{
    char text[64];
    std::snprintf(text, sizeof text, "%-8.*f", decimals, value);
    std::string s = text;
    s.erase(s.find_last_not_of(' ') + 1);
    // What shows as zero has no sign: a value just below 0 (Williams %R at the
    // highest high) reads "0.00", never "-0.00".
    if (s.starts_with('-') && s.find_first_not_of("0.", 1) == std::string::npos)
        s.erase(0, 1);
    return s;
}

int AxisDecimals(double min, double max, int divisions)
{
    // A flat axis is told apart by its size instead of its step.
    double step = std::fabs(max - min) / std::max(1, divisions);
    if (step == 0.0)
        step = std::max(std::fabs(min), std::fabs(max));
    int decimals = 2;
    while (decimals < kMostAxisDecimals && step > 0.0 && step * std::pow(10.0, decimals) < 0.999)
        ++decimals;
    return decimals;
}

std::string FormatVolumeValue(double value)
{
    // Out of range values would make the conversion undefined.
    const double whole = std::trunc(value);
    const unsigned u = whole >= 0.0 && whole <= 4294967295.0 ? static_cast<unsigned>(whole) : 0u;
    char text[16];
    std::snprintf(text, sizeof text, "%-u", u);
    return text;
}

double RoundToQuarter(double value)
{
    // Below zero the size is rounded and the sign kept: -2.91 reads -3.00, as
    // 2.91 reads 3.00, never -2.00.
    if (value < 0.0)
        return -RoundToQuarter(-value);
    const double whole = std::trunc(value);
    const double f = value - whole;
    if (f > 0.875)
        return whole + 1.0;
    if (f > 0.625)
        return whole + 0.75;
    if (f > 0.375)
        return whole + 0.5;
    if (f > 0.125)
        return whole + 0.25;
    return whole;
}

std::vector<AxisLabel> ValueAxisLabels(double min, double max, int divisions, bool quarters, bool whole)
{
    const int n = std::max(divisions, 0);
    const int decimals = AxisDecimals(min, max, n);
    const double step = n > 0 ? (max - min) / n : 0.0;
    const bool toQuarters = quarters && std::fabs(step) >= 0.25;
    const double scale = std::pow(10.0, decimals);
    const auto text = [&](double shown) { return whole ? FormatVolumeValue(shown) : FormatAxisValue(shown, decimals); };
    std::vector<AxisLabel> labels { { min, text(min) } };
    const std::string top = text(max);
    for (int i = 1; i < n; ++i) {
        const double v = min + i * step;
        double shown = v;
        if (std::fabs(v) > 1.0)
            shown = toQuarters ? RoundToQuarter(v) : std::round(v * scale) / scale;
        std::string t = text(shown);
        if (t != labels.back().text && t != top)
            labels.push_back({ v, std::move(t) });
    }
    if (top != labels.front().text)
        labels.push_back({ max, top });
    return labels;
}
