/*
 * Builds the controls from the values given and keeps those values in members until the controls
 * are read back in one go. OK first checks the typed period; a refusal leaves both the dialog and
 * the members as they were, while an accepted one is read and the event passed on to close the
 * dialog. Hiding a control or changing the explanation alters the space needed, so each such call
 * fits the window again.
 */
#include "charts/single_range_3rad_dlg.h"

#include <cstdlib>
#include <string>

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/combobox.h>
#include <wx/radiobut.h>
#include <wx/sizer.h>
#include <wx/statbox.h>
#include <wx/stattext.h>

#include "charts/indicator_dlg_model.h"
#include "foundation/formatted_text.h"
#include "foundation/ui/centre_cursor.h"
#include "foundation/ui/cp1252_text.h"
#include "foundation/ui/endable_message_box.h"
#include "foundation/ui/title_width.h"
#include "shell/color_button.h"
#include "shell/wheel_over_control.h"

CSingleRange3RadDlg::CSingleRange3RadDlg(const std::string& caption, const std::string& prompt,
    const std::array<std::string, 3>& typeCaptions, ColourValue colour, int period, int averageType,
    bool oddPeriods, wxWindow* parent)
    : wxDialog(parent, wxID_ANY, FromCp1252(caption))
    , m_period(period)
    , m_averageType(averageType)
    , m_colour(colour)
{
    wxArrayString periods;
    // Stays wxNOT_FOUND when the given period is not among the choices, for instance an even one
    // in a list of odd periods. The box then shows it as typed text with no entry selected.
    int preset = wxNOT_FOUND;
    for (const double entry : PeriodList(kMinPeriod, kPeriodLimit - 1, oddPeriods)) {
        const int choice = static_cast<int>(entry);
        if (choice == period)
            preset = static_cast<int>(periods.size());
        periods.Add(wxString::Format("%d", choice));
    }
    m_periodBox = new wxComboBox(this, kPeriodId, wxString::Format("%d", period), wxDefaultPosition,
        wxSize(90, -1), periods, wxCB_DROPDOWN);
    // The limit is in characters: 999 has three digits, so a fourth cannot be typed.
    m_periodBox->SetMaxLength(std::to_string(kMaxTypedPeriod).size());
    if (preset != wxNOT_FOUND)
        m_periodBox->SetSelection(preset);
    StepListByWheel(*m_periodBox);
    auto* periodRow = new wxBoxSizer(wxHORIZONTAL);
    periodRow->Add(
        new wxStaticText(this, kPeriodLabelId, FromCp1252(prompt)), 0, wxALIGN_CENTER_VERTICAL | wxRIGHT, 8);
    periodRow->Add(m_periodBox, 0, wxALIGN_CENTER_VERTICAL);

    auto* types = new wxStaticBoxSizer(wxVERTICAL, this, "Average type");
    types->GetStaticBox()->SetId(kTypeGroupId);
    // The ids run on from kFirstTypeId in the order of the average types. wxRB_GROUP on the first
    // button alone makes the three one group, in which choosing one clears the others.
    for (int i = 0; i < 3; ++i) {
        m_types[static_cast<size_t>(i)] = new wxRadioButton(types->GetStaticBox(), kFirstTypeId + i,
            FromCp1252(typeCaptions[static_cast<size_t>(i)]), wxDefaultPosition, wxDefaultSize,
            i == 0 ? wxRB_GROUP : 0);
        types->Add(m_types[static_cast<size_t>(i)], 0, wxALL, 3);
    }
    // A type outside 0 to 2 selects the first button; m_averageType itself keeps the given value
    // until ReadControls runs.
    m_types[averageType >= 0 && averageType < 3 ? static_cast<size_t>(averageType) : 0]->SetValue(true);

    m_colourButton = new CColorButton(this, kColourId, colour);
    m_colourLabel = new wxStaticText(this, kColourLabelId, "Colour");
    auto* colourRow = new wxBoxSizer(wxHORIZONTAL);
    colourRow->Add(m_colourButton, 0, wxRIGHT | wxALIGN_CENTER_VERTICAL, 8);
    colourRow->Add(m_colourLabel, 0, wxALIGN_CENTER_VERTICAL);
    m_separateCheck = new wxCheckBox(this, kSeparateChartId, "Separate chart");
    m_drawCurve = new wxButton(this, kDrawCurveId, "&Draw Curve");
    m_explanation = new wxStaticText(this, kExplanationId, wxString());

    auto* sizer = new wxBoxSizer(wxVERTICAL);
    sizer->Add(periodRow, 0, wxALL, 10);
    sizer->Add(types, 0, wxLEFT | wxRIGHT | wxEXPAND, 10);
    sizer->Add(colourRow, 0, wxALL, 10);
    sizer->Add(m_separateCheck, 0, wxLEFT | wxRIGHT, 10);
    sizer->Add(m_drawCurve, 0, wxALL, 10);
    sizer->Add(m_explanation, 0, wxALL | wxEXPAND, 10);
    sizer->Add(CreateSeparatedButtonSizer(wxOK | wxCANCEL), 0, wxALL | wxEXPAND, 10);
    SetSizer(sizer);
    Refit();

    // Without a chart to draw on, the button only takes the values, as OK does.
    m_drawCurve->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { ReadControls(); });
    // Handled here ahead of wxDialog's own treatment of OK, so the period can be checked before
    // the dialog closes.
    Bind(wxEVT_BUTTON, &CSingleRange3RadDlg::OnOk, this, wxID_OK);
    CentreCursorOnControlWhenShown(this, wxID_OK);
}

void CSingleRange3RadDlg::HideDrawCurveButton()
{
    m_drawCurve->Hide();
    Refit();
}

void CSingleRange3RadDlg::HideSeparateChartCheck()
{
    // ReadControls still reads the hidden box, which nothing here ticks, so GetSeparateChart stays
    // false.
    m_separateCheck->Hide();
    Refit();
}

void CSingleRange3RadDlg::HideColour()
{
    // The hidden button is still read, so it goes on supplying the colour.
    m_colourButton->Hide();
    m_colourLabel->Hide();
    Refit();
}

void CSingleRange3RadDlg::SetExplanationText(const std::string& text)
{
    m_explanation->SetLabel(LabelFromCp1252(text));
    Refit();
}

int CSingleRange3RadDlg::PeriodFromText(const std::string& text)
{
    // strtol skips leading blanks and stops at the first character that is no digit: "20 days"
    // gives 20, "12.5" gives 12 and "abc" gives 0.
    return static_cast<int>(std::strtol(text.c_str(), nullptr, 10));
}

bool CSingleRange3RadDlg::IsAveragePeriod(int period)
{
    // The upper bound is needed besides the box's length limit, since the constructor takes the
    // caller's period unchecked.
    return period >= kMinPeriod && period <= kMaxTypedPeriod;
}

std::string CSingleRange3RadDlg::PeriodRefusal(const std::string& typed)
{
    const std::string ask
        = FormattedText("Please type a whole number of days from %d to %d.", kMinPeriod, kMaxTypedPeriod);
    // An empty text, or one of blanks and tabs only, has nothing worth quoting back and gets a
    // message of its own.
    if (typed.find_first_not_of(" \t") == std::string::npos)
        return "The moving average needs a period. " + ask;
    return "A moving average cannot have a period of \"" + typed + "\".\n" + ask;
}

// A period no average can have (0, 1, text that is no number) is refused and
// left in the box to mend, never taken as an average that draws nothing.
void CSingleRange3RadDlg::OnOk(wxCommandEvent& event)
{
    // The text is kept as typed so that the refusal can quote it, where the number alone would
    // turn "abc" into 0.
    const std::string typed = ToCp1252(m_periodBox->GetValue());
    if (!IsAveragePeriod(PeriodFromText(typed))) {
        EndableMessageBox(FromCp1252(PeriodRefusal(typed)), "Warning", wxOK | wxICON_EXCLAMATION, this);
        m_periodBox->SetFocus();
        m_periodBox->SelectAll();
        // Returning without Skip ends the event here, so the dialog stays open and the members are
        // untouched.
        return;
    }
    // Must come before the event is passed on: Skip lets wxDialog close with wxID_OK, and the
    // caller then reads the members.
    ReadControls();
    event.Skip();
}

void CSingleRange3RadDlg::ReadControls()
{
    m_period = PeriodFromText(ToCp1252(m_periodBox->GetValue()));
    // If no button were on, the earlier type would be kept.
    for (int i = 0; i < 3; ++i)
        if (m_types[static_cast<size_t>(i)]->GetValue())
            m_averageType = i;
    m_colour = m_colourButton->GetColour();
    m_separate = m_separateCheck->GetValue();
}

// Fitted to its controls, but never narrower than its caption ("Define Golden
// Cross Moving Average 1" is wider than the controls it asks with).
void CSingleRange3RadDlg::Refit()
{
    Layout();
    // Sets the smallest size to what the sizer needs now and resizes the window to it. Widening
    // for the title has to follow, or this call would shrink the window again.
    GetSizer()->SetSizeHints(this);
    WidenToShowTitle(*this);
}
