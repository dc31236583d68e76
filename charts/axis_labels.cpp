#include "charts/axis_labels.h"

#include <cmath>
#include <cstdio>

std::string FormatAxisValue(double value)
{
    char text[64];
    std::snprintf(text, sizeof text, "%-8.2f", value);
    std::string s = text;
    s.erase(s.find_last_not_of(' ') + 1);
    return s;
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
