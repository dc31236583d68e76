#pragma once
// What the preferences sheet's buttons do, apart from its window. Every page
// hands its fields to the settings first (an edit still being typed counts),
// so Enter on OK loses nothing. OK and Apply check the e-mail addresses
// whenever the alerts page was opened, whichever page is showing, and show
// that page when they fail; a save that fails is reported and keeps the
// sheet open.

class PreferencesSheetHost {
public:
    virtual ~PreferencesSheetHost() = default;
    virtual void TransferPages() = 0;
    virtual bool AlertsPageCreated() const = 0;
    // The address fields, then the e-mail set-up; each says what is wrong itself.
    virtual bool CheckAlertsPage() = 0;
    virtual void ShowAlertsPage() = 0;
    virtual bool SaveSettings() = 0;
    virtual void ReportSaveFailure() = 0;
    virtual void LoadSettings() = 0;
    // The open charts take the settings (the charts kept in chart files excepted).
    virtual void ApplyToCharts() = 0;
    // Starts the confirmation e-mails' timer when they are asked for and it is not running.
    virtual void StartConfirmationTimerIfWanted() = 0;
};

enum class SheetAction { Ok, Apply, Preview, Cancel };

// True when the sheet closes.
bool RunSheetAction(SheetAction action, PreferencesSheetHost& host);
