#pragma once
// The rules of the preferences' miscellaneous page: the three chart fonts as
// the store keeps them (the charts read a negative height as the character
// height in pixels, weight 700 bold or 400), and the window-opening options.

#include <string>

#include "shell/preferences_dlg.h"

enum class ChartFontKind { Axes, Title, Key };

struct StoredFont {
    int height = 0;
    int weight = 400;
    bool italic = false;
    std::string face;
};

StoredFont ReadChartFont(const CPreferencesDlg& store, ChartFontKind kind);
void WriteChartFont(CPreferencesDlg& store, ChartFontKind kind, const StoredFont& font);

// What the font dialog chose, as it is stored: a negative pixel height, 700
// for bold (any weight from 600 up), else 400.
StoredFont StoredFontFromChoice(int pixelHeight, int weight, bool italic, const std::string& face);

// "Show views initially maximized" on: the fixed-position option is cleared
// and greyed. Returns whether that option may be changed.
bool ApplyShowMaximized(CPreferencesDlg& store, bool maximized);
