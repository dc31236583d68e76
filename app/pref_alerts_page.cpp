/*
 * Builds the stop-loss and alerts page and joins its controls to thePreferences and to the page's
 * rules. The page is itself the host those rules call: they receive its control values as one
 * struct and come back through Tell, AskYesNo and the downloader methods. Address lists reach
 * thePreferences when a field loses focus and again in TransferFromControls, which also stores the
 * hours. CheckBeforeSaving reads the controls directly, so commas have to be turned into
 * semicolons before it runs.
 */
#include "app/pref_alerts_page.h"

#include <chrono>
#include <string>

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/sizer.h>
#include <wx/statbox.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include "app/kelvane_app.h"
#include "app/main_frame.h"
#include "app/pulldock_launcher.h"
#include "foundation/ui/endable_message_box.h"

namespace {

CMainFrame* MainFrame()
{
    CKelvaneApp* app = GetKelvaneApp();
    return app ? app->GetMainFrame() : nullptr;
}

// A downloader on a busy machine takes its time to come up.
constexpr auto kDownloaderStartLimit = std::chrono::seconds(30);

} // namespace

CPrefAlertsPropertyPage::CPrefAlertsPropertyPage(CPreferencesSheet& sheet, wxWindow* parent)
    : CPreferencesPage(sheet, parent)
{
    using P = CPreferencesDlg;
    auto* top = new wxBoxSizer(wxVERTICAL);
    auto* checks = new wxStaticBoxSizer(wxVERTICAL, this, "Stop-Loss/Alerts ");
    auto* checkGrid = new wxGridSizer(2, 2, 12);
    wxWindow* checksBox = checks->GetStaticBox();
    AddSettingCheck(checksBox, checkGrid, "Stop loss checks at startup", P::kStopLossWarningsAtStartup);
    AddSettingCheck(checksBox, checkGrid, "Stop loss checks after data update", P::kStopLossWarningsAfterDataUpdate);
    AddSettingCheck(checksBox, checkGrid, "Alerts checks at startup", P::kAlertsAtStartup);
    AddSettingCheck(checksBox, checkGrid, "Alerts checks after data update", P::kAlertsAfterDataUpdate);
    checks->Add(checkGrid, 0, wxALL, 2);
    top->Add(checks, 0, wxEXPAND | wxALL, 4);

    auto* emails = new wxStaticBoxSizer(wxVERTICAL, this, "Stop-Loss/Alerts Emails");
    wxWindow* emailsBox = emails->GetStaticBox();
    emails->Add(new wxStaticText(emailsBox, wxID_ANY,
                    "Send stop-loss and/or alerts after every automated data update (via Pulldock)"),
        0, wxALL, 3);
    // Builds one group of check box, prompt and address field, and hands the two controls back
    // through box and edit. The focus handler outlives this call: it copies edit, which must
    // therefore point at a member of the page and not at a local variable.
    const auto addressBlock = [&](const char* group, const char* check, const char* prompt, int id,
                                  P::IntSetting flag, P::TextSetting list, bool enabled, wxCheckBox** box,
                                  wxTextCtrl** edit) {
        auto* sizer = new wxStaticBoxSizer(wxVERTICAL, emailsBox, group);
        *box = AddSettingCheck(sizer->GetStaticBox(), sizer, check, flag);
        (*box)->SetValue(enabled);
        sizer->Add(new wxStaticText(sizer->GetStaticBox(), wxID_ANY, prompt), 0, wxLEFT | wxTOP, 3);
        *edit = new wxTextCtrl(sizer->GetStaticBox(), id, thePreferences.GetText(list));
        (*edit)->Bind(wxEVT_KILL_FOCUS, [this, edit, list](wxFocusEvent& event) {
            // Leaving the field stores the list at once, without waiting for TransferFromControls.
            TakeAddresses(*edit, list);
            event.Skip();
        });
        sizer->Add(*edit, 0, wxEXPAND | wxALL, 3);
        emails->Add(sizer, 0, wxEXPAND | wxALL, 3);
    };
    addressBlock("Stop-loss warning emails ", "Send stop-loss emails",
        "Send stop loss alerts to these email addresses (separate by a ';' if more than 1):", kStopLossAddressesId,
        P::kStopLossNotificationEmailsRequired, P::kTextStopLossNotificationEmailAddresses,
        thePreferences.StopLossEmailsEnabled() != 0, &m_sendStopLoss, &m_stopLossAddresses);
    addressBlock("Alerts warning emails", "Send alerts emails",
        "Send alerts to these email adresses (separate by a ';' if more than 1):", kAlertAddressesId,
        P::kAlertsNotificationEmailsRequired, P::kTextAlertsNotificationEmailAddresses,
        thePreferences.AlertEmailsEnabled() != 0, &m_sendAlerts, &m_alertAddresses);
    // Skip lets other handlers of the same check box run too; without it this one would end the
    // event's processing.
    m_sendStopLoss->Bind(wxEVT_CHECKBOX, [this](wxCommandEvent& event) {
        UpdateEnabling();
        event.Skip();
    });
    // The copied list is at first only in the control. It reaches thePreferences when
    // TakeAddresses next runs for that field.
    m_sendAlerts->Bind(wxEVT_CHECKBOX, [this](wxCommandEvent& event) {
        // A first list of alert addresses is the stop-loss one.
        if (event.IsChecked() && m_alertAddresses->IsEmpty() && !m_stopLossAddresses->IsEmpty())
            m_alertAddresses->ChangeValue(m_stopLossAddresses->GetValue());
        UpdateEnabling();
        event.Skip();
    });

    auto* confirm = new wxStaticBoxSizer(wxHORIZONTAL, emailsBox, "Confirm email alerts system working");
    wxWindow* confirmBox = confirm->GetStaticBox();
    m_confirm = AddSettingCheck(
        confirmBox, confirm, "Send system working confirmation email every", P::kAlertsSystemWorkingConfirm);
    m_confirm->Bind(wxEVT_CHECKBOX, [this](wxCommandEvent& event) {
        // Stopped at once, even when the sheet is then cancelled.
        if (!event.IsChecked())
            if (CMainFrame* frame = MainFrame())
                frame->StopConfirmationTimer();
        UpdateEnabling();
        event.Skip();
    });
    m_hours = new wxChoice(confirmBox, kHoursId);
    const int minimum = thePreferences.GetMinimumConfirmationInterval();
    // The minimum is in minutes and the stored interval in hours. With a minimum of 120 and a
    // stored interval of 1, the list starts at 2 and 2 is selected. A stored interval above the
    // last offered hour matches no entry, so nothing is selected.
    const int selected = ConfirmationHoursToSelect(thePreferences.GetConfirmationIntervalHours(), minimum);
    for (int hours : ConfirmationHourChoices(minimum)) {
        m_hours->Append(std::to_string(hours));
        if (hours == selected)
            m_hours->SetSelection(m_hours->GetCount() - 1);
    }
    confirm->Add(m_hours, 0, wxALIGN_CENTER_VERTICAL | wxALL, 3);
    confirm->Add(new wxStaticText(confirmBox, wxID_ANY, "hours"), 0, wxALIGN_CENTER_VERTICAL | wxALL, 3);
    m_test = new wxButton(confirmBox, kTestId, "&Test Now");
    m_test->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { TestNow(); });
    confirm->AddStretchSpacer();
    confirm->Add(m_test, 0, wxALL, 3);
    emails->Add(confirm, 0, wxEXPAND | wxALL, 3);
    top->Add(emails, 0, wxEXPAND | wxALL, 4);
    ShowHelpOnF1("/KelvaneHtmlHelpFiles/emailnotifications.html");
    SetSizer(top);
    UpdateEnabling();
}

AlertsPageValues CPrefAlertsPropertyPage::Values() const
{
    // The order must follow the fields of AlertsPageValues. Swapping two of the same type, such as
    // the address lists, would still compile.
    return { m_sendStopLoss->GetValue(), m_sendAlerts->GetValue(), m_confirm->GetValue(),
        m_stopLossAddresses->GetValue().ToStdString(), m_alertAddresses->GetValue().ToStdString() };
}

// Works out the state of all four dependent controls from the current values, so a handler may
// call it after any change. It needs every control to exist, which is why the constructor calls it
// last. Disabling a field keeps its text.
void CPrefAlertsPropertyPage::UpdateEnabling()
{
    const AlertsEnabling enabling = EnablingFor(Values());
    m_stopLossAddresses->Enable(enabling.stopLossAddresses);
    m_alertAddresses->Enable(enabling.alertAddresses);
    m_hours->Enable(enabling.confirmationHoursAndTest);
    m_test->Enable(enabling.confirmationHoursAndTest);
}

// Cleans the list, then stores it: "x,y" becomes "x;y" in both the field and thePreferences.
// Address faults are not looked for here; that is left to CheckBeforeSaving.
void CPrefAlertsPropertyPage::TakeAddresses(wxTextCtrl* edit, CPreferencesDlg::TextSetting setting)
{
    std::string list = edit->GetValue().ToStdString();
    // The field is rewritten only when a comma was replaced, and ChangeValue does so without
    // sending a text event.
    if (SeparateAddressesWithSemicolons(&list))
        edit->ChangeValue(list);
    thePreferences.SetText(setting, list.c_str());
}

void CPrefAlertsPropertyPage::TransferFromControls()
{
    TakeAddresses(m_stopLossAddresses, CPreferencesDlg::kTextStopLossNotificationEmailAddresses);
    TakeAddresses(m_alertAddresses, CPreferencesDlg::kTextAlertsNotificationEmailAddresses);
    // With nothing selected the string is empty and std::stoi would throw. Skipping the step also
    // leaves a stored interval that is not among the choices as it was.
    if (m_hours->GetSelection() != wxNOT_FOUND)
        thePreferences.SetConfirmationIntervalHours(std::stoi(m_hours->GetStringSelection().ToStdString()));
}

// The downloader questions come up only once both address fields have passed.
// m_downloaderQuestionsAsked lives as long as the page, so a second call for the same e-mails does
// not ask again. A comma still in a field counts as a fault here.
bool CPrefAlertsPropertyPage::CheckBeforeSaving()
{
    const AlertsPageValues values = Values();
    return CheckAddressFields(values, *this) && CheckEmailSetup(values, *this, m_downloaderQuestionsAsked);
}

void CPrefAlertsPropertyPage::TestNow()
{
    // One filled list is enough for a test, whether or not its e-mails are ticked.
    if (m_stopLossAddresses->IsEmpty() && m_alertAddresses->IsEmpty()) {
        Tell("You need to specify an email address in the stop-loss and/or alerts email address edit boxes to "
             "test the email system.",
            Icon::Exclamation);
        return;
    }
    // Edits not yet stored go into thePreferences before the main frame is asked to send.
    TransferFromControls();
    if (CMainFrame* frame = MainFrame())
        frame->SendConfirmationEmail();
}

void CPrefAlertsPropertyPage::Tell(const std::string& text, Icon icon)
{
    // Icon::None adds no style, which leaves a plain box with an OK button.
    const long style = icon == Icon::Stop ? wxICON_ERROR : icon == Icon::Exclamation ? wxICON_EXCLAMATION : 0;
    EndableMessageBox(text, "Kelvane", wxOK | style, this);
}

bool CPrefAlertsPropertyPage::AskYesNo(const std::string& text)
{
    // Any result other than wxYES counts as No, so a box that ends without an answer starts
    // nothing.
    return EndableMessageBox(text, "Kelvane", wxYES_NO | wxICON_QUESTION, this) == wxYES;
}

bool CPrefAlertsPropertyPage::DownloaderSetUpForEmails()
{
    return IsPulldockSetUpForEmails();
}

bool CPrefAlertsPropertyPage::IsDownloaderRunning()
{
    return IsPulldockRunning();
}

void CPrefAlertsPropertyPage::RunDownloaderForEmails(bool wait)
{
    // Waiting makes sense only if RunPulldock reports success. The result of the wait is not
    // passed on; CheckEmailSetup asks IsDownloaderRunning afterwards.
    if (RunPulldock(kPulldockEmailConfigSwitch) && wait)
        AwaitPulldockRunning(kDownloaderStartLimit);
}
