/*
 * Keeps one array of custom colours for the whole program and moves it to and from the user's
 * registry settings, one value per colour.
 */
#include "shell/custom_colours.h"

#include <string>

#include "foundation/registry_helpers.h"
#include "shell/settings_table.h"

namespace {

std::string ValueName(int index)
{
    return "CustomColour" + std::to_string(index);
}

} // namespace

std::array<ColourValue, CCustomColours::kCount>& CCustomColours::Shared()
{
    // The initialiser runs once, on the first call, and fills the array with white.
    static std::array<ColourValue, kCount> colours = [] {
        std::array<ColourValue, kCount> white;
        white.fill(MakeColourValue(255, 255, 255));
        return white;
    }();
    return colours;
}

void CCustomColours::Load()
{
    for (int i = 0; i < kCount; ++i) {
        int value = 0;
        // Only a successful read is stored; the mask drops anything above the three colour bytes.
        if (GetRegValueInt(HKEY_CURRENT_USER, kKelvaneSettingsKey, ValueName(i).c_str(), &value) == ERROR_SUCCESS)
            Shared()[i] = static_cast<ColourValue>(value) & 0xFFFFFF;
    }
}

bool CCustomColours::Save()
{
    bool saved = true;
    for (int i = 0; i < kCount; ++i)
        saved = SetRegValueInt(HKEY_CURRENT_USER, kKelvaneSettingsKey, ValueName(i).c_str(),
                    static_cast<int>(Shared()[i]))
                == ERROR_SUCCESS
            && saved;
    return saved;
}
