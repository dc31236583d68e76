#pragma once
// The rules of the preferences' stop-loss and alerts page, apart from its
// window: which controls are enabled, the hours offered for the confirmation
// e-mail, the address lists, and the checks run before the settings are kept.

#include <string>
#include <vector>

// What the checks ask of the program: boxes and the downloader.
class AlertsCheckHost {
public:
    virtual ~AlertsCheckHost() = default;
    // A box with the exclamation, stop or no icon; nothing to answer.
    enum class Icon { None, Exclamation, Stop };
    virtual void Tell(const std::string& text, Icon icon) = 0;
    // A Yes/No question; true for Yes.
    virtual bool AskYesNo(const std::string& text) = 0;
    // The downloader's own "Get continuously" and "Update Kelvane database on completion" options.
    virtual bool DownloaderSetUpForEmails() = 0;
    virtual bool IsDownloaderRunning() = 0;
    // Starts or signals the downloader with the e-mail set-up switch; `wait`
    // waits until a started one runs, so that it is not taken for missing.
    virtual void RunDownloaderForEmails(bool wait) = 0;
};

// The page's editable values as its controls hold them.
struct AlertsPageValues {
    bool sendStopLossEmails = false;
    bool sendAlertEmails = false;
    bool confirm = false;
    std::string stopLossAddresses;
    std::string alertAddresses;
};

struct AlertsEnabling {
    bool stopLossAddresses;
    bool alertAddresses;
    bool confirmationHoursAndTest;
};
AlertsEnabling EnablingFor(const AlertsPageValues& values);

// Commas become the ';' that separates addresses; true when any was replaced.
bool SeparateAddressesWithSemicolons(std::string* list);

// Not empty and either without an at sign or with a ','.
bool IsFaultyAddressList(const std::string& list);

// The hours offered: the minimum interval in hours up to 671 (four weeks is not offered).
std::vector<int> ConfirmationHourChoices(int minimumMinutes);
// The hours to select: the stored interval, but at least the minimum.
int ConfirmationHoursToSelect(int storedHours, int minimumMinutes);

// Every faulty field gets its box (alerts first); true when both are sound.
bool CheckAddressFields(const AlertsPageValues& values, AlertsCheckHost& host);
// The e-mails the downloader questions were last asked about in one visit to
// the sheet: OK after Apply asks them again only when those e-mails changed.
struct DownloaderQuestionsAsked {
    bool asked = false;
    bool stopLossEmails = false;
    bool alertEmails = false;
    bool operator==(const DownloaderQuestionsAsked&) const = default;
};

// Refuses e-mails asked for without an address; then offers to set the
// downloader up for them, unless `asked` says that was asked for these
// e-mails already. True when the dialog may close.
bool CheckEmailSetup(const AlertsPageValues& values, AlertsCheckHost& host, DownloaderQuestionsAsked& asked);
