#pragma once
// "Colours": the ten chart colours as colour buttons, and three standard
// schemes that set them all and show them in the open charts at once.

#include <array>

#include "app/pref_colour_schemes.h"
#include "app/preferences_page.h"

class CColorButton;

class CPrefColoursPropertyPage : public CPreferencesPage {
public:
    enum { kPreviewId = 1158, kWhiteId = 1405, kBlackId, kGreyId };

    CPrefColoursPropertyPage(CPreferencesSheet& sheet, wxWindow* parent);

    CColorButton* Button(int row) const { return m_buttons[row]; }
    void ApplyScheme(ColourScheme scheme);

private:
    std::array<CColorButton*, kChartColourCount> m_buttons {};
};
