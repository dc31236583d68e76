/*
 * Builds a window from the field descriptions of one indicator row, one labelled control for each
 * field, and edits the values in its own IndicatorDefaults object. A colour, average type or flag
 * goes into that object as soon as it is clicked, while typed numbers and codes stay in their
 * boxes until OK. OK then passes the boxes to Take in field order and calls Save, the one step
 * that writes to the registry. Fields and controls are matched by index alone, so both lists must
 * keep the same order.
 */
#include "app/indicator_settings_dlg.h"

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/radiobox.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include "foundation/ui/endable_message_box.h"
#include "shell/color_button.h"
#include "shell/cust_edit_ctrl.h"
#include "shell/help_requests.h"

CIndicatorSettingsDlg::CIndicatorSettingsDlg(wxWindow* parent, const IndicatorRow& row)
    : wxDialog(parent, wxID_ANY, row.caption)
    , m_defaults(row)
{
    auto* top = new wxBoxSizer(wxVERTICAL);
    auto* grid = new wxFlexGridSizer(2, 6, 8);
    grid->AddGrowableCol(1);
    for (int i = 0; i < m_defaults.FieldCount(); ++i) {
        const IndicatorField& field = m_defaults.Field(i);
        wxWindow* control = nullptr;
        switch (field.kind) {
        case ParamKind::Colour: {
            auto* button = new CColorButton(this, wxID_ANY, static_cast<ColourValue>(m_defaults.Number(i)));
            // The handlers capture the index by value because they run long after this loop and
            // its variable are gone.
            button->Bind(wxEVT_BUTTON, [this, i, button](wxCommandEvent&) {
                m_defaults.SetNumber(i, button->GetColour());
            });
            control = button;
            break;
        }
        case ParamKind::AverageType: {
            const wxString types[] = { "Simple", "Linearly weighted", "Exponentially weighted" };
            auto* box = new wxRadioBox(this, wxID_ANY, "", wxDefaultPosition, wxDefaultSize, 3, types, 1);
            const int type = static_cast<int>(m_defaults.Number(i));
            // The registry may hold a number that is no list entry; SetSelection needs a valid
            // index, so a stored 7, for example, selects entry 0.
            box->SetSelection(type >= 0 && type <= 2 ? type : 0);
            box->Bind(wxEVT_RADIOBOX, [this, i](wxCommandEvent& event) { m_defaults.SetNumber(i, event.GetInt()); });
            control = box;
            break;
        }
        case ParamKind::Flag: {
            auto* check = new wxCheckBox(this, wxID_ANY, "");
            check->SetValue(m_defaults.Number(i) != 0);
            check->Bind(wxEVT_CHECKBOX, [this, i](wxCommandEvent& event) {
                m_defaults.SetNumber(i, event.IsChecked() ? 1 : 0);
            });
            control = check;
            break;
        }
        case ParamKind::Code:
            control = new wxTextCtrl(this, wxID_ANY, m_defaults.Shown(i));
            break;
        // Whole, odd, real and fixed numbers share this box. It filters what can be typed; the
        // check against the field's limits is left to Take when OK is pressed.
        default: {
            auto* edit = new CCustEditCtrl(this, wxID_ANY, m_defaults.Shown(i));
            edit->SetIntegerOnly(field.kind != ParamKind::Real);
            edit->SetPositiveOnly(true);
            // The automatic box size is only shown.
            edit->Enable(field.kind != ParamKind::FixedReal);
            control = edit;
            break;
        }
        }
        // Added for each kind of field, so that m_controls[i] belongs to Field(i); OnOk relies on
        // it.
        m_controls.push_back(control);
        grid->Add(new wxStaticText(this, wxID_ANY, field.label), 0, wxALIGN_CENTER_VERTICAL);
        grid->Add(control, 0, wxEXPAND);
    }
    top->Add(grid, 1, wxEXPAND | wxALL, 10);
    // The test is for null, not for empty text: an empty topic still gets a Help button.
    top->Add(CreateStdDialogButtonSizer(wxOK | wxCANCEL | (row.help ? wxHELP : 0)), 0, wxEXPAND | wxALL, 8);
    if (row.help)
        BindHelpTopic(*this, row.help);
    SetSizerAndFit(top);
    // This handler does not call Skip, so wxDialog's own OK handling does not run and a refused
    // value can keep the window open.
    Bind(wxEVT_BUTTON, &CIndicatorSettingsDlg::OnOk, this, wxID_OK);
    CentreOnParent();
}

// Stops at the first refused value and puts the focus in its box. Values taken before it stay in
// m_defaults but are not yet stored, so Cancel still drops them.
void CIndicatorSettingsDlg::OnOk(wxCommandEvent&)
{
    for (int i = 0; i < m_defaults.FieldCount(); ++i) {
        const ParamKind kind = m_defaults.Field(i).kind;
        auto* text = dynamic_cast<wxTextCtrl*>(m_controls[i]);
        // Controls without text gave their value when clicked. A fixed number is shown rounded, so
        // reading it back could replace the exact one.
        if (!text || kind == ParamKind::FixedReal)
            continue;
        std::string error;
        if (!m_defaults.Take(i, text->GetValue().ToStdString(), &error)) {
            EndableMessageBox(error, GetTitle(), wxOK | wxICON_EXCLAMATION, this);
            text->SetFocus();
            return;
        }
    }
    if (!m_defaults.Save())
        EndableMessageBox("The settings could not be saved.", GetTitle(), wxOK | wxICON_ERROR, this);
    EndModal(wxID_OK);
}
