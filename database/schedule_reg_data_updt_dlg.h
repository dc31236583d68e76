#pragma once
// The modal dialog that switches the regular automatic data update on or off
// and says how often and when it runs; its logic is ScheduleUpdateLogic.

#include <wx/dialog.h>

#include "database/schedule_update_logic.h"

class wxCheckBox;
class wxChoice;
class wxRadioButton;
class CHourMinuteCtrl;

class CScheduleRegDataUpdtDlg : public wxDialog {
public:
    explicit CScheduleRegDataUpdtDlg(wxWindow* parent,
        platform::CommandRunner& runner = platform::SystemCommandRunner());

    // 1: through the downloader (the default), 2: through the vendor account.
    void SetUpdateType(int type);
    int GetUpdateType() const { return m_updateType; }

    // The choices as the controls show them.
    ScheduleChoices Choices() const;

    // For the tests: the controls the user works.
    wxCheckBox* EnableBox() const { return m_enable; }
    wxRadioButton* FrequencyButton(int frequency) const { return m_frequencies[frequency]; }
    CHourMinuteCtrl* TimePicker() const { return m_time; }
    wxChoice* DayList() const { return m_day; }

private:
    void EnableScheduleControls();
    void OnOk(wxCommandEvent& event);

    wxCheckBox* m_enable = nullptr;
    wxRadioButton* m_frequencies[3] = {};
    CHourMinuteCtrl* m_time = nullptr;
    wxChoice* m_day = nullptr;
    int m_frequency = -1;
    int m_updateType = 1;
    ScheduleUpdateLogic m_logic;
};
