/*
 * Runs a dialog that asks for one number. The constructor shows the starting value, and OnOk
 * either stores the typed one in m_value and lets the dialog close, or calls Refuse and keeps it
 * open. Until a value is accepted, GetValue returns the starting one.
 */
#include "shell/single_value_dlg.h"

#include <wx/button.h>
#include <wx/sizer.h>
#include <wx/stattext.h>

#include "foundation/ui/centre_cursor.h"
#include "foundation/ui/cp1252_text.h"
#include "shell/cust_edit_ctrl.h"
#include "shell/numeric_text.h"

CSingleValueDlg::CSingleValueDlg(
    wxWindow* parent, const std::string& title, const std::string& label, double value)
    : wxDialog(parent, wxID_ANY, title.empty() ? wxString("Specify Value") : FromCp1252(title))
    , m_value(value)
{
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    sizer->Add(new wxStaticText(
                   this, kLabelId, label.empty() ? wxString("Specify the value:") : LabelFromCp1252(label)),
        0, wxLEFT | wxRIGHT | wxTOP, 12);
    m_field = new CCustEditCtrl(this, kValueId, FromCp1252(FormatNumericTextExactly(value)));
    sizer->Add(m_field, 0, wxALL | wxEXPAND, 12);
    m_refusal = new wxStaticText(this, kRefusalId, wxString());
    m_refusal->SetForegroundColour(*wxRED);
    sizer->Add(m_refusal, 0, wxLEFT | wxRIGHT | wxEXPAND, 12);
    sizer->Add(CreateSeparatedButtonSizer(wxOK | wxCANCEL), 0, wxALL | wxEXPAND, 12);
    SetSizerAndFit(sizer);
    // The width is measured from the built-in refusal, so that showing it later does not widen the
    // dialog.
    SetMinSize(wxSize(GetTextExtent("Please type a number such as 12.50.").x + 40, -1));
    Fit();
    m_field->SetFocus();
    m_field->SelectAll();
    Bind(wxEVT_BUTTON, &CSingleValueDlg::OnOk, this, wxID_OK);
    CentreCursorOnControlWhenShown(this, wxID_OK);
}

void CSingleValueDlg::RequireAboveZero(const std::string& refusal)
{
    // The refusal text doubles as the switch for the check in OnOk: with an empty one that check
    // stays off.
    m_field->SetPositiveOnly(true);
    m_notAboveZero = refusal;
}

void CSingleValueDlg::OnOk(wxCommandEvent& event)
{
    // Pasted text passes the box's key filter: OK checks the whole text by the box's rules.
    const std::optional<double> value = ParseNumericText(ToCp1252(m_field->GetValue()));
    // Comes before the general check so that a pasted "-5" gets the caller's wording.
    if (value && *value <= 0 && !m_notAboveZero.empty()) {
        Refuse(LabelFromCp1252(m_notAboveZero));
        return;
    }
    if (!value || !m_field->HoldsNumber()) {
        Refuse("Please type a number such as 12.50.");
        return;
    }
    m_value = *value;
    // Skip passes the click on to wxDialog's own OK handling, which closes the dialog; the
    // refusals above return without it.
    event.Skip();
}

void CSingleValueDlg::Refuse(const wxString& why)
{
    m_refusal->SetLabel(why);
    Fit();
    m_field->SetFocus();
    m_field->SelectAll();
    wxBell();
}
