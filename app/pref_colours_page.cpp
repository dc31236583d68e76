/*
 * Shows the chart colours as colour buttons and stores a change as soon as a button reports it.
 * The scheme buttons take the other direction: ApplyScheme writes a palette into the preferences,
 * reloads the colour buttons from there and has the sheet preview the result. The preferences thus
 * stay the one source that the buttons are filled from.
 */
#include "app/pref_colours_page.h"

#include <wx/button.h>
#include <wx/sizer.h>
#include <wx/statbox.h>
#include <wx/stattext.h>

#include "app/preferences_sheet.h"
#include "shell/color_button.h"

CPrefColoursPropertyPage::CPrefColoursPropertyPage(CPreferencesSheet& sheet, wxWindow* parent)
    : CPreferencesPage(sheet, parent)
{
    auto* top = new wxBoxSizer(wxVERTICAL);
    top->Add(new wxStaticText(this, wxID_ANY, "Pick on a colour box to change its colour"), 0, wxALL, 8);
    auto* grid = new wxFlexGridSizer(4, 6, 12);
    for (int i = 0; i < kChartColourCount; ++i) {
        const ChartColourRow& row = kChartColourRows[i];
        // The button array follows the order of kChartColourRows, so the same index finds a button
        // and its setting.
        m_buttons[i] = new CColorButton(this, wxID_ANY, static_cast<ColourValue>(thePreferences.Get(row.setting)));
        m_buttons[i]->SetMinSize(wxSize(48, 24));
        // The picker opens over the preferences window's corner, clear of the swatches.
        m_buttons[i]->SetPickerAtDialogCorner(true);
        // The index is captured by value since the loop variable is gone when the handler runs;
        // the row is looked up again in the global table.
        m_buttons[i]->Bind(wxEVT_BUTTON, [this, i](wxCommandEvent&) {
            thePreferences.Set(kChartColourRows[i].setting, static_cast<int>(m_buttons[i]->GetColour()));
        });
        grid->Add(m_buttons[i], 0, wxALIGN_CENTER_VERTICAL);
        grid->Add(new wxStaticText(this, wxID_ANY, row.label), 0, wxALIGN_CENTER_VERTICAL);
    }
    top->Add(grid, 0, wxALL, 8);

    auto* lower = new wxBoxSizer(wxHORIZONTAL);
    auto* schemes = new wxStaticBoxSizer(wxHORIZONTAL, this, "Standard colour schemes");
    const std::pair<int, const char*> kSchemes[] = {
        { kWhiteId, "&White Background" }, { kBlackId, "&Black Background" }, { kGreyId, "&Grey Background" }
    };
    for (const auto& [id, label] : kSchemes) {
        auto* button = new wxButton(schemes->GetStaticBox(), id, label);
        // The scheme is the distance from kWhiteId, so the three ids must stay consecutive and in
        // the order of ColourScheme: 1406 - 1405 = 1, which is Black.
        const auto scheme = static_cast<ColourScheme>(id - kWhiteId);
        button->Bind(wxEVT_BUTTON, [this, scheme](wxCommandEvent&) { ApplyScheme(scheme); });
        schemes->Add(button, 0, wxALL, 3);
    }
    lower->Add(schemes, 0, wxALL, 6);
    lower->AddStretchSpacer();
    AddPreviewButton(this, lower, kPreviewId);
    top->Add(lower, 0, wxEXPAND | wxALL, 4);
    ShowHelpOnF1();
    SetSizer(top);
}

void CPrefColoursPropertyPage::ApplyScheme(ColourScheme scheme)
{
    ApplyColourScheme(thePreferences, scheme);
    // ApplyColourScheme changes the store alone, so the buttons have to be brought into line with
    // it here.
    for (int i = 0; i < kChartColourCount; ++i) {
        m_buttons[i]->SetColour(static_cast<ColourValue>(thePreferences.Get(kChartColourRows[i].setting)));
        m_buttons[i]->Refresh();
    }
    // Shown in the charts at once, also when the Preview button is greyed.
    Sheet().Preview();
}
