/*
 * Carries a text style between three forms: the settings, the AddTextStyle fields and a ChartFont.
 * FromSettings and WriteSettings use the same five value names, so a change to one name must be
 * made in both. FromFont and Font convert to and from the drawing font, which has no colour, so
 * the colour travels separately.
 */
#include "charts/add_text_style.h"

#include <cstdlib>

#include "foundation/registry_helpers.h"
#include "shell/preferences_dlg.h"
#include "shell/settings_table.h"

namespace {
constexpr int kBold = 700;
constexpr int kNormal = 400;
constexpr unsigned long kFaceBuffer = 50;
} // namespace

AddTextStyle AddTextStyle::FromSettings()
{
    AddTextStyle style;
    // The preference colour goes in first and stands unless an annotation colour was stored.
    style.colour = static_cast<ChartColour>(thePreferences.GetChartTextColour());
    int colour = 0;
    if (GetRegValueInt(HKEY_CURRENT_USER, kKelvaneSettingsKey, "AnnotatedTextColour", &colour)
        == ERROR_SUCCESS)
        style.colour = static_cast<ChartColour>(colour);
    // The results of these three reads are not checked: the fields already hold their defaults,
    // which stay when a value is missing.
    GetRegValueInt(HKEY_CURRENT_USER, kKelvaneSettingsKey, "AnnotatedTextFontSize", &style.size);
    GetRegValueInt(HKEY_CURRENT_USER, kKelvaneSettingsKey, "AnnotatedTextFontWeight", &style.weight);
    GetRegValueInt(HKEY_CURRENT_USER, kKelvaneSettingsKey, "AnnotatedTextFontItalic", &style.italic);
    char face[kFaceBuffer] = "";
    // Tells the read how many bytes the buffer holds.
    unsigned long size = sizeof face;
    if (GetRegValue(HKEY_CURRENT_USER, kKelvaneSettingsKey, "AnnotatedTextFontName", face, &size)
            == ERROR_SUCCESS
        && face[0] != '\0')
        style.face = face;
    return style;
}

void AddTextStyle::WriteSettings() const
{
    SetRegValueInt(HKEY_CURRENT_USER, kKelvaneSettingsKey, "AnnotatedTextColour", static_cast<int>(colour));
    SetRegValueInt(HKEY_CURRENT_USER, kKelvaneSettingsKey, "AnnotatedTextFontSize", size);
    SetRegValueInt(HKEY_CURRENT_USER, kKelvaneSettingsKey, "AnnotatedTextFontWeight", weight);
    SetRegValueInt(HKEY_CURRENT_USER, kKelvaneSettingsKey, "AnnotatedTextFontItalic", italic);
    SetRegValue(HKEY_CURRENT_USER, kKelvaneSettingsKey, "AnnotatedTextFontName", face.c_str());
}

AddTextStyle AddTextStyle::FromFont(ChartColour colour, const ChartFont& font)
{
    AddTextStyle style;
    style.colour = colour;
    // The sign of the height is dropped: -20 and 20 both give size 20.
    style.size = std::abs(font.height);
    style.face = font.face;
    // Two weights come out of this: 700 stays 700, and anything else, 600 or 800 alike, becomes
    // 400.
    style.weight = font.weight == kBold ? kBold : kNormal;
    style.italic = font.italic ? 1 : 0;
    return style;
}

ChartFont AddTextStyle::Font() const
{
    ChartFont font;
    font.height = size;
    font.face = face;
    font.weight = weight;
    font.italic = italic != 0;
    return font;
}
