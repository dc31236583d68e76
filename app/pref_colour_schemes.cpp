/*
 * Ties the chart colours to their settings and labels, and holds three fixed palettes.
 * ApplyColourScheme walks the rows and a palette in step and writes the colours into the store it
 * is given; repainting is left to the caller.
 */
#include "app/pref_colour_schemes.h"

// Position is the link to the palettes: entry i here takes colour i of a scheme. Moving a row
// means moving its colour in all three palettes too.
const std::array<ChartColourRow, kChartColourCount> kChartColourRows = { {
    { CPreferencesDlg::kBackGroundColour, "Background" },
    { CPreferencesDlg::kAxisTextColour, "Axes Text" },
    { CPreferencesDlg::kAxisColour, "Border" },
    { CPreferencesDlg::kGridColour, "Grid" },
    { CPreferencesDlg::kPriceCrvColour, "Price curve" },
    { CPreferencesDlg::kFillColour, "Fill" },
    { CPreferencesDlg::kTitleTextColour, "Title Text" },
    { CPreferencesDlg::kChartTextColour, "Chart text" },
    { CPreferencesDlg::kManuallyDrawnCurveColour, "Manually drawn curves" },
    { CPreferencesDlg::kManuallyDrawnLineColour, "Manually drawn lines" },
} };

const std::array<int, kChartColourCount>& SchemeColours(ColourScheme scheme)
{
    // The lowest byte is red, so the price curve's 0x000080 is a dark red, not a dark blue.
    static const std::array<int, kChartColourCount> kWhite
        = { 0xFFFFFF, 0x000000, 0x808080, 0xC0C0C0, 0x000080, 0x808040, 0x000000, 0xFF0000, 0xFF32C8, 0x00C800 };
    static const std::array<int, kChartColourCount> kBlack
        = { 0x000000, 0x888888, 0x0A0A0A, 0x323232, 0x00FFFF, 0xC08000, 0x00B400, 0xF6C674, 0x0032C8, 0x00C800 };
    static const std::array<int, kChartColourCount> kGrey
        = { 0xC0C0C0, 0x000000, 0x0A0A0A, 0x9F9F9F, 0xFF0000, 0xC16100, 0x000000, 0xF6C674, 0xC032C8, 0x00C800 };
    switch (scheme) {
    case ColourScheme::Black:
        return kBlack;
    case ColourScheme::Grey:
        return kGrey;
    case ColourScheme::White:
        break;
    }
    // White and any value outside the enum end here, so a valid palette is returned in every case.
    return kWhite;
}

void ApplyColourScheme(CPreferencesDlg& store, ColourScheme scheme)
{
    const auto& colours = SchemeColours(scheme);
    for (int i = 0; i < kChartColourCount; ++i)
        store.Set(kChartColourRows[i].setting, colours[i]);
}
