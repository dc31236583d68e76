/*
 * Builds the parameter dialog from the model's layout and carries values between its controls and
 * the model. The constructor makes one control per field, in field order, so that one index finds
 * a field and its control. Handlers that depend on typed values call ReadControls first, since the
 * model decides from its own values what to preview, accept or enable. UpdateEnabling then shows
 * that decision on the buttons and on the averaged period. The model is held by reference and must
 * outlive the dialog.
 */
#include "charts/indicator_param_dlg.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/combobox.h>
#include <wx/radiobox.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include "database/price_access.h"
#include "database/select_companies_dlg.h"
#include "foundation/ui/title_width.h"
#include "shell/color_button.h"
#include "shell/help_requests.h"
#include "shell/wheel_over_control.h"

namespace {

// The real format pads to five characters and Trim takes the blanks off again: 0.5 becomes "0.50 "
// and then "0.50". Other kinds drop any fraction.
wxString EntryText(IndicatorDlgField::Kind kind, double value)
{
    char text[32];
    if (kind == IndicatorDlgField::Real)
        std::snprintf(text, sizeof text, "%-5.2f", value);
    else
        std::snprintf(text, sizeof text, "%-d", static_cast<int>(value));
    return wxString::FromAscii(text).Trim();
}

// The box is editable, so a period that the shown entries leave out stays in it as text, with no
// entry selected.
wxComboBox* MakeList(wxWindow* parent, const IndicatorDlgField& field, double value)
{
    const std::vector<double> shown = ShownListEntries(field.list);
    wxArrayString entries;
    for (double entry : shown)
        entries.Add(EntryText(field.kind, entry));
    auto* box = new wxComboBox(parent, wxID_ANY, EntryText(field.kind, value), wxDefaultPosition, wxDefaultSize,
        entries, wxCB_DROPDOWN);
    // The list shows the entry of the value; a real value its nearest entry,
    // when that lies within half a step (a long list's value may not be shown).
    const int nearest = NearestEntry(shown, value);
    // The step comes from the full list, as the shown one may have wider gaps. With entries 0.5,
    // 1.0, 1.5 the half step is 0.25, so 1.2 selects 1.0; the 1e-9 forgives rounding at the exact
    // middle.
    const double halfStep = field.list.size() > 1 ? (field.list[1] - field.list[0]) / 2 : 0.0;
    if (nearest >= 0
        && (field.kind == IndicatorDlgField::Real ? std::fabs(shown[nearest] - value) <= halfStep + 1e-9
                                                  : shown[nearest] == value))
        box->SetSelection(nearest);
    StepListByWheel(*box);
    return box;
}

} // namespace

CIndicatorParamDlg::CIndicatorParamDlg(wxWindow* parent, IndicatorDlgModel& model)
    : wxDialog(parent, wxID_ANY, wxString::FromAscii(model.Layout().caption.c_str()))
    , m_model(model)
{
    const IndicatorDlgLayout& layout = model.Layout();
    // Two columns: every row must add exactly two items, or the labels and controls after it slip
    // by a column.
    auto* grid = new wxFlexGridSizer(2, 6, 8);
    if (layout.securityField) {
        auto* row = new wxBoxSizer(wxHORIZONTAL);
        m_securityName = new wxTextCtrl(this, wxID_ANY, wxString::FromAscii(model.SecurityName().c_str()),
            wxDefaultPosition, wxSize(220, -1), wxTE_READONLY);
        auto* choose = new wxButton(this, kChooseSecurityId, "...", wxDefaultPosition, wxDefaultSize, wxBU_EXACTFIT);
        choose->Bind(wxEVT_BUTTON, &CIndicatorParamDlg::OnChooseSecurity, this);
        row->Add(m_securityName, 1, wxRIGHT, 4);
        row->Add(choose);
        grid->Add(new wxStaticText(this, wxID_ANY, "Security or Index"), 0, wxALIGN_CENTER_VERTICAL);
        grid->Add(row, 0, wxEXPAND);
    }
    for (const IndicatorDlgField& field : layout.fields) {
        const double value = model.Values()[field.valueIndex];
        const wxString label = wxString::FromAscii(field.label.c_str());
        wxWindow* control = nullptr;
        switch (field.kind) {
        case IndicatorDlgField::Colour:
            control = new CColorButton(this, wxID_ANY, static_cast<ColourValue>(value));
            break;
        case IndicatorDlgField::Period:
        case IndicatorDlgField::Real:
            control = MakeList(this, field, value);
            break;
        case IndicatorDlgField::AverageType: {
            const wxString kinds[] = { "Simple", "Linearly weighted", "Exponentially weighted" };
            auto* radios = new wxRadioBox(this, wxID_ANY, label, wxDefaultPosition, wxDefaultSize, 3, kinds, 1);
            // A value outside 0 to 2 is pulled to the nearest choice, so that the radio box gets a
            // valid index.
            radios->SetSelection(std::max(0, std::min(2, static_cast<int>(value))));
            control = radios;
            break;
        }
        case IndicatorDlgField::Check: {
            auto* check = new wxCheckBox(this, wxID_ANY, label);
            check->SetValue(value != 0);
            // The switch of the average acts at once. The values go to the model first, because
            // UpdateEnabling reads the switch there and not from the box.
            if (field.valueIndex == layout.averageSwitch)
                check->Bind(wxEVT_CHECKBOX, [this](wxCommandEvent&) {
                    ReadControls();
                    UpdateEnabling();
                });
            control = check;
            break;
        }
        }
        const bool labelled = field.kind == IndicatorDlgField::Colour || field.kind == IndicatorDlgField::Period
            || field.kind == IndicatorDlgField::Real;
        // Radio and check boxes carry their own label; the empty text fills the first column
        // beside them.
        grid->Add(labelled ? new wxStaticText(this, wxID_ANY, label) : new wxStaticText(this, wxID_ANY, ""), 0,
            wxALIGN_CENTER_VERTICAL);
        grid->Add(control, 0, wxEXPAND);
        m_controls.push_back(control);
    }
    auto* top = new wxBoxSizer(wxVERTICAL);
    top->Add(grid, 0, wxALL | wxEXPAND, 10);
    if (layout.separateBox) {
        auto* separate = new wxCheckBox(this, kSeparateId, "Separate chart");
        separate->Bind(wxEVT_CHECKBOX, &CIndicatorParamDlg::OnSeparate, this);
        top->Add(separate, 0, wxLEFT | wxRIGHT, 10);
        m_separate = separate;
    }
    auto* buttons = new wxBoxSizer(wxHORIZONTAL);
    if (layout.previewButton) {
        m_preview = new wxButton(this, kPreviewId, wxString::FromAscii(layout.previewCaption.c_str()));
        m_preview->Bind(wxEVT_BUTTON, &CIndicatorParamDlg::OnPreview, this);
        buttons->Add(m_preview, 0, wxRIGHT, 6);
    }
    auto* ok = new wxButton(this, wxID_OK, "OK");
    m_ok = ok;
    ok->Bind(wxEVT_BUTTON, &CIndicatorParamDlg::OnOk, this);
    buttons->Add(ok, 0, wxRIGHT, 6);
    buttons->Add(new wxButton(this, wxID_CANCEL, "Cancel"));
    // Tests whether a topic is given, not whether it is empty: an empty topic still gets the
    // button and opens the index.
    if (layout.help) {
        buttons->Add(new wxButton(this, wxID_HELP, "&Help"), 0, wxLEFT, 6);
        BindHelpTopic(*this, *layout.help);
    }
    top->Add(buttons, 0, wxALL | wxALIGN_RIGHT, 10);
    SetSizerAndFit(top);
    WidenToShowTitle(*this);
    ok->SetDefault();
    UpdateEnabling();
}

// Uses m_ok without a null test, so it can run only once the buttons exist; m_preview is null when
// the layout has no Preview button.
void CIndicatorParamDlg::UpdateEnabling()
{
    if (m_preview)
        m_preview->Enable(m_model.PreviewEnabled());
    m_ok->Enable(m_model.Ready());
    const IndicatorDlgLayout& layout = m_model.Layout();
    // Without a switch its index is -1, which must not reach the lookup in Values() below.
    if (layout.averageSwitch < 0)
        return;
    for (std::size_t i = 0; i < layout.fields.size(); ++i)
        if (layout.fields[i].valueIndex == layout.averagedPeriod && layout.fields[i].kind == IndicatorDlgField::Period)
            m_controls[i]->Enable(m_model.Values()[layout.averageSwitch] != 0);
}

// A selection without a code changes nothing. A code without a known name is stored with an empty
// name, so Ready() is false and Preview and OK are disabled.
void CIndicatorParamDlg::OnChooseSecurity(wxCommandEvent&)
{
    CSelectCompaniesDlg select(this);
    select.SetSingleSelection();
    if (select.ShowModal() == wxID_OK && select.GetSelectedCode()[0] != '\0') {
        const char* name = GetSecurityName(select.GetSelectedCode());
        m_model.SetSecurity(select.GetSelectedCode(), name ? name : "");
        m_securityName->SetValue(wxString::FromAscii(m_model.SecurityName().c_str()));
    }
    UpdateEnabling();
}

void CIndicatorParamDlg::ReadControls()
{
    const IndicatorDlgLayout& layout = m_model.Layout();
    for (std::size_t i = 0; i < layout.fields.size(); ++i) {
        const IndicatorDlgField& field = layout.fields[i];
        // The casts below rely on the constructor having made this control type for the kind; a
        // new kind needs a case in both places.
        wxWindow* control = m_controls[i];
        double value = 0;
        switch (field.kind) {
        case IndicatorDlgField::Colour:
            value = static_cast<CColorButton*>(control)->GetColour();
            break;
        case IndicatorDlgField::Period:
            // The leading number of the text; a text that is no number reads as 0.
            value = std::atoi(static_cast<wxComboBox*>(control)->GetValue().ToAscii());
            break;
        case IndicatorDlgField::Real:
            value = std::atof(static_cast<wxComboBox*>(control)->GetValue().ToAscii());
            break;
        case IndicatorDlgField::AverageType:
            value = static_cast<wxRadioBox*>(control)->GetSelection();
            break;
        case IndicatorDlgField::Check:
            value = static_cast<wxCheckBox*>(control)->GetValue() ? 1 : 0;
            break;
        }
        m_model.SetValue(field.valueIndex, value);
    }
    if (m_separate)
        m_model.SetSeparate(static_cast<wxCheckBox*>(m_separate)->GetValue());
}

// The controls are read only now, as typing in a field does not reach the model by itself.
void CIndicatorParamDlg::OnPreview(wxCommandEvent&)
{
    ReadControls();
    m_model.Preview();
}

void CIndicatorParamDlg::OnSeparate(wxCommandEvent&)
{
    ReadControls();
    UpdateEnabling();
}

// The event is not skipped, so wxDialog's own handling of OK does not run and the dialog stays
// open unless EndModal below is reached.
void CIndicatorParamDlg::OnOk(wxCommandEvent&)
{
    ReadControls();
    // Checked before Accept so that the field can be pointed out: with 500 typed for a list ending
    // at 200 the bell rings, that box gets the focus and nothing is drawn.
    const int bad = m_model.FirstPeriodOutsideList();
    if (bad >= 0) {
        wxBell();
        m_controls[bad]->SetFocus();
        return;
    }
    // The chart may refuse it (another security's curve that is the chart's own).
    if (m_model.Accept())
        EndModal(wxID_OK);
}
