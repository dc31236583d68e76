#pragma once
// The modal dialog that takes one date and one value of manual data. With a
// curve ("Add") each press of Add (or Enter) checks the point, adds it to the
// curve and reports it, so several points go in one after another; without one
// ("Edit") OK hands back the date and value, which must pass the check given.

#include <functional>
#include <optional>
#include <string>
#include <wx/dialog.h>

#include "foundation/cdate.h"
#include "foundation/dlg_showing_indicator.h"

class CCustDateTimeCtrl;
class CCustEditCtrl;
class CPDCurve;
class wxButton;
class wxStaticText;

class CDateAndValueDlg : public wxDialog {
public:
    using Added = std::function<void(const CDate& date, double value)>;
    // "" when the point may stand, else the text saying why not.
    using Check = std::function<std::string(const CDate& date, double value)>;

    // The curve is not owned; points added stay in it whatever the dialog ends with.
    CDateAndValueDlg(wxWindow* parent, const std::string& caption, CPDCurve* curve, Added added);

    // Before ShowModal.
    void HideAddButton() { m_hideAdd = true; }
    void SetDate(const CDate& date) { m_date = date; }
    void SetValue(double value) { m_value = value; }
    void SetCheck(Check check) { m_check = std::move(check); }

    int ShowModal() override;
    // After OK.
    CDate GetDate() const { return m_date; }
    double GetValue() const { return m_value; }

    // For the tests: what the user works.
    CCustDateTimeCtrl* Picker() const { return m_picker; }
    CCustEditCtrl* ValueEdit() const { return m_valueEdit; }
    wxStaticText* Status() const { return m_status; }
    void Add();
    int AddedCount() const;

private:
    void Open();
    // Nothing when the box holds text that is not a number; an empty box is 0.
    std::optional<double> TypedValue() const;
    void RefuseNotANumber();
    void Refuse(const std::string& problem);
    void OnOk(wxCommandEvent& event);
    void OnCancel(wxCommandEvent& event);

    CPDCurve* m_curve;
    Added m_added;
    Check m_check;
    bool m_hideAdd = false;
    bool m_opened = false;
    CDate m_date;
    double m_value = 0;
    int m_initialCount;
    CCustDateTimeCtrl* m_picker = nullptr;
    CCustEditCtrl* m_valueEdit = nullptr;
    wxButton* m_add = nullptr;
    wxStaticText* m_status = nullptr;
    CDlgShowingIndicator m_showing;
};
