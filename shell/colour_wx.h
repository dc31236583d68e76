/*
 * Converts between packed colour values and wxColour, component by component; the packed form has
 * no alpha, so FromWxColour drops it.
 */
#pragma once
// Between stored colour values (0x00BBGGRR) and wxColour.

#include <wx/colour.h>

#include "shell/colour_value.h"

inline wxColour ToWxColour(ColourValue c)
{
    return wxColour(static_cast<unsigned char>(RedOf(c)), static_cast<unsigned char>(GreenOf(c)),
        static_cast<unsigned char>(BlueOf(c)));
}

inline ColourValue FromWxColour(const wxColour& c)
{
    return MakeColourValue(c.Red(), c.Green(), c.Blue());
}
