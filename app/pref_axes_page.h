#pragma once
// "Axes and Grids": grid lines (their lists sized to the active chart),
// logarithmic price scale, the date labels, the cross-wire cursor and the
// default start date of new charts.

#include <optional>

#include "app/pref_axes_rules.h"
#include "app/preferences_page.h"

class CCustDateTimeCtrl;
class wxCheckBox;
class wxChoice;
class wxRadioBox;
class wxStaticText;

class CPrefAxesPropertyPage : public CPreferencesPage {
public:
    enum { kDateLinesId = 1023, kPriceLinesId = 1022, kPreviewId = 1161, kStartDateId = 1454 };

    CPrefAxesPropertyPage(CPreferencesSheet& sheet, wxWindow* parent);

    void TransferFromControls() override;
    // The date order may have changed on the Miscellaneous page.
    void OnShown() override;
    wxChoice* PriceLines() const { return m_priceLines; }
    wxChoice* DateLines() const { return m_dateLines; }
    // The grid mode as its radio buttons set it.
    void SetEveryNDays(bool everyNDays);

private:
    void FillDateLines();
    void ShowModeLabels();

    std::optional<ChartGridRoom> m_chart;
    wxChoice* m_priceLines = nullptr;
    wxChoice* m_dateLines = nullptr;
    wxStaticText* m_dateLabel = nullptr;
    wxStaticText* m_unitLabel = nullptr;
    wxRadioBox* m_dateFormat = nullptr;
    wxCheckBox* m_openWithStartDate = nullptr;
    CCustDateTimeCtrl* m_startDate = nullptr;
};
