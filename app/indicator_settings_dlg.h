#pragma once
// The settings window of one indicator on the chart-layout page: its colours,
// periods, average type and options as a new chart uses them. OK checks every
// typed value and writes them all; Cancel writes nothing.

#include <vector>

#include <wx/dialog.h>

#include "app/indicator_defaults.h"
#include "foundation/dlg_showing_indicator.h"

class CIndicatorSettingsDlg : public wxDialog {
public:
    CIndicatorSettingsDlg(wxWindow* parent, const IndicatorRow& row);

    IndicatorDefaults& Defaults() { return m_defaults; }
    // The control of a field, for the tests.
    wxWindow* FieldControl(int index) const { return m_controls[index]; }

private:
    void OnOk(wxCommandEvent& event);

    CDlgShowingIndicator m_showing;
    IndicatorDefaults m_defaults;
    std::vector<wxWindow*> m_controls;
};
