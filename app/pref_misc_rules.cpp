/*
 * Reads and writes the chart fonts in the preferences store and brings a chosen font into the
 * stored form. SettingsOf maps a font kind to its four settings, so reading and writing go to the
 * same places. The rule between the two window-opening options is kept here too, free of controls.
 */
#include "app/pref_misc_rules.h"

#include <cstdlib>

namespace {

constexpr int kBold = 700;
constexpr int kNormal = 400;
constexpr int kLightestBold = 600;

// Names where a font's parts are kept in the store; it holds setting keys, not the values.
struct FontSettings {
    CPreferencesDlg::IntSetting height;
    CPreferencesDlg::IntSetting weight;
    CPreferencesDlg::IntSetting italic;
    CPreferencesDlg::TextSetting face;
};

FontSettings SettingsOf(ChartFontKind kind)
{
    switch (kind) {
    case ChartFontKind::Title:
        return { CPreferencesDlg::kTitleFontSize, CPreferencesDlg::kTitleFontWeight,
            CPreferencesDlg::kTitleFontItalic, CPreferencesDlg::kTextTitleFontName };
    case ChartFontKind::Key:
        return { CPreferencesDlg::kKeyFontSize, CPreferencesDlg::kKeyFontWeight, CPreferencesDlg::kKeyFontItalic,
            CPreferencesDlg::kTextKeyFontName };
    case ChartFontKind::Axes:
        break;
    }
    // The axes font uses the settings without a prefix, and a kind outside the enum would end up
    // here as well.
    return { CPreferencesDlg::kFontSize, CPreferencesDlg::kFontWeight, CPreferencesDlg::kFontItalic,
        CPreferencesDlg::kTextFontName };
}

} // namespace

StoredFont ReadChartFont(const CPreferencesDlg& store, ChartFontKind kind)
{
    const FontSettings s = SettingsOf(kind);
    return { store.Get(s.height), store.Get(s.weight), store.Get(s.italic) != 0, store.GetText(s.face) };
}

void WriteChartFont(CPreferencesDlg& store, ChartFontKind kind, const StoredFont& font)
{
    const FontSettings s = SettingsOf(kind);
    // The store keeps italic as 1 or 0; ReadChartFont takes any non-zero value as italic.
    store.Set(s.italic, font.italic ? 1 : 0);
    store.SetText(s.face, font.face.c_str());
    store.Set(s.height, font.height);
    store.Set(s.weight, font.weight);
}

StoredFont StoredFontFromChoice(int pixelHeight, int weight, bool italic, const std::string& face)
{
    // Taking the absolute value first makes the result negative for either sign: 16 and -16 both
    // give -16. A weight of 650 becomes 700, and 500 becomes 400.
    return { -std::abs(pixelHeight), weight >= kLightestBold ? kBold : kNormal, italic, face };
}

bool ApplyShowMaximized(CPreferencesDlg& store, bool maximized)
{
    store.SetShowViewsInitiallyMaximized(maximized ? 1 : 0);
    // Switching maximized off does not bring back a fixed-position choice that was cleared
    // earlier.
    if (maximized)
        store.SetDisplayViewsInFixedPosition(0);
    return !maximized;
}
