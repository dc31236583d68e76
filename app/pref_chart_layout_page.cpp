/*
 * Builds the page from the shared table of indicator rows, going through it twice: first for the
 * curves of the main chart, then for the rest. A row becomes a check box tied to its display
 * setting and a button that passes the row's index to EditSettings, which looks the row up again
 * and opens the fitting dialog. The drawing type goes straight from its radio buttons into the
 * preferences.
 */
#include "app/pref_chart_layout_page.h"

#include <wx/button.h>
#include <wx/radiobox.h>
#include <wx/sizer.h>
#include <wx/statbox.h>

#include "app/indicator_defaults.h"
#include "app/indicator_settings_dlg.h"
#include "charts/golden_cross_settings_dlg.h"

CPrefChartLayoutPropertyPage::CPrefChartLayoutPropertyPage(CPreferencesSheet& sheet, wxWindow* parent)
    : CPreferencesPage(sheet, parent)
{
    auto* top = new wxBoxSizer(wxVERTICAL);
    // The curves drawn over the price, then those of panes of their own.
    for (const bool onMainChart : { true, false }) {
        auto* box = new wxStaticBoxSizer(wxVERTICAL, this, onMainChart ? "Main chart curves" : "Indicators");
        // Four columns hold two indicators side by side, as each takes a check box cell and a
        // button cell.
        auto* grid = new wxFlexGridSizer(4, 2, 12);
        const std::vector<IndicatorRow>& rows = IndicatorRows();
        // The index counts through the whole table, not through the box being filled, because the
        // button hands it to EditSettings.
        for (int i = 0; i < static_cast<int>(rows.size()); ++i) {
            if (IsMainChartCurve(rows[i]) != onMainChart)
                continue;
            auto* line = new wxBoxSizer(wxHORIZONTAL);
            AddSettingCheck(box->GetStaticBox(), line, rows[i].checkLabel, rows[i].display);
            grid->Add(line, 0, wxALIGN_CENTER_VERTICAL);
            auto* settings = new wxButton(box->GetStaticBox(), wxID_ANY, "Settings...", wxDefaultPosition,
                wxDefaultSize, wxBU_EXACTFIT);
            settings->Bind(wxEVT_BUTTON, [this, i](wxCommandEvent&) { EditSettings(i); });
            grid->Add(settings, 0, wxALIGN_CENTER_VERTICAL);
        }
        box->Add(grid, 0, wxALL, 4);
        top->Add(box, 0, wxEXPAND | wxLEFT | wxRIGHT | wxTOP, 6);
    }

    const wxString types[] = { "Bar chart", "Japanese candlesticks", "Line" };
    auto* type = new wxRadioBox(this, wxID_ANY, "Type", wxDefaultPosition, wxDefaultSize, 3, types, 3);
    const int drawType = thePreferences.GetPriceCurveDrawType();
    // A stored type outside 0 to 2 is shown as the bar chart; the stored value itself stays until
    // the user picks a type.
    type->SetSelection(drawType >= 0 && drawType <= 2 ? drawType : 0);
    type->Bind(wxEVT_RADIOBOX, [](wxCommandEvent& event) { thePreferences.SetPriceCurveDrawType(event.GetInt()); });
    top->Add(type, 0, wxEXPAND | wxALL, 6);
    SetSizer(top);
}

void CPrefChartLayoutPropertyPage::EditSettings(int row)
{
    const IndicatorRow& indicator = IndicatorRows()[row];
    // A row without a caption has no generic settings dialog; it is edited in the golden cross
    // dialog instead.
    if (!indicator.caption) {
        CGoldenCRossSettings dialog(this);
        dialog.HideOnlyBuyListCheck(1);
        dialog.ShowModal();
        return;
    }
    CIndicatorSettingsDlg dialog(this, indicator);
    dialog.ShowModal();
}
