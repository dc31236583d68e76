#pragma once
// The user's 16 custom colours of the colour picker, kept in the settings as
// "CustomColour0".."CustomColour15" and shared by every picker of the program.

#include <array>

#include "shell/colour_value.h"

class CCustomColours {
public:
    static constexpr int kCount = 16;

    // The colours the program holds (white until loaded or chosen).
    static std::array<ColourValue, kCount>& Shared();

    // A missing value leaves its colour as it was.
    static void Load();
    // False when any value could not be written.
    static bool Save();
};
