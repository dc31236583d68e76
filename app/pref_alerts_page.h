#pragma once
// "Stop-loss/Alerts and Email Alerts": when the stop-loss and alert checks
// run, whether their warnings go out by e-mail and to whom, and the periodic
// e-mail that confirms the alert system works.

#include "app/pref_alerts_rules.h"
#include "app/preferences_page.h"

class wxCheckBox;
class wxChoice;
class wxTextCtrl;
class wxButton;

class CPrefAlertsPropertyPage : public CPreferencesPage, private AlertsCheckHost {
public:
    enum { kStopLossAddressesId = 1395, kAlertAddressesId = 1397, kHoursId = 1398, kTestId = 1396 };

    CPrefAlertsPropertyPage(CPreferencesSheet& sheet, wxWindow* parent);

    void TransferFromControls() override;
    // The address fields, then the e-mail set-up; each failure is told. True when the settings may be kept.
    bool CheckBeforeSaving();
    wxTextCtrl* StopLossAddresses() const { return m_stopLossAddresses; }
    wxTextCtrl* AlertAddresses() const { return m_alertAddresses; }

private:
    AlertsPageValues Values() const;
    void UpdateEnabling();
    void TakeAddresses(wxTextCtrl* edit, CPreferencesDlg::TextSetting setting);
    void TestNow();

    void Tell(const std::string& text, Icon icon) override;
    bool AskYesNo(const std::string& text) override;
    bool DownloaderSetUpForEmails() override;
    bool IsDownloaderRunning() override;
    void RunDownloaderForEmails(bool wait) override;

    wxCheckBox* m_sendStopLoss = nullptr;
    wxCheckBox* m_sendAlerts = nullptr;
    wxCheckBox* m_confirm = nullptr;
    wxTextCtrl* m_stopLossAddresses = nullptr;
    wxTextCtrl* m_alertAddresses = nullptr;
    wxChoice* m_hours = nullptr;
    wxButton* m_test = nullptr;
    DownloaderQuestionsAsked m_downloaderQuestionsAsked;
};
