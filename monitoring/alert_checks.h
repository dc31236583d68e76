#pragma once
// The stop-loss check over the user's portfolio files and the alert check over
// the default watch list. Each collects its findings as warning rows, e-mails
// them when the user asked for e-mail and the check runs with a closing time
// (unattended), and shows them in the warnings window when asked; a window
// shown with a closing time closes itself, so unattended runs go on.

#include <string>

class CAlertEmailSender;
class CPriceFactorList;
class CWarningList;

class ProgramServices;

// The fixed texts of one check, and what its list button opens.
struct WarningCheckTexts {
    const char* caption;
    const char* heading;
    const char* columnHeader;
    const char* listButton;
    void (ProgramServices::*openFile)(const char* path);
    const char* emailSubject;
    const char* firstBodyLine; // a printf format of the date and the time
    const char* sentStatus;
    const char* failedStatus;
};
extern const WarningCheckTexts kStopLossCheckTexts;
extern const WarningCheckTexts kAlertCheckTexts;

// seconds: how long a shown window stays (0: until closed); the checks e-mail
// only when it is not 0, and use 15 whatever is passed while a scheduled
// update runs. show false runs a check only for its e-mail.
// True when a holding qualified in any portfolio file.
bool RunStopLossCheck(bool show, int seconds);
// True when alerts were met and shown.
bool RunAlertCheck(bool show, int seconds);
// The checks the settings ask for after a database update; the alert check's result.
int RunChecksAfterDataUpdate(int seconds);
bool IsAnyWarningEmailEnabled();

// The rows of one portfolio file, prices multiplied by their factors (null: none);
// true when a holding qualified.
bool RunStopLossCheckOnPortfolio(const char* path, CWarningList& list, const CPriceFactorList* factors);
// The rows of one watch-list file; true when an alert was met.
bool RunAlertCheckOnWatchList(const char* path, CWarningList& list);

// The code of a warning row (its third field) opened as a chart.
void OpenChartFromWarning(const std::string& text, const std::string& key);

// A row as an e-mail line: at most 255 characters, fields joined by ", ", ending in "\n".
std::string WarningEmailLine(const std::string& row);
// The first line (with the date and time), the column header and every row.
void AppendWarningsToEmail(
    CAlertEmailSender& mail, const CWarningList& list, const char* firstLineFormat, const char* date, const char* time);
