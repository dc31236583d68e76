#pragma once
// The parameter dialog of an indicator, laid out in code from its model's
// fields: a list box per period or real value, a colour button per colour, the
// average-type choice, check boxes, "Separate chart", Preview, OK and Cancel.

#include <vector>

#include <wx/dialog.h>

class wxTextCtrl;

#include "charts/indicator_dlg_model.h"
#include "foundation/dlg_showing_indicator.h"

class CIndicatorParamDlg : public wxDialog {
public:
    enum { kPreviewId = 1009, kSeparateId = 1013, kChooseSecurityId = 1067 };

    CIndicatorParamDlg(wxWindow* parent, IndicatorDlgModel& model);

    // The control of a field of the layout, for the tests.
    wxWindow* FieldControl(int field) const { return m_controls[field]; }

private:
    // Takes every control's value into the model.
    void ReadControls();
    void OnPreview(wxCommandEvent& event);
    void OnOk(wxCommandEvent& event);
    void OnSeparate(wxCommandEvent& event);
    // "...": the security selection; then Preview and OK follow whether one is chosen.
    void OnChooseSecurity(wxCommandEvent& event);
    // Enables what the model allows now.
    void UpdateEnabling();

    CDlgShowingIndicator m_showing;
    IndicatorDlgModel& m_model;
    std::vector<wxWindow*> m_controls;
    wxWindow* m_separate = nullptr;
    wxWindow* m_preview = nullptr;
    wxWindow* m_ok = nullptr;
    wxTextCtrl* m_securityName = nullptr;
};
