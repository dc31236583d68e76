#pragma once
// "Default Chart Layout": the indicators a new chart shows, how its price
// curve is drawn, and each indicator's default settings. The drawing type and
// the indicator settings are stored at once (Cancel keeps them).

#include "app/preferences_page.h"

class CPrefChartLayoutPropertyPage : public CPreferencesPage {
public:
    CPrefChartLayoutPropertyPage(CPreferencesSheet& sheet, wxWindow* parent);

private:
    void EditSettings(int row);
};
