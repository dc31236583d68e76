/*
 * Finds holdings at or below their stop loss and watch-list entries whose alert is triggered, and
 * reports them. Each check fills one CWarningList, which ReportWarnings mails first and then
 * shows, or logs when there is no main window; the checks differ there in their WarningCheckTexts.
 * A row carries three strings: the tab-separated text people see, the path of the file it came
 * from, which the list button opens, and an identity without the current price, by which
 * MailNewWarnings knows what has been mailed.
 */
#include "monitoring/alert_checks.h"

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <initializer_list>
#include <set>
#include <string>
#include <vector>

#include "database/price_access.h"
#include "foundation/atomic_file.h"
#include "foundation/cdate.h"
#include "foundation/data_folder_layout.h"
#include "monitoring/alert_email_sender.h"
#include "monitoring/mailed_warnings.h"
#include "monitoring/warning_list.h"
#include "monitoring/warnings_dlg.h"
#include "monitoring/watch_list.h"
#include "portfolio/pms_record.h"
#include "portfolio/portfolio.h"
#include "portfolio/price_factor_list.h"
#include "pricedata/price_data_library.h"
#include "shell/kept_changes.h"
#include "shell/preferences_dlg.h"
#include "shell/program_services.h"
#include "shell/settings_helpers.h"
#include "shell/shell_text_helpers.h"
#include "shell/shell_time_helpers.h"
#include "shell/text_functions.h"

// The values follow the member order of WarningCheckTexts. The first body line must keep exactly
// two %s, since AppendWarningsToEmail passes the date and the time to it, and the column header
// must keep the code third, where OpenChartFromWarning reads it from the rows.
const WarningCheckTexts kStopLossCheckTexts = {
    "Stop Loss Warnings",
    "The following are at or below their specified stop loss value",
    "Portfolio \tSecurity \tCode \tStopLoss \tCurrentPrice",
    "Open &Portfolio",
    &ProgramServices::OpenPortfolioFile,
    "Kelvane Stop-loss Notification",
    "The following stop-loss conditions have been met on %s at %s:\n\n",
    "Stop loss alert email sent.",
    "There was a problem sending stop-loss emails",
};

// The caption does more than head the window: MailNewWarnings passes it to CMailedWarnings with
// each warning, so it must stay different from the other check's caption.
const WarningCheckTexts kAlertCheckTexts = {
    "Alerts",
    "The following alert conditions have been met",
    "Watch List \tSecurity \tCode \tCurrentPrice \tAlert",
    "Open &WatchList",
    &ProgramServices::OpenWatchListFile,
    "Kelvane Alerts",
    "The following alert conditions been met on %s at %s:\n\n",
    "Alert email sent.",
    "There was a problem sending alert emails",
};

namespace {

constexpr int kUnattendedSeconds = 15;
constexpr size_t kEmailLineLength = 255;

// Unattended runs close their windows and e-mail whatever the caller asked.
int EffectiveSeconds(int seconds)
{
    const ProgramServices* services = GetProgramServices();
    return services && services->IsScheduledUpdateMode() ? kUnattendedSeconds : seconds;
}

std::string Trimmed(double value)
{
    char text[64];
    FormatNumberTrimmed(value, "%-8.2f", text, sizeof text);
    return text;
}

std::string UserDate(const CDate& date)
{
    char text[32] = {};
    date.GetFormattedDate(text, sizeof text, static_cast<DateFormatSpecifier>(thePreferences.GetUserDateFormat()));
    return text;
}

// Fields as a row shows them.
std::string RowFields(std::initializer_list<std::string> fields)
{
    std::string row;
    for (const std::string& field : fields)
        row += (row.empty() ? "" : " \t") + field;
    return row;
}

// The day of a code's latest close (CPortfolio::GetLatestValidDate), as a
// warning names it: a warning found on it is mailed once.
std::string CloseDay(const CDate& latest)
{
    // No date preference enters here, unlike in UserDate, so a user who changes the date format
    // does not make a mailed warning look new.
    char day[16] = {};
    latest.SQLDateFormat(day);
    return day;
}

// The row line without its tabs: fields trimmed and joined by ", ".
std::string RowLine(const std::string& row)
{
    // The cut to 255 characters comes first, on the raw row. Tabs then become the commas at which
    // the fields are joined again, so "A \tB" ends as "A, B".
    std::string text = row.substr(0, kEmailLineLength);
    for (char& c : text)
        if (c == '\t')
            c = ',';
    char joined[kEmailLineLength + 1] = {};
    JoinFieldsWithCommaSpace(text.c_str(), joined, sizeof joined);
    return joined;
}

// The portfolio files to look through: the portfolio manager's last one, the
// recent ones that exist, then everything in the portfolio folder.
std::vector<std::string> PortfolioFilesToCheck()
{
    std::vector<std::string> files;
    char last[512] = {};
    if (CPortfolio::GetLastPortfolioFilePath(last, sizeof last) && *last)
        files.push_back(last);
    for (int n = 1; n <= GetMaxRecentPortfolioFiles(); ++n) {
        char recent[512] = {};
        std::error_code error;
        // The last file is already listed, and a recent entry may name a file that has since gone.
        if (GetRecentPortfolioFile(n, recent, sizeof recent) > 0 && std::strcmp(recent, last) != 0
            && std::filesystem::exists(recent, error))
            files.push_back(recent);
    }
    if (const char* folder = GetPortfolioDirectory()) {
        // The set puts the paths in sorted order, because a directory iterator promises none; the
        // checks then report rows in the same order on each run.
        std::set<std::string> inFolder;
        std::error_code error;
        // With an error code given, a folder that cannot be opened yields an iterator already at
        // its end: it adds no files and throws nothing.
        for (const auto& entry : std::filesystem::directory_iterator(folder, error))
            if (const std::string name = entry.path().filename().string();
                !entry.is_directory(error) && !IsAtomicFileTemporaryName(name) && !IsKeptChangesPath(name))
                inFolder.insert(entry.path().string());
        files.insert(files.end(), inFolder.begin(), inFolder.end());
    }
    return files;
}

CWarningList MakeList(const WarningCheckTexts& texts)
{
    return CWarningList(texts.caption, texts.heading, texts.columnHeader);
}

bool SendWarningEmail(const CWarningList& list, const WarningCheckTexts& texts, const char* recipients)
{
    CAlertEmailSender mail(recipients, texts.emailSubject, nullptr);
    AppendWarningsToEmail(
        mail, list, texts.firstBodyLine, GetTodayDateText().c_str(), GetCurrentTimeText().c_str());
    // Send is true as soon as the relay took the message for one recipient, and the caller then
    // notes the warnings as mailed for the whole address list.
    const bool sent = mail.Send();
    ShowStatusMessage(sent ? texts.sentStatus : texts.failedStatus);
    return sent;
}

// Only the warnings this check has not mailed before go out: a start-up
// check, a night that brought nothing new or a day brought twice would
// otherwise mail the last close's warnings again. Those of a failed e-mail
// stay unmailed, for the next check.
void MailNewWarnings(const CWarningList& list, const WarningCheckTexts& texts, const char* recipients)
{
    const char* folder = GetDataDirectory();
    const std::string path = DataFolderLayout(folder ? folder : "").MailedWarningsPath();
    CMailedWarnings mailed;
    mailed.Load(path);
    CWarningList fresh = MakeList(texts);
    std::vector<std::string> found;
    for (int i = 0; i < list.GetRowCount(); ++i) {
        // found takes all the current warnings, mailed before or not, and is what Remember gets
        // below; fresh takes just the new ones and feeds the e-mail, so its rows need no identity
        // string.
        found.push_back(list.GetRowWarning(i));
        if (!mailed.WasMailed(texts.caption, found.back()))
            fresh.AddRow(list.GetRowText(i), list.GetRowKey(i));
    }
    // With no fresh row nothing is sent. Both ways out skip Remember, which leaves the record on
    // disk as it was.
    if (fresh.GetRowCount() == 0 || !SendWarningEmail(fresh, texts, recipients))
        return;
    ProgramServices* services = GetProgramServices();
    // The e-mail has gone by now and cannot be taken back, so a record that could not be saved is
    // told in the message log.
    if (!mailed.Remember(texts.caption, found) && services)
        services->AddLogMessage(
            ("What was e-mailed could not be noted in " + path + "; the same warnings may be e-mailed again.")
                .c_str());
}

// The warnings window over the main window. A window left open for the user
// closes itself after 30 s when e-mail is set up: the program may be running
// for the e-mails alone. Without a main window the rows go to the message log.
void ShowWarnings(const CWarningList& list, const WarningCheckTexts& texts, int seconds)
{
    ProgramServices* services = GetProgramServices();
    if (!services)
        return;
    wxWindow* main = services->GetMainWindow();
    if (!main) {
        services->AddLogMessage((list.GetCaption() + ": " + list.GetHeading()).c_str());
        for (int i = 0; i < list.GetRowCount(); ++i)
            services->AddLogMessage(RowLine(list.GetRowText(i)).c_str());
        return;
    }
    CWarningsDlg dialog(main, list);
    constexpr int kEmailRunMs = 30000;
    // 15 seconds give 15000 ms. With 0, either check's e-mail setting is enough for the 30000 ms
    // limit, even if this check's own e-mail is off; with both off the window gets 0 and stays
    // open.
    dialog.SetAutoDismissTime(seconds > 0 ? seconds * 1000 : IsAnyWarningEmailEnabled() ? kEmailRunMs : 0);
    // The key is the file path given to AddRow, and the member pointer from the texts decides
    // whether it opens as a portfolio or as a watch list.
    dialog.SetListButton(
        [services, open = texts.openFile](const std::string&, const std::string& key) {
            (services->*open)(key.c_str());
        },
        texts.listButton);
    dialog.SetRowButton(OpenChartFromWarning, "Open &Chart");
    dialog.ShowModal();
}

// E-mail first (only with a closing time, that is when nobody may be there),
// then the window. True when the rows were shown.
bool ReportWarnings(const CWarningList& list, const WarningCheckTexts& texts, bool show, int seconds,
    bool emailEnabled, const char* recipients)
{
    if (list.GetRowCount() == 0)
        return false;
    // The window holds this thread until it closes, so mailing after it would keep the e-mail
    // waiting for a person or the timer.
    if (seconds != 0 && emailEnabled)
        MailNewWarnings(list, texts, recipients);
    if (show)
        ShowWarnings(list, texts, seconds);
    // Rows that were mailed but not shown still give false.
    return show;
}

} // namespace

// Adds a row for each buy that is still held and whose latest close, after its factor, has come
// down to the stop loss. The list is added to, not cleared, so one list can gather several files.
bool RunStopLossCheckOnPortfolio(const char* path, CWarningList& list, const CPriceFactorList* factors)
{
    CPortfolio portfolio;
    const PortfolioLoad loaded = portfolio.Load(path);
    // Whatever records could be read from a truncated file are still checked; any other failure
    // passes the file over as having no findings.
    if (loaded != PortfolioLoad::Loaded && loaded != PortfolioLoad::Truncated)
        return false;
    bool found = false;
    for (int i = 0; i < portfolio.GetRecordCount(); ++i) {
        const CPMSRecord* record = portfolio.GetRecord(i);
        const char* code = record->GetCode();
        // The stop loss belongs to the buy record, and without a code there is no price to look
        // up.
        if (!record->IsBuy() || *code == '\0')
            continue;
        const CDate date = CPortfolio::GetLatestValidDate(code);
        bool earlier = false;
        double price = CPortfolio::GetPriceOnOrBefore(code, date, &earlier, nullptr);
        // The same prices the holdings list shows.
        double factor = 1.0;
        // A close of 250 with a factor of 0.5 is compared as 125; a code without a factor keeps
        // its price.
        if (factors && factors->GetFactor(code, &factor))
            price *= factor;
        const double stopLoss = record->GetStopLossValue();
        // A price of 95 meets a stop loss of 95, while 96 does not. A missing price of 0 never
        // qualifies, and neither does any price against a stop loss of 0. The number held is asked
        // last, for rows that passed the price test, and drops buys that have been sold since.
        if (!(price > 0 && price <= stopLoss)
            || portfolio.GetNumberHeld(code, record->GetInitialBuyTransactionID()) <= 0)
            continue;
        const std::string name = portfolio.GetPortfolioName();
        // The last string has the close day but no price: a second check on the same close gives
        // the same warning, while the next close at or below the stop loss gives a new one.
        list.AddRow(RowFields({ name, record->GetName(), code, Trimmed(stopLoss),
                        Trimmed(price) + "  (" + UserDate(date) + ")" }),
            path, RowFields({ name, record->GetName(), code, Trimmed(stopLoss), CloseDay(date) }));
        found = true;
    }
    return found;
}

// Adds a row for each entry that reports its alert as triggered; the condition itself is judged by
// the entry, not here.
bool RunAlertCheckOnWatchList(const char* path, CWarningList& list)
{
    CWatchList watchList;
    const WatchListLoad loaded = watchList.Load(path);
    // The entries that a damaged list still yields are checked, as with a truncated portfolio.
    if (loaded != WatchListLoad::Loaded && loaded != WatchListLoad::Damaged)
        return false;
    char shortName[512];
    watchList.GetShortName(shortName, sizeof shortName);
    bool found = false;
    for (int i = 0; i < watchList.GetCount(); ++i) {
        const CWatchRecord* entry = watchList.GetAt(i);
        if (!entry->IsAlertTriggered())
            continue;
        // An alert saved without a name is still reported, under the name describing it.
        std::string alertName = entry->GetAlertName();
        if (!entry->GetAlert()->GetName())
            alertName = entry->GetAlert()->Clone()->GetDefaultName();
        char row[1400];
        // The fields stand in the order of the column header. A row beyond 1399 characters is cut
        // at its end, so the alert's text suffers before the code does.
        std::snprintf(row, sizeof row, "%s \t%s \t%s \t%-8.2f \t%s", shortName, entry->GetName(), entry->GetCode(),
            GetLatestPriceForCode(entry->GetCode(), nullptr), alertName.c_str());
        // The alert's name is part of the identity, so a renamed alert counts as a new warning
        // even on the same close day.
        list.AddRow(row, path,
            RowFields({ shortName, entry->GetName(), entry->GetCode(), alertName, CloseDay(CPortfolio::GetLatestValidDate(entry->GetCode())) }));
        found = true;
    }
    return found;
}

bool RunStopLossCheck(bool show, int seconds)
{
    seconds = EffectiveSeconds(seconds);
    CWarningList list = MakeList(kStopLossCheckTexts);
    // Loaded once and shared by all the files, so that each is judged by the same factors.
    CPriceFactorList factors;
    factors.Load();
    bool found = false;
    // The check stands left of the || so that it runs for every file; the other way round, files
    // after the first finding would be skipped.
    for (const std::string& file : PortfolioFilesToCheck())
        found = RunStopLossCheckOnPortfolio(file.c_str(), list, &factors) || found;
    ReportWarnings(list, kStopLossCheckTexts, show, seconds, thePreferences.StopLossEmailsEnabled() != 0,
        thePreferences.GetStopLossNotificationEmailAddresses());
    // Tells whether a holding qualified, even with show false; the result of ReportWarnings, which
    // tells whether rows were shown, is not used here.
    return found;
}

bool RunAlertCheck(bool show, int seconds)
{
    seconds = EffectiveSeconds(seconds);
    CWarningList list = MakeList(kAlertCheckTexts);
    char path[512];
    // Without a default watch list the list stays empty, and ReportWarnings then returns false
    // without mailing or showing.
    if (GetDefaultWatchListPath(path, sizeof path))
        RunAlertCheckOnWatchList(path, list);
    return ReportWarnings(list, kAlertCheckTexts, show, seconds, thePreferences.AlertEmailsEnabled() != 0,
        thePreferences.GetAlertsNotificationEmailAddresses());
}

int RunChecksAfterDataUpdate(int seconds)
{
    // The stop-loss check runs to its end, window included, before the alert check starts. Its
    // finding does not reach the caller: the result is 1 when alerts were shown, otherwise 0.
    if (thePreferences.GetStopLossWarningsAfterDataUpdate())
        RunStopLossCheck(true, seconds);
    return thePreferences.GetAlertsAfterDataUpdate() ? RunAlertCheck(true, seconds) : 0;
}

bool IsAnyWarningEmailEnabled()
{
    return thePreferences.StopLossEmailsEnabled() || thePreferences.AlertEmailsEnabled();
}

void OpenChartFromWarning(const std::string& text, const std::string&)
{
    char code[28] = {};
    ProgramServices* services = GetProgramServices();
    // Fields count from 0, so 2 is the code in both checks' rows. A row without a code opens
    // nothing.
    if (services && GetTabField(text.c_str(), 2, code, sizeof code) && *code)
        services->OpenDocumentFile(code);
}

std::string WarningEmailLine(const std::string& row)
{
    return RowLine(row) + "\n";
}

void AppendWarningsToEmail(
    CAlertEmailSender& mail, const CWarningList& list, const char* firstLineFormat, const char* date, const char* time)
{
    char first[512];
    std::snprintf(first, sizeof first, firstLineFormat, date, time);
    mail.AppendToBody(first);
    // The header takes the same conversion as the rows, so its names stand in the order of the
    // values below: "Portfolio \tSecurity" becomes "Portfolio, Security".
    mail.AppendToBody(WarningEmailLine(list.GetColumnHeaderText()).c_str());
    for (int i = 0; i < list.GetRowCount(); ++i)
        mail.AppendToBody(WarningEmailLine(list.GetRowText(i)).c_str());
}
