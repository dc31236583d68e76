/*
 * Lets the user set whether, how often and when the regular update runs, and hands the choices to
 * ScheduleUpdateLogic. The constructor fills the controls from the stored settings, and nothing is
 * written until OK is pressed. OK gathers the controls into a ScheduleChoices and closes the
 * window only if the logic accepts them. The selected frequency is kept in a member that the radio
 * buttons' handlers update, and it also decides whether the day can be chosen.
 */
#include "database/schedule_reg_data_updt_dlg.h"

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/radiobut.h>
#include <wx/sizer.h>
#include <wx/stattext.h>

#include "database/dialog_button_row.h"
#include "database/hour_minute_ctrl.h"
#include "platform/clock.h"
#include "platform/process.h"

CScheduleRegDataUpdtDlg::CScheduleRegDataUpdtDlg(wxWindow* parent, platform::CommandRunner& runner)
    : wxDialog(parent, wxID_ANY, ScheduleUpdateLogic::Caption(1))
    , m_logic(runner, platform::OwnProgramFolder())
{
    const ScheduleChoices stored = ScheduleUpdateLogic::ReadChoices();
    auto* column = new wxBoxSizer(wxVERTICAL);
    m_enable = new wxCheckBox(this, wxID_ANY, "Enable a regular data update schedule");
    column->Add(m_enable, wxSizerFlags().Border());

    auto* frequencyRow = new wxBoxSizer(wxHORIZONTAL);
    const char* labels[] = {"&Daily", "&Weekly", "&Monthly"};
    // The index is the frequency as stored: 0 daily, 1 weekly, 2 monthly. Only the first button
    // carries wxRB_GROUP, which puts all three in one group.
    for (int i = 0; i < 3; ++i) {
        m_frequencies[i] = new wxRadioButton(this, wxID_ANY, labels[i], wxDefaultPosition, wxDefaultSize,
            i == 0 ? wxRB_GROUP : 0);
        frequencyRow->Add(m_frequencies[i], wxSizerFlags().Border(wxRIGHT));
        m_frequencies[i]->Bind(wxEVT_RADIOBUTTON, [this, i](wxCommandEvent&) {
            m_frequency = i;
            EnableScheduleControls();
        });
    }
    column->Add(frequencyRow, wxSizerFlags().Border(wxLEFT | wxRIGHT));

    auto* grid = new wxFlexGridSizer(2, wxSize(8, 6));
    grid->Add(new wxStaticText(this, wxID_ANY, "Time:"), wxSizerFlags().CenterVertical());
    m_time = new CHourMinuteCtrl(this, wxID_ANY);
    grid->Add(m_time);
    grid->Add(new wxStaticText(this, wxID_ANY, "Day:"), wxSizerFlags().CenterVertical());
    m_day = new wxChoice(this, wxID_ANY);
    // Sunday must come first: the position in the list is the weekday number, from 0 for Sunday to
    // 6 for Saturday, that is stored and matched against the calendar.
    for (const char* day : {"Sunday", "Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday"})
        m_day->Append(day);
    grid->Add(m_day);
    column->Add(grid, wxSizerFlags().Border());
    column->Add(new wxStaticText(this, wxID_ANY, "To update more frequently than daily you should configure Pulldock"),
        wxSizerFlags().Border());
    wxButton* ok = AddButtonRowAndFit(this, column, nullptr);

    m_enable->SetValue(stored.enabled);
    // Setting a radio button from code sends no event, so the member is set by hand here, and
    // EnableScheduleControls is called below for the same reason.
    m_frequency = stored.frequency;
    m_frequencies[m_frequency]->SetValue(true);
    m_time->SetTime(stored.hour, stored.minute);
    m_day->SetSelection(stored.weekDay);
    EnableScheduleControls();
    m_enable->Bind(wxEVT_CHECKBOX, [this](wxCommandEvent&) { EnableScheduleControls(); });
    ok->Bind(wxEVT_BUTTON, &CScheduleRegDataUpdtDlg::OnOk, this);
    CentreOnParent();
}

// The type reaches the logic only when OK is pressed, so call this before the dialog is shown.
void CScheduleRegDataUpdtDlg::SetUpdateType(int type)
{
    m_updateType = type;
    SetTitle(ScheduleUpdateLogic::Caption(type));
}

ScheduleChoices CScheduleRegDataUpdtDlg::Choices() const
{
    ScheduleChoices choices;
    choices.enabled = m_enable->GetValue();
    choices.frequency = m_frequency;
    m_time->GetTime(&choices.hour, &choices.minute);
    choices.weekDay = m_day->GetSelection();
    return choices;
}

void CScheduleRegDataUpdtDlg::EnableScheduleControls()
{
    const bool on = m_enable->GetValue();
    for (wxRadioButton* button : m_frequencies)
        button->Enable(on);
    m_time->Enable(on);
    // A daily update has no day.
    m_day->Enable(on && m_frequency != 0);
}

// When Accept returns false the dialog stays open with the choices as they are. The event is not
// skipped, so the standard handling of the button does not close the window.
void CScheduleRegDataUpdtDlg::OnOk(wxCommandEvent&)
{
    if (m_logic.Accept(Choices(), m_updateType, platform::LocalNow()))
        EndModal(wxID_OK);
}
