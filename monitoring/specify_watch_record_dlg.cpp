/*
 * Lets the user choose a security and define the alert on it. The entry being edited lives in
 * m_editor, which also decides which controls are enabled; ShowState copies both to the controls.
 * A choice of security, kind or parameters goes to the editor first and ShowState follows, while
 * typing in the name field updates the editor alone. For the parameters the editor is handed the
 * dialog itself, whose AskLevel and AskAverage put the questions. OK closes the dialog only when
 * the editor accepts the entry.
 */
#include "monitoring/specify_watch_record_dlg.h"

#include <wx/button.h>
#include <wx/choice.h>
#include <wx/sizer.h>
#include <wx/statbox.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include "charts/single_range_3rad_dlg.h"
#include "database/select_companies_dlg.h"
#include "foundation/ui/cp1252_text.h"
#include "foundation/ui/endable_message_box.h"
#include "monitoring/watch_record.h"
#include "shell/cust_edit_ctrl.h"
#include "shell/single_value_dlg.h"

namespace {

// The items of the alert-type list; an item's index is its kind.
const char* const kAlertTypes[] = { "None", "Above Price", "Below Price",
    "Price Curve Above Moving Average Curve ", "Price Curve Below Moving Average Curve",
    "Moving Average 1 Above Moving Average 2", "Just Indicate Latest Price" };

constexpr int kChooseDelayMs = 200;

} // namespace

// Without an entry to edit, the dialog starts by asking for the security.
CSpecifyWatchRecordDlg::CSpecifyWatchRecordDlg(wxWindow* parent)
    : wxDialog(parent, wxID_ANY, "Define Alert")
{
    CreateControls();
    Bind(wxEVT_TIMER, [this](wxTimerEvent&) { ChooseSecurity(); });
    // Closed before the chooser came up, it has no security to choose.
    Bind(wxEVT_SHOW, [this](wxShowEvent& event) {
        if (!event.IsShown())
            m_chooseTimer.Stop();
        event.Skip();
    });
    // Fires once, and from the event loop, so the dialog can appear before the modal chooser opens
    // over it.
    m_chooseTimer.StartOnce(kChooseDelayMs);
}

// The entry must be in the editor before CreateControls runs, since the controls take their first
// contents from it. No timer is started, as the security is already given.
CSpecifyWatchRecordDlg::CSpecifyWatchRecordDlg(const CWatchRecord& entry, wxWindow* parent)
    : wxDialog(parent, wxID_ANY, "Define Alert")
    , m_editor(entry)
{
    CreateControls();
    Bind(wxEVT_INIT_DIALOG, [this](wxInitDialogEvent& event) {
        // Only queues the focus change; Skip then lets the dialog's own initialisation run.
        StartOnAlertKinds();
        event.Skip();
    });
}

void CSpecifyWatchRecordDlg::CreateControls()
{
    auto* security = new wxStaticBoxSizer(wxHORIZONTAL, this, "Security");
    wxWindow* securityBox = security->GetStaticBox();
    m_securityName = new wxTextCtrl(securityBox, kSecurityNameId, FromCp1252(m_editor.GetName()),
        wxDefaultPosition, wxSize(220, -1), wxTE_READONLY);
    m_code = new wxTextCtrl(securityBox, kCodeId, FromCp1252(m_editor.GetCode()), wxDefaultPosition,
        wxSize(80, -1), wxTE_READONLY);
    auto* choose = new wxButton(securityBox, kChooseSecurityId, "...", wxDefaultPosition, wxSize(36, -1));
    security->Add(m_securityName, 1, wxALL | wxALIGN_CENTER_VERTICAL, 4);
    security->Add(m_code, 0, wxALL | wxALIGN_CENTER_VERTICAL, 4);
    security->Add(choose, 0, wxALL | wxALIGN_CENTER_VERTICAL, 4);

    auto* alert = new wxStaticBoxSizer(wxVERTICAL, this, "Specify Alert");
    m_alertGroup = alert->GetStaticBox();
    m_alertGroup->SetId(kAlertGroupId);
    wxArrayString types;
    for (const char* type : kAlertTypes)
        types.Add(type);
    m_alertType = new wxChoice(m_alertGroup, kAlertTypeId, wxDefaultPosition, wxSize(340, -1), types);
    m_parameters = new wxButton(m_alertGroup, kParametersId, "&Parameters");
    m_alertName = new wxTextCtrl(m_alertGroup, kAlertNameId, wxString(), wxDefaultPosition, wxSize(330, -1));
    alert->Add(m_alertType, 0, wxALL | wxEXPAND, 4);
    alert->Add(m_parameters, 0, wxALL, 4);
    alert->Add(new wxStaticText(m_alertGroup, wxID_ANY, "Name:"), 0, wxLEFT | wxRIGHT | wxTOP, 4);
    alert->Add(m_alertName, 0, wxALL | wxEXPAND, 4);

    auto* sizer = new wxBoxSizer(wxVERTICAL);
    sizer->Add(security, 0, wxALL | wxEXPAND, 8);
    sizer->Add(alert, 0, wxLEFT | wxRIGHT | wxEXPAND, 8);
    wxSizer* buttons = CreateButtonSizer(wxOK | wxCANCEL);
    sizer->Add(buttons, 0, wxALL | wxEXPAND, 8);
    SetSizerAndFit(sizer);
    // Looked up after the button sizer has created it; ShowState allows for its being null.
    m_ok = dynamic_cast<wxButton*>(FindWindow(wxID_OK));

    choose->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { ChooseSecurity(); });
    m_alertType->Bind(wxEVT_CHOICE, [this](wxCommandEvent& event) { SelectAlertType(event.GetSelection()); });
    m_parameters->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { RunParameters(); });
    // Keeps the editor's name in step with each keystroke, so OK has no need to read the field.
    m_alertName->Bind(wxEVT_TEXT,
        [this](wxCommandEvent&) { m_editor.SetAlertNameText(ToCp1252(m_alertName->GetValue())); });
    // Takes OK before the dialog's own handling, which runs only if OnOk skips the event.
    Bind(wxEVT_BUTTON, &CSpecifyWatchRecordDlg::OnOk, this, wxID_OK);
    ShowState();
    CentreOnParent();
}

void CSpecifyWatchRecordDlg::ShowState()
{
    m_securityName->ChangeValue(FromCp1252(m_editor.GetName()));
    m_code->ChangeValue(FromCp1252(m_editor.GetCode()));
    // SetSelection sends no choice event, so showing the state does not run SelectAlertType again.
    m_alertType->SetSelection(m_editor.GetSelectedKind());
    // ChangeValue, unlike SetValue, sends no text event, so the name shown is not fed back to the
    // editor as if typed.
    m_alertName->ChangeValue(FromCp1252(m_editor.GetAlertNameText()));
    m_alertGroup->Enable(m_editor.IsAlertGroupEnabled());
    m_alertType->Enable(m_editor.IsAlertGroupEnabled());
    m_parameters->Enable(m_editor.IsParametersEnabled());
    m_alertName->Enable(m_editor.IsNameEnabled());
    if (m_ok)
        m_ok->Enable(m_editor.IsOkEnabled());
}

void CSpecifyWatchRecordDlg::ChooseSecurity()
{
    // The button may have been pressed before the timer ran out; left running, it would bring up a
    // second chooser.
    m_chooseTimer.Stop();
    CSelectCompaniesDlg select(this);
    select.SetSingleSelection();
    if (select.ShowModal() != wxID_OK)
        return;
    // Reached only after OK, so cancelling the chooser keeps the security the editor had.
    m_editor.SetSecurity(select.GetSelectedName(), select.GetSelectedCode());
    ShowState();
    StartOnAlertKinds();
}

void CSpecifyWatchRecordDlg::StartOnAlertKinds()
{
    // After the dialog has given the keyboard to its default button, as it
    // does when shown and when a question over it closes.
    CallAfter([this] {
        // Checked when the queued call runs, not when it is queued, because the list may be
        // disabled by then.
        if (m_alertType->IsEnabled())
            m_alertType->SetFocus();
    });
}

void CSpecifyWatchRecordDlg::SelectAlertType(int kind)
{
    // The editor tells whether the new kind needs its parameters asked at once. The controls are
    // refreshed before that, so they already show the kind while the question is open.
    const bool askNow = m_editor.SelectKind(kind);
    ShowState();
    if (askNow)
        RunParameters();
}

void CSpecifyWatchRecordDlg::RunParameters()
{
    m_editor.RunParameters(*this);
    // Refreshes whatever the outcome, as the name and the OK button may depend on the answers.
    ShowState();
}

void CSpecifyWatchRecordDlg::OnOk(wxCommandEvent& event)
{
    switch (m_editor.Accept()) {
    case WatchRecordEditor::Acceptance::NoSecurity:
        // Returning without Skip keeps the dialog open; here that happens without a message.
        return;
    case WatchRecordEditor::Acceptance::Incomplete:
        EndableMessageBox("Alert has not been completely defined", "Error", wxOK | wxICON_ERROR, this);
        // Puts the user on the button that supplies what is lacking.
        m_parameters->SetFocus();
        return;
    case WatchRecordEditor::Acceptance::Accepted:
        // Lets the dialog's default handling of OK go on and close it.
        event.Skip();
        return;
    }
}

bool CSpecifyWatchRecordDlg::AskLevel(const std::string& explanation, double* value)
{
    // The value passed in is the one the window starts with; it is overwritten only on OK, so
    // cancelling keeps the old level.
    CSingleValueDlg dialog(this, "Alert Value", explanation, *value);
    // A price is never below 0, so neither is a level it is compared with.
    dialog.ValueField()->SetPositiveOnly(true);
    if (dialog.ShowModal() != wxID_OK)
        return false;
    *value = dialog.GetValue();
    return true;
}

bool CSpecifyWatchRecordDlg::AskAverage(
    const std::string& title, const std::string& explanation, int* period, int* type)
{
    // The labels follow the numbering of the average types, 0 simple, 1 linearly weighted, 2
    // exponentially weighted, so their order must not change. Period and type start from the
    // caller's values and are replaced only on OK.
    CSingleRange3RadDlg dialog(title, "Period (Days)",
        { "Simple", "Linearly weighted", "Exponentially weighted" }, 0, *period, *type, false, this);
    // An alert needs just a period and a type, so the controls for drawing a curve are hidden.
    dialog.HideDrawCurveButton();
    dialog.HideSeparateChartCheck();
    dialog.HideColour();
    dialog.SetExplanationText(explanation);
    if (dialog.ShowModal() != wxID_OK)
        return false;
    *period = dialog.GetPeriod();
    *type = dialog.GetAverageType();
    return true;
}
