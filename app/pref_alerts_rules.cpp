/*
 * Makes the page's decisions as plain functions over its values, with each box and downloader
 * request going through the host. CheckAddressFields looks at the form of both lists even when
 * their e-mails are off, while CheckEmailSetup looks at what the ticked e-mails need. The caller
 * keeps the record of questions asked between calls.
 */
#include "app/pref_alerts_rules.h"

#include <algorithm>

namespace {

constexpr int kLastOfferedHour = 671;

} // namespace

AlertsEnabling EnablingFor(const AlertsPageValues& values)
{
    return { values.sendStopLossEmails, values.sendAlertEmails, values.confirm };
}

bool SeparateAddressesWithSemicolons(std::string* list)
{
    if (list->find(',') == std::string::npos)
        return false;
    std::replace(list->begin(), list->end(), ',', ';');
    return true;
}

bool IsFaultyAddressList(const std::string& list)
{
    // An empty list passes here; CheckEmailSetup refuses it if its e-mails are ticked.
    return !list.empty() && (list.find('@') == std::string::npos || list.find(',') != std::string::npos);
}

std::vector<int> ConfirmationHourChoices(int minimumMinutes)
{
    std::vector<int> hours;
    // A minimum of 1440 minutes gives 24 to 671, which is 648 entries. A minimum of 672 hours or
    // more gives an empty list.
    for (int hour = minimumMinutes / 60; hour <= kLastOfferedHour; ++hour)
        hours.push_back(hour);
    return hours;
}

int ConfirmationHoursToSelect(int storedHours, int minimumMinutes)
{
    return std::max(storedHours, minimumMinutes / 60);
}

bool CheckAddressFields(const AlertsPageValues& values, AlertsCheckHost& host)
{
    bool sound = true;
    if (IsFaultyAddressList(values.alertAddresses)) {
        host.Tell("There is a problem with the alerts email addresses field on the Stop-loss/Alerts page",
            AlertsCheckHost::Icon::None);
        sound = false;
    }
    // No early return after the first fault, so one pass reports both fields.
    if (IsFaultyAddressList(values.stopLossAddresses)) {
        host.Tell("There is a problem with the stop-loss email addresses field on the Stop-loss/Alerts page",
            AlertsCheckHost::Icon::None);
        sound = false;
    }
    return sound;
}

bool CheckEmailSetup(const AlertsPageValues& values, AlertsCheckHost& host, DownloaderQuestionsAsked& asked)
{
    if (!values.sendAlertEmails && !values.sendStopLossEmails)
        return true;
    if (values.sendAlertEmails && values.alertAddresses.empty()) {
        host.Tell("You have requested alert emails but not provided at least one email address",
            AlertsCheckHost::Icon::Stop);
        return false;
    }
    if (values.sendStopLossEmails && values.stopLossAddresses.empty()) {
        host.Tell("You have requested stop-loss emails but not provided at least one email address",
            AlertsCheckHost::Icon::Stop);
        return false;
    }
    // The leading true keeps a default record, whose first member is false, from ever matching, so
    // the first call always goes on to the downloader checks.
    const DownloaderQuestionsAsked these { true, values.sendStopLossEmails, values.sendAlertEmails };
    if (asked == these)
        return true;
    if (!host.DownloaderSetUpForEmails()) {
        // Recorded before the question, so that a No also counts as asked. The settings are kept
        // either way.
        asked = these;
        if (!host.AskYesNo("The email alerts/stop-loss system is designed to work with the data downloader "
                           "(Pulldock).\nFor it to work properly the following settings must be set in "
                           "Pulldock:\n\n    The 'Get continuously' check box must be set.\n    The 'Update "
                           "Kelvane database on completion' check box must be set.\n\nBoth of these settings "
                           "are in the 'Get latest price' section.\n\nDo you wish to run Pulldock now with the "
                           "required settings?"))
            return true;
        host.RunDownloaderForEmails(true);
    }
    // A downloader just started with the wait has had time to appear here, which avoids a second
    // question. If it is set up and running from the outset, the record stays unchanged and the
    // next call checks again.
    if (host.IsDownloaderRunning())
        return true;
    asked = these;
    if (host.AskYesNo("The email alerts/stop-loss system is designed to work with the data downloader "
                      "(Pulldock).\nFor alert/stop-loss notification emails to be sent, the data "
                      "downloader must be running. \n\nDo you wish to run Pulldock now?"))
        host.RunDownloaderForEmails(false);
    return true;
}
