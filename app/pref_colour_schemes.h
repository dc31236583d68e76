#pragma once
// The ten chart colours of the preferences' colours page, in the page's
// order, and the three standard schemes that set them all at once.

#include <array>

#include "shell/preferences_dlg.h"

struct ChartColourRow {
    CPreferencesDlg::IntSetting setting;
    const char* label;
};
inline constexpr int kChartColourCount = 10;
extern const std::array<ChartColourRow, kChartColourCount> kChartColourRows;

enum class ColourScheme { White, Black, Grey };
// The scheme's colours (0x00BBGGRR) in the order of kChartColourRows.
const std::array<int, kChartColourCount>& SchemeColours(ColourScheme scheme);
void ApplyColourScheme(CPreferencesDlg& store, ColourScheme scheme);
