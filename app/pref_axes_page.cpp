/*
 * Builds the axes page and keeps its grid, date format and start date controls in step with
 * thePreferences. The room on the active chart is measured once, when the page is made, and bounds
 * both grid lists. One stored date grid number serves two modes, a count of lines or a spacing in
 * days, so a mode switch has to replace the number, store the mode and then refresh the labels and
 * the list. Grid choices are stored as they are picked; the start date waits for
 * TransferFromControls or for its box to be ticked.
 */
#include "app/pref_axes_page.h"

#include <algorithm>
#include <cstdlib>
#include <string>

#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/dcscreen.h>
#include <wx/radiobox.h>
#include <wx/sizer.h>
#include <wx/statbox.h>
#include <wx/stattext.h>

#include "app/kelvane_app.h"
#include "charts/kelvane_view.h"
#include "foundation/registry_helpers.h"
#include "shell/cust_date_time_ctrl.h"
#include "shell/settings_table.h"

namespace {

// How many value and date labels the active chart has room for, measured
// with its axis font as the chart measures them.
std::optional<ChartGridRoom> ActiveChartRoom()
{
    CKelvaneApp* app = GetKelvaneApp();
    CKelvaneView* view = app ? app->GetActiveChartView() : nullptr;
    // An empty result is passed on as a null chart, and the bound functions then have to do
    // without measurements.
    if (!view)
        return std::nullopt;
    wxScreenDC dc;
    // The stored size may be negative, so only its magnitude is used as a pixel height; 0 falls
    // back to 14.
    const int height = std::abs(thePreferences.GetFontSize());
    dc.SetFont(wxFont(wxSize(0, height > 0 ? height : 14), wxFONTFAMILY_DEFAULT, wxFONTSTYLE_NORMAL,
        wxFONTWEIGHT_NORMAL, false, thePreferences.GetFontName()));
    const wxSize digit = dc.GetTextExtent("8");
    const wxSize client = view->GetClientSize();
    // Three text rows come off the height, and the width of a sample price off the width. Either
    // result can be negative in a small window, which the max calls below turn into 0.
    const int plotHeight = client.y - CKelvaneView::GetPlotTop() - 3 * digit.y;
    const int plotWidth = client.x - view->GetPlotLeft() - dc.GetTextExtent("00000.00").x;
    const bool stacked = thePreferences.GetGridDateFormat() != 0;
    // A stacked date label is only two digits wide; otherwise a month and year must fit on one
    // line. The 2 pixels keep neighbours apart.
    const int labelWidth = stacked ? 2 * digit.x + 2 : dc.GetTextExtent("SEP00").x + 2;
    // A plot height of 535 with digits 15 high gives 535 / 15 + 2 = 37 value labels. A text extent
    // of 0 would divide by zero, so 10 stands in for that count.
    return ChartGridRoom { digit.y ? std::max(0, plotHeight) / digit.y + 2 : 10,
        labelWidth ? std::max(0, plotWidth) / labelWidth : 10, view->GetDisplayedDayCount() };
}

// Refills a list and selects by position counted from 1; 0 leaves nothing selected. Clearing first
// lets the same control be filled again after a mode switch.
void Fill(wxChoice* choice, int bound, int selected)
{
    choice->Clear();
    for (int n : GridLineChoices(bound))
        choice->Append(std::to_string(n));
    choice->SetSelection(selected > 0 ? selected - 1 : wxNOT_FOUND);
}

} // namespace

CPrefAxesPropertyPage::CPrefAxesPropertyPage(CPreferencesSheet& sheet, wxWindow* parent)
    : CPreferencesPage(sheet, parent)
    , m_chart(ActiveChartRoom())
{
    // The bound functions take a pointer, null when no chart was measured. It points into m_chart
    // and so stays valid while the page lives.
    const ChartGridRoom* chart = m_chart ? &*m_chart : nullptr;
    auto* top = new wxBoxSizer(wxVERTICAL);
    auto* columns = new wxBoxSizer(wxHORIZONTAL);
    auto* left = new wxBoxSizer(wxVERTICAL);

    auto* grid = new wxStaticBoxSizer(wxVERTICAL, this, "Grid");
    wxWindow* gridBox = grid->GetStaticBox();
    auto* lines = new wxFlexGridSizer(3, 4, 6);
    m_dateLines = new wxChoice(gridBox, kDateLinesId);
    m_dateLabel = new wxStaticText(gridBox, wxID_ANY, "Date grid line every");
    m_unitLabel = new wxStaticText(gridBox, wxID_ANY, "days");
    lines->Add(m_dateLabel, 0, wxALIGN_CENTER_VERTICAL);
    lines->Add(m_dateLines);
    lines->Add(m_unitLabel, 0, wxALIGN_CENTER_VERTICAL);
    m_priceLines = new wxChoice(gridBox, kPriceLinesId);
    lines->Add(new wxStaticText(gridBox, wxID_ANY, "Number of price lines"), 0, wxALIGN_CENTER_VERTICAL);
    lines->Add(m_priceLines);
    lines->AddSpacer(0);
    grid->Add(lines, 0, wxALL, 4);
    AddSettingCheck(gridBox, grid, "Show grid", CPreferencesDlg::kShowGridLines);
    left->Add(grid, 0, wxEXPAND | wxALL, 4);

    const bool everyNDays = thePreferences.GetXGridEveryNDays() != 0;
    Fill(m_priceLines, PriceGridBound(chart),
        PriceGridChoiceFor(thePreferences.GetNumYGridLines(), PriceGridBound(chart)));
    // This can already write to thePreferences while the page is being built, because the number
    // is stored again after it has been fitted to the list.
    FillDateLines();
    ShowModeLabels();
    // The control counts from 0 and the conversion from 1, as in Fill, hence the + 1.
    m_priceLines->Bind(wxEVT_CHOICE, [](wxCommandEvent& event) {
        thePreferences.SetNumYGridLines(PriceGridCountFrom(event.GetSelection() + 1));
    });
    // The mode is read when the event comes, not captured here, since the radio box below can
    // change it while the page is open.
    m_dateLines->Bind(wxEVT_CHOICE, [](wxCommandEvent& event) {
        thePreferences.SetNumXGridLines(
            DateGridValueFrom(event.GetSelection() + 1, thePreferences.GetXGridEveryNDays() != 0));
    });

    const wxString modes[] = { "Fixed number of date grid lines", "Date grid line every N days" };
    auto* mode = new wxRadioBox(this, wxID_ANY, "Date Grid", wxDefaultPosition, wxDefaultSize, 2, modes, 1);
    mode->SetSelection(everyNDays ? 1 : 0);
    mode->Bind(wxEVT_RADIOBOX, [this](wxCommandEvent& event) { SetEveryNDays(event.GetInt() == 1); });
    left->Add(mode, 0, wxEXPAND | wxALL, 4);

    auto* options = new wxBoxSizer(wxVERTICAL);
    AddSettingCheck(this, options, "Logarithmic price scale", CPreferencesDlg::kLogScalePrice);
    AddSettingCheck(this, options, "Cross wire cursor", CPreferencesDlg::kCursorType);
    left->Add(options, 0, wxALL, 4);
    columns->Add(left, 1, wxEXPAND);

    auto* right = new wxBoxSizer(wxVERTICAL);
    const wxString formats[]
        = { "Dates displayed as MMMYY e.g. Jan06", NumericGridDateFormatLabel(thePreferences.GetUserDateFormat()) };
    m_dateFormat = new wxRadioBox(this, wxID_ANY, "Chart date format ", wxDefaultPosition, wxDefaultSize, 2,
        formats, 1);
    m_dateFormat->SetSelection(thePreferences.GetGridDateFormat() != 0 ? 1 : 0);
    m_dateFormat->Bind(
        wxEVT_RADIOBOX, [](wxCommandEvent& event) { thePreferences.SetGridDateFormat(event.GetInt()); });
    right->Add(m_dateFormat, 0, wxEXPAND | wxALL, 4);

    auto* start = new wxStaticBoxSizer(wxVERTICAL, this, "Chart default start date");
    m_openWithStartDate = AddSettingCheck(start->GetStaticBox(), start, "Open charts with this default start date:",
        CPreferencesDlg::kOpenChartWithDefaultStartDate);
    // Ticking the box stores the date now in the control, so the option does not take effect with
    // an older one.
    m_openWithStartDate->Bind(wxEVT_CHECKBOX, [this](wxCommandEvent& event) {
        if (event.IsChecked())
            TransferFromControls();
        event.Skip();
    });
    m_startDate = new CCustDateTimeCtrl(start->GetStaticBox(), kStartDateId);
    // Without a valid stored date the control keeps the date it was created with.
    if (thePreferences.GetChartDefaultStartDate().Valid())
        m_startDate->SetDate(thePreferences.GetChartDefaultStartDate());
    start->Add(m_startDate, 0, wxALL, 4);
    right->Add(start, 0, wxEXPAND | wxALL, 4);
    AddPreviewButton(this, right, kPreviewId);
    columns->Add(right, 1, wxEXPAND);
    top->Add(columns, 1, wxEXPAND | wxALL, 4);
    ShowHelpOnF1();
    SetSizer(top);
}

// Rebuilds the date list for the current mode, whose bound and conversion both differ from the
// other's. The mode must therefore be in thePreferences before this runs.
void CPrefAxesPropertyPage::FillDateLines()
{
    const bool everyNDays = thePreferences.GetXGridEveryNDays() != 0;
    const int bound = DateGridBound(m_chart ? &*m_chart : nullptr, everyNDays);
    const int choice = DateGridChoiceFor(thePreferences.GetNumXGridLines(), everyNDays, bound);
    Fill(m_dateLines, bound, choice);
    // Stores the number that the selected entry stands for, so that the setting agrees with what
    // the list shows. With no entry to select, the stored number is left alone.
    if (choice > 0)
        thePreferences.SetNumXGridLines(DateGridValueFrom(choice, everyNDays));
}

void CPrefAxesPropertyPage::ShowModeLabels()
{
    const bool everyNDays = thePreferences.GetXGridEveryNDays() != 0;
    m_dateLabel->SetLabel(everyNDays ? "Date grid line every" : "Number of date lines");
    m_unitLabel->SetLabel(everyNDays ? "days" : "");
}

void CPrefAxesPropertyPage::SetEveryNDays(bool everyNDays)
{
    // Each mode brings back its own count as last saved.
    int value = 0;
    // The two modes are saved under separate names, which is why the registry is read here:
    // thePreferences holds only one number at a time.
    const char* name = everyNDays ? setting::XGridEveryNDaysValue : setting::NumXGridLines;
    // A missing or non-positive saved value leaves the current number in place, and FillDateLines
    // then fits it to the new mode.
    if (GetRegValueInt(HKEY_CURRENT_USER, kKelvaneSettingsKey, name, &value) == ERROR_SUCCESS && value > 0)
        thePreferences.SetNumXGridLines(value);
    // The mode goes in before the two calls below, as both read it back from thePreferences.
    thePreferences.SetXGridEveryNDays(everyNDays ? 1 : 0);
    ShowModeLabels();
    FillDateLines();
}

void CPrefAxesPropertyPage::OnShown()
{
    // Entry 1 is the numeric format, whose label depends on the user's date format. It is rebuilt
    // here because the text set in the constructor may be out of date by now.
    m_dateFormat->SetString(1, NumericGridDateFormatLabel(thePreferences.GetUserDateFormat()));
}

void CPrefAxesPropertyPage::TransferFromControls()
{
    // Text still being typed has to be taken over first, or GetDate would miss it.
    m_startDate->TakeTypedText();
    // An invalid date is not stored, and the earlier default remains.
    if (m_startDate->GetDate().Valid())
        thePreferences.SetChartDefaultStartDate(m_startDate->GetDate());
}
