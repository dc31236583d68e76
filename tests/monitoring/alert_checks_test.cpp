/*
 * Runs the stop-loss and alert checks on small saved portfolios and watch lists and follows their
 * findings to where they end up. Without a main window the rows arrive in the message log of the
 * fake program services; with one they fill a modal warnings window, and with e-mail set up they
 * are also posted to a local relay. The fixtures build on each other: the base one loads prices
 * and resets the preferences, and the derived ones add a window or the relay. Files must be saved
 * before a check runs, since the checks read them from disk.
 */
#include <gtest/gtest.h>

#include <wx/frame.h>
#include <wx/listctrl.h>

#include <cstring>
#include <filesystem>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "foundation/registry_helpers.h"
#include "foundation/scrambling.h"
#include "monitoring/alert_checks.h"
#include "monitoring/alert_email_sender.h"
#include "monitoring/warning_list.h"
#include "monitoring/warnings_dlg.h"
#include "monitoring/watch_list.h"
#include "portfolio/portfolio.h"
#include "portfolio/portfolio_recent_files.h"
#include "portfolio/price_factor_list.h"
#include "pricedata/price_data_library.h"
#include "shell/kept_changes.h"
#include "shell/preferences_dlg.h"
#include "shell/settings_table.h"
#include "tests/monitoring/monitoring_test_helpers.h"
#include "tests/portfolio/portfolio_test_helpers.h"
#include "tests/portfolio/price_database_fixture.h"
#include "tests/shell/fake_program_services.h"
#include "tests/support/fixture_server.h"
#include "tests/support/modal_dialog_script.h"
#include "tests/support/temp_dir.h"
#include "tests/support/wx_pump.h"
#include "tests/support/wx_screenshot.h"
#include "tests/support/wx_window_driving.h"

namespace {

// A row is one string whose cells are parted by a space and a tab, and numbers may carry padding,
// so the expected texts include both.
std::vector<std::string> Rows(const CWarningList& list)
{
    std::vector<std::string> rows;
    for (int i = 0; i < list.GetRowCount(); ++i)
        rows.push_back(list.GetRowText(i));
    return rows;
}

// The hand-made series (latest close 7.00 on 13 March 2007) and a flat one at 5.00.
class AlertChecksTest : public PriceDatabaseTest {
protected:
    void SetUp() override
    {
        Load({ { "SER", { { 1, 10 }, { 2, 9 }, { 5, 8 }, { 6, 9 }, { 7, 11 }, { 8, 13 }, { 9, 12 }, { 12, 9 },
                            { 13, 7 } } },
            { "FLAT", { { 1, 5 }, { 13, 5 } } } });
        std::filesystem::create_directories(GetPortfolioDirectory());
        std::filesystem::create_directories(GetWatchListDirectory());
        thePreferences.SetUserDateFormat(0);
        // The preferences are global, so both e-mail settings are switched off here for every
        // test; StopLossEmailTest turns its own on after this has run.
        thePreferences.SetStopLossNotificationEmailsRequired(0);
        thePreferences.SetStopLossNotificationEmailAddresses("");
        thePreferences.SetAlertsNotificationEmailsRequired(0);
        thePreferences.SetAlertsNotificationEmailAddresses("");
    }

    static CPMSRecord Buy(const char* code, int buyId, double stopLoss, int shares = 100)
    {
        // Wrapping the literal in std::string compares the text of the codes; two plain char
        // pointers would compare addresses. The name of FLAT holds a code page 1252 byte, which
        // lets the tests see how such names travel through rows, log and window.
        CPMSRecord r = MakeRecord(PMS_BUY, code, "01/03/2007", shares, 10, buyId, code == std::string("SER") ? "Series Co" : "Flat Caf\xE9");
        r.SetStopLossValue(stopLoss);
        return r;
    }

    // Builds a portfolio record by record and writes it to the path, which it hands back so that a
    // caller can pass it straight to a check. AddRecord reports failure as a negative number,
    // while Save reports success as 0.
    std::string SavePortfolio(const std::string& path, const std::vector<CPMSRecord>& records)
    {
        CPortfolio portfolio;
        for (const CPMSRecord& r : records)
            EXPECT_GE(portfolio.AddRecord(r), 0);
        EXPECT_EQ(portfolio.Save(path.c_str()), 0);
        return path;
    }
    // The default watch list with one entry per code and alert; its path.
    static std::string SaveDefaultWatchList(const std::vector<std::pair<const char*, const CPriceAlert*>>& entries)
    {
        CWatchList list;
        for (auto [code, alert] : entries) {
            CWatchRecord entry;
            // The code also serves as the name, which is why alert rows show it twice, as in "SER
            // \tSER".
            entry.Set(code, code, alert, CDate("01/03/2007"));
            list.Add(entry);
        }
        char path[512];
        EXPECT_TRUE(GetDefaultWatchListPath(path, sizeof path));
        // Here 0 means failure, the reverse of the portfolio's Save.
        EXPECT_NE(list.Save(path), 0);
        return path;
    }
    // The portfolio folder's price factors: FLAT at half its price.
    static void SaveFlatAtHalf()
    {
        CPriceFactorList factors;
        factors.AddFactor("FLAT", 0.5);
        // Save takes no path and writes to the portfolio folder of the current data directory, so
        // a test that switches directories must call this after switching back.
        ASSERT_TRUE(factors.Save());
    }
    std::string InPortfolioFolder(const char* name) const { return std::string(GetPortfolioDirectory()) + "/" + name; }

    // Picks the recorded calls that start with the prefix and strips it. The default yields
    // message log lines; "status: " yields the status texts instead.
    std::vector<std::string> Logged(const char* prefix = "log: ") const
    {
        std::vector<std::string> lines;
        for (const std::string& call : m_services.calls)
            if (call.rfind(prefix, 0) == 0)
                lines.push_back(call.substr(std::strlen(prefix)));
        return lines;
    }

    // Records what the checks ask of the program. Its mainWindow stays unset in this fixture,
    // which sends the findings to the message log.
    FakeProgramServices m_services;
};

TEST_F(AlertChecksTest, HoldingsAtOrBelowTheirStopLossAreListedWithFactorsApplied)
{
    // The sale carries buy id 4 and the same 100 shares, so it closes the FLAT purchase whose stop
    // loss of 9 would otherwise be hit by the close of 5.00.
    CPMSRecord sold = MakeRecord(PMS_SELL, "FLAT", "05/03/2007", 100, 6, 4, "Flat Caf\xE9");
    const std::string path = SavePortfolio(InPortfolioFolder("Growth.kvp"),
        { Buy("SER", 1, 7), Buy("SER", 2, 6.99), Buy("SER", 3, 0), Buy("FLAT", 4, 9), sold, Buy("FLAT", 5, 4) });
    // SER closes at 7.00: a stop loss of 7 is met, 6.99 is not and 0 means none is set. FLAT at
    // 5.00 stays above the stop loss of 4 of its open purchase.
    CWarningList plain("", "", "");
    EXPECT_TRUE(RunStopLossCheckOnPortfolio(path.c_str(), plain, nullptr));
    // Equal to the stop loss is listed; 0 never is; a Buy sold in full is not.
    EXPECT_EQ(Rows(plain), std::vector<std::string> { "Growth \tSeries Co \tSER \t7.00 \t7.00  (13/03/2007)" });
    EXPECT_EQ(plain.GetRowKey(0), path);

    // The holdings list shows FLAT at half its price: so does the check.
    CPriceFactorList factors;
    // FLAT now counts as 5.00 * 0.5 = 2.50, which is below its stop loss of 4, so the same file
    // yields a second row.
    factors.AddFactor("FLAT", 0.5);
    CWarningList withFactors("", "", "");
    EXPECT_TRUE(RunStopLossCheckOnPortfolio(path.c_str(), withFactors, &factors));
    EXPECT_EQ(Rows(withFactors),
        (std::vector<std::string> { "Growth \tSeries Co \tSER \t7.00 \t7.00  (13/03/2007)",
            "Growth \tFlat Caf\xE9 \tFLAT \t4.00 \t2.50  (13/03/2007)" }));

    CWarningList none("", "", "");
    // A missing file and a file of another kind, here a watch list, both give false and leave the
    // list without rows.
    EXPECT_FALSE(RunStopLossCheckOnPortfolio(InPortfolioFolder("missing.kvp").c_str(), none, nullptr));
    EXPECT_FALSE(RunStopLossCheckOnPortfolio(WatchListFixture("three_entries_v2.wl").c_str(), none, nullptr));
    EXPECT_EQ(none.GetRowCount(), 0);
}

TEST_F(AlertChecksTest, EachPortfolioFileCountsOnceAndFactorsComeFromTheirFile)
{
    // The last portfolio of the manager is also in the folder; another file
    // elsewhere gives the same row text.
    const std::string growth = SavePortfolio(InPortfolioFolder("Growth.kvp"), { Buy("SER", 1, 7) });
    // This file has the same name and holding, so its row would read exactly like the one from the
    // folder; a list takes a given row text once.
    SavePortfolio(m_dir.File("Growth.kvp"), { Buy("SER", 1, 7) });
    SavePortfolio(InPortfolioFolder("Income.kvp"), { Buy("FLAT", 1, 4) });
    // A save killed before its rename left its temporary file: no portfolio of its own.
    std::filesystem::copy_file(InPortfolioFolder("Income.kvp"), InPortfolioFolder("Income.kvp.tmp-k1ll3d"));
    // Nor are changes a close kept for the portfolio's next opening.
    std::filesystem::copy_file(InPortfolioFolder("Income.kvp"), KeptChangesPath(InPortfolioFolder("Income.kvp")));
    SetRegValue(HKEY_CURRENT_USER, kKelvaneSettingsKey, "PortfolioManagerLastPortfolioFile", growth.c_str());
    SetRegValue(HKEY_CURRENT_USER, kKelvaneSettingsKey, "RecentUsedPortfolioFile1", m_dir.File("Growth.kvp").c_str());
    SaveFlatAtHalf();

    // Growth is reachable as a folder file and as the last portfolio yet appears once. Income is
    // listed only because the saved factor brings FLAT from 5.00 down to 2.50, below its stop loss
    // of 4.
    EXPECT_TRUE(RunStopLossCheck(true, 0));
    EXPECT_EQ(Logged(), (std::vector<std::string> {
                            "Stop Loss Warnings: The following are at or below their specified stop loss value",
                            "Growth, Series Co, SER, 7.00, 7.00  (13/03/2007)",
                            "Income, Flat Caf\xE9, FLAT, 4.00, 2.50  (13/03/2007)" }));
}

// A main program checks the portfolios of the folder it serves: those it
// opened, also from elsewhere (valued with its folder's factors), and never
// another folder's, which its own prices and factors would value wrongly.
TEST_F(AlertChecksTest, TheStopLossCheckReadsOnlyThePortfoliosOfTheFolderItServes)
{
    testsupport::TempDir other;
    testsupport::TempDir elsewhere;
    const std::string data = m_dir.Path().string();
    // The foreign portfolio is saved and entered in the recent files while the other directory is
    // the current one. Its stop loss of 9 is above SER's 7.00, so it would show up in the log if
    // the check read it.
    ASSERT_TRUE(SetDataDirectory(other.Path().c_str()));
    std::filesystem::create_directories(other.File("portfolios"));
    const std::string theirs = SavePortfolio(other.File("portfolios/Theirs.kvp"), { Buy("SER", 1, 9) });
    portfolio_recent_files::Add(theirs);
    portfolio_recent_files::SetLastPortfolioFile(theirs);
    ASSERT_TRUE(SetDataDirectory(data.c_str()));
    // A stop loss of 3 is met only with the factor applied, at 2.50 and not at 5.00, so the row
    // proves that the served folder's factors reach a file stored elsewhere.
    const std::string opened = SavePortfolio(elsewhere.File("Opened.kvp"), { Buy("FLAT", 1, 3) });
    portfolio_recent_files::Add(opened);
    SaveFlatAtHalf();

    EXPECT_TRUE(RunStopLossCheck(true, 0));
    EXPECT_EQ(Logged(), (std::vector<std::string> {
                            "Stop Loss Warnings: The following are at or below their specified stop loss value",
                            "Opened, Flat Caf\xE9, FLAT, 3.00, 2.50  (13/03/2007)" }));
}

TEST_F(AlertChecksTest, AlertRowsComeFromTheDefaultWatchList)
{
    // Four alerts cover the outcomes. SER at 7.00 is under its 3-day average of (12 + 9 + 7) / 3 =
    // 9.33 but not over 8, so one of its two entries is listed. FLAT at 5.00 is below 7.50, and
    // since that alert has no name its condition is used as the text. The last kind is listed even
    // for a code without prices, at 0.00.
    const CPriceAlert below = MakeAlert(4, 1, 3, 0, 0, 0, "Under its 3-day average");
    const CPriceAlert above = MakeAlert(1, 2, 8, 0, 0, 0, "Over 8");
    const CPriceAlert unnamed = MakeAlert(2, 1, 7.5);
    const CPriceAlert latest = MakeAlert(6, 0, 0, 0, 0, 0, "Latest");
    const std::string path
        = SaveDefaultWatchList({ { "SER", &below }, { "SER", &above }, { "FLAT", &unnamed }, { "NODATA", &latest } });

    CWarningList rows("", "", "");
    EXPECT_TRUE(RunAlertCheckOnWatchList(path.c_str(), rows));
    EXPECT_EQ(Rows(rows),
        (std::vector<std::string> { "WatchList \tSER \tSER \t7.00     \tUnder its 3-day average",
            "WatchList \tFLAT \tFLAT \t5.00     \tPrice Below 7.50    ",
            "WatchList \tNODATA \tNODATA \t0.00     \tLatest" }));

    // Changes a close kept for the list's next opening are no second list.
    std::filesystem::copy_file(path, KeptChangesPath(path));
    EXPECT_TRUE(RunAlertCheck(true, 0));
    // Not shown, without a closing time and with e-mail off, the same findings give false and add
    // no line to the log.
    EXPECT_FALSE(RunAlertCheck(false, 0));
    EXPECT_EQ(Logged(),
        (std::vector<std::string> { "Alerts: The following alert conditions have been met",
            "WatchList, SER, SER, 7.00, Under its 3-day average",
            "WatchList, FLAT, FLAT, 5.00, Price Below 7.50", "WatchList, NODATA, NODATA, 0.00, Latest" }));
}

TEST_F(AlertChecksTest, NoWatchListOrNoFindingsShowNothing)
{
    // The folders exist but are empty, so both checks come back false without a single call to the
    // program.
    EXPECT_FALSE(RunAlertCheck(true, 0));
    EXPECT_FALSE(RunStopLossCheck(true, 0));
    EXPECT_TRUE(m_services.calls.empty());
}

// With a main window the rows go to the warnings window.
class WarningsWindowTest : public AlertChecksTest {
protected:
    void SetUp() override
    {
        // The base fixture goes first because it loads the prices and creates the folders; setting
        // mainWindow is what turns the output from the log to the window.
        AlertChecksTest::SetUp();
        m_frame = new wxFrame(nullptr, wxID_ANY, "Kelvane", wxDefaultPosition, wxSize(900, 600));
        m_frame->Show();
        m_services.mainWindow = m_frame;
    }
    void TearDown() override
    {
        // The pointer is cleared before the frame is destroyed, so that the services never hold a
        // dead window.
        m_services.mainWindow = nullptr;
        testsupport::DestroyAndPump(m_frame);
        AlertChecksTest::TearDown();
    }
    static std::vector<std::string> ListedRows(const CWarningsDlg& dialog)
    {
        std::vector<std::string> rows;
        const wxListCtrl& list = *dialog.GetList();
        for (long item = 0; item < list.GetItemCount(); ++item) {
            std::string row;
            // Cells are joined with "|" and read as UTF-8, so an accented letter appears here as
            // two bytes rather than the single one stored in the files.
            for (int c = 0; c < list.GetColumnCount(); ++c)
                row += (c ? "|" : "") + list.GetItemText(item, c).utf8_string();
            rows.push_back(row);
        }
        return rows;
    }
    wxFrame* m_frame = nullptr;
};

TEST_F(WarningsWindowTest, AlertWindowListsItsRowsOpensTheirFilesAndClosesItselfAfterItsTime)
{
    const CPriceAlert latest = MakeAlert(6, 0, 0, 0, 0, 0, "Latest");
    const CPriceAlert below = MakeAlert(2, 1, 8, 0, 0, 0, "Below 8");
    const std::string path = SaveDefaultWatchList({ { "SER", &below }, { "FLAT", &latest } });

    std::vector<std::string> listed;
    // RunAlertCheck blocks in the modal window, so what is to happen inside is handed over
    // beforehand as one step per dialog. Played tells afterwards whether the window really came
    // up.
    testsupport::ModalDialogScript script({ [&](wxDialog& dialog) {
        auto& warnings = dynamic_cast<CWarningsDlg&>(dialog);
        listed = ListedRows(warnings);
        EXPECT_EQ(warnings.GetTitle(), "Alerts");
        EXPECT_EQ(warnings.GetAutoDismissTime(), 1000);
        // Nothing selected: the buttons are greyed and do nothing.
        EXPECT_FALSE(warnings.FindWindow(CWarningsDlg::kRowButtonId)->IsEnabled());
        // The exact list of calls at the end proves that this press opened nothing: it holds one
        // "open:" entry, made after the selection.
        testsupport::PressButton(warnings, CWarningsDlg::kRowButtonId);
        warnings.GetList()->SetItemState(1, wxLIST_STATE_SELECTED, wxLIST_STATE_SELECTED);
        // The button follows the selection only once events have been handled, so the test pumps
        // until it is enabled before pressing it.
        EXPECT_TRUE(testsupport::PumpUntil(
            [&] { return warnings.FindWindow(CWarningsDlg::kRowButtonId)->IsEnabled(); }));
        testsupport::SaveScreenshot(warnings, testsupport::ScreenshotPath("alerts_window"));
        testsupport::PressButton(warnings, CWarningsDlg::kRowButtonId);
        // This button opens the file the selected row came from, using the key stored with the
        // row.
        testsupport::PressButton(warnings, CWarningsDlg::kListButtonId);
        EXPECT_EQ(warnings.FindWindow(CWarningsDlg::kListButtonId)->GetLabel(), "Open &WatchList");
        EXPECT_EQ(warnings.FindWindow(CWarningsDlg::kEmailSetupButtonId)->GetLabel(), "Setup &Email Alerts");
    } });
    // Left open by the script, the window closes itself after a second.
    EXPECT_TRUE(RunAlertCheck(true, 1));
    EXPECT_EQ(script.Played(), 1u);
    EXPECT_EQ(listed,
        (std::vector<std::string> { "WatchList|SER|SER|7.00|Below 8", "WatchList|FLAT|FLAT|5.00|Latest" }));
    // Row 1 is FLAT, so the row button opens that security and the list button the watch list it
    // was found in.
    EXPECT_EQ(m_services.calls, (std::vector<std::string> { "open: FLAT", "watch list: " + path }));
}

TEST_F(WarningsWindowTest, StopLossWindowClosesOnCloseAndStaysWithoutATimeOrEmail)
{
    SavePortfolio(InPortfolioFolder("Growth.kvp"), { Buy("SER", 1, 7), Buy("FLAT", 2, 5) });
    testsupport::ModalDialogScript script({ [&](wxDialog& dialog) {
        auto& warnings = dynamic_cast<CWarningsDlg&>(dialog);
        EXPECT_EQ(warnings.GetTitle(), "Stop Loss Warnings");
        EXPECT_EQ(warnings.GetAutoDismissTime(), 0);
        EXPECT_EQ(warnings.FindWindow(CWarningsDlg::kEmailSetupButtonId)->GetLabel(), "Stop-loss &Emails");
        EXPECT_EQ(ListedRows(warnings),
            (std::vector<std::string> { "Growth|Series Co|SER|7.00|7.00  (13/03/2007)",
                "Growth|Flat Caf\xC3\xA9|FLAT|5.00|5.00  (13/03/2007)" }))
            << "names are code page 1252 in the files and shown as such";
        wxListItem column;
        // GetColumn fills in only the fields named in the mask; without this the text would stay
        // empty.
        column.SetMask(wxLIST_MASK_TEXT);
        ASSERT_TRUE(warnings.GetList()->GetColumn(3, column));
        EXPECT_EQ(column.GetText(), "StopLoss");
        testsupport::SaveScreenshot(warnings, testsupport::ScreenshotPath("stop_loss_window"));
        testsupport::PressButton(warnings, wxID_CANCEL);
    } });
    EXPECT_TRUE(RunStopLossCheck(true, 0));
    EXPECT_EQ(script.Played(), 1u);

    // With e-mail set up a window left for the user still closes after 30 s.
    thePreferences.SetAlertsNotificationEmailsRequired(1);
    // The alert e-mail settings are the ones set here, yet the closing time applies to the
    // stop-loss window as well.
    thePreferences.SetAlertsNotificationEmailAddresses("ann.lee@example.com");
    testsupport::ModalDialogScript timed({ [&](wxDialog& dialog) {
        EXPECT_EQ(dynamic_cast<CWarningsDlg&>(dialog).GetAutoDismissTime(), 30000);
        testsupport::PressCloseBox(dialog);
    } });
    EXPECT_TRUE(RunStopLossCheck(true, 0));
    EXPECT_EQ(timed.Played(), 1u);
}

TEST(WarningEmail, RowsBecomeCommaSeparatedLines)
{
    // A tab between cells becomes a comma and a space. A comma inside a name also gains a space,
    // hence the two in "Smith,  Jones". A long row is cut at 255 characters, so the cell after 300
    // letters is lost, but the line still ends with a newline.
    const struct {
        std::string row;
        std::string line;
    } cases[] = {
        { "Portfolio \tSecurity \tCode \tStopLoss \tCurrentPrice", "Portfolio, Security, Code, StopLoss, CurrentPrice\n" },
        { "Growth \tSmith, Jones \tSJ \t7.00 \t6.50  (13/03/2007)", "Growth, Smith,  Jones, SJ, 7.00, 6.50  (13/03/2007)\n" },
        { std::string(300, 'x') + "\tlost", std::string(255, 'x') + "\n" },
    };
    for (const auto& c : cases)
        EXPECT_EQ(WarningEmailLine(c.row), c.line);

    CWarningList list("Alerts", "heading", "A \tB");
    EXPECT_TRUE(list.AddRow("Tom & Co \t1", "key"));
    // Rows are told apart by their text alone; another key does not make a second row.
    EXPECT_FALSE(list.AddRow("Tom & Co \t1", "other key"));
    CAlertEmailSender mail("ann.lee@example.com", "S", nullptr);
    AppendWarningsToEmail(mail, list, kAlertCheckTexts.firstBodyLine, "13/03/2007", "18:05:00");
    // The body is a first line with date and time, an empty line, the column headings and then the
    // rows, with "&" written as "and". MailedLines relies on this layout when it skips three
    // lines.
    EXPECT_EQ(mail.GetBody(),
        "The following alert conditions been met on 13/03/2007 at 18:05:00:\n\nA, B\nTom and Co, 1\n");
}

// The e-mail goes to the relay only when the check runs with a closing time:
// after a data update or during a scheduled one, never from the menu (0 s).
class StopLossEmailTest : public AlertChecksTest {
protected:
    void SetUp() override
    {
        AlertChecksTest::SetUp();
        // Points the program's server setting at the local relay; this must happen before a check
        // sends anything.
        ASSERT_EQ(SetRegValue(HKEY_CURRENT_USER, kKelvaneSettingsKey, "ServerHostName", m_relay.Host().c_str()),
            ERROR_SUCCESS);
        m_relay.Serve(std::string("/") + CAlertEmailSender::kRelayPage, 200, "Message sent");
        SavePortfolio(InPortfolioFolder("Growth.kvp"), { Buy("SER", 1, 7) });
        // FLAT closes at 5.00, above this stop loss of 4, so at first only SER's warning exists. A
        // later test raises the value to 5 to bring up a second one.
        SavePortfolio(InPortfolioFolder("Income.kvp"), { Buy("FLAT", 1, 4) });
        thePreferences.SetStopLossNotificationEmailsRequired(1);
        thePreferences.SetStopLossNotificationEmailAddresses("ann.lee@example.com");
    }
    // The hand-made series with a close of SER on a later day of March (or again on the 13th).
    void CloseSeriesOn(int day, double close)
    {
        Closes series { { 1, 10 }, { 2, 9 }, { 5, 8 }, { 6, 9 }, { 7, 11 }, { 8, 13 }, { 9, 12 }, { 12, 9 }, { 13, 7 } };
        // An existing day is overwritten and a new one appended, so day 13 changes the price of
        // the latest close while day 14 creates a newer close.
        series[day] = close;
        DeletePriceDataList();
        Load({ { "SER", series }, { "FLAT", { { 1, 5 }, { 13, 5 } } } });
    }
    // The warning lines of each e-mail the relay took since the last call, by subject.
    std::vector<std::string> MailedLines(const std::string& subject)
    {
        std::vector<std::string> lines;
        const std::vector<testsupport::FixtureRequest> log = m_relay.Log();
        // m_seen moves past requests with other subjects too, so a call uses up the whole log so
        // far and not just the mails it returns.
        for (; m_seen < log.size(); ++m_seen) {
            if (log[m_seen].Param("subject") != subject)
                continue;
            std::istringstream message(log[m_seen].Param("senderMessage"));
            std::string line;
            // Passes over the introduction, the empty line and the column headings, leaving only
            // warnings. The loop also ends early if a message is shorter.
            for (int skipped = 0; skipped < 3 && std::getline(message, line); ++skipped) {
            }
            while (std::getline(message, line))
                lines.push_back(line);
        }
        return lines;
    }
    testsupport::FixtureServer m_relay;
    size_t m_seen = 0;
};

TEST_F(StopLossEmailTest, UnattendedRunsPostTheFindingsAndMenuRunsDoNot)
{
    EXPECT_TRUE(RunStopLossCheck(true, 0));
    EXPECT_EQ(m_relay.Requests(), 0);
    // Forgets the log lines of the shown run, so that the later check for an empty log speaks of
    // the hidden run alone.
    m_services.calls.clear();

    EXPECT_TRUE(RunStopLossCheck(false, 15));
    ASSERT_EQ(m_relay.Requests(), 1);
    const testsupport::FixtureRequest request = m_relay.Log()[0];
    EXPECT_EQ(request.Param("subject"), "Kelvane Stop-loss Notification");
    const std::string message = request.Param("senderMessage");
    EXPECT_EQ(message.rfind("The following stop-loss conditions have been met on ", 0), 0u) << message;
    EXPECT_NE(message.find(":\n\nPortfolio, Security, Code, StopLoss, CurrentPrice\n"
                           "Growth, Series Co, SER, 7.00, 7.00  (13/03/2007)\n"),
        std::string::npos)
        << message;
    EXPECT_NE(request.body.find("Series%20Co%2C%20SER"), std::string::npos);
    EXPECT_EQ(Logged("status: "), std::vector<std::string> { "Stop loss alert email sent." });
    // Not shown: nothing in the message log.
    EXPECT_TRUE(Logged().empty());

    // A new close, checked during a scheduled update with 0 s: mailed as with 15.
    CloseSeriesOn(14, 6.5);
    m_services.scheduled = true;
    EXPECT_TRUE(RunStopLossCheck(true, 0));
    EXPECT_EQ(m_relay.Requests(), 2);

    CloseSeriesOn(15, 6.4);
    // The status stays 200 and only the text differs: the reply's wording decides whether the mail
    // counts as sent.
    m_relay.Serve(std::string("/") + CAlertEmailSender::kRelayPage, 200, "Refused");
    // The check still returns true, because it has findings; the failed mail shows only in the
    // status text.
    EXPECT_TRUE(RunStopLossCheck(false, 15));
    EXPECT_EQ(Logged("status: ").back(), "There was a problem sending stop-loss emails");
}

// Each warning is mailed once for each close it is found on, whichever check
// (at start-up, after an update) finds it; the window still shows every row.
TEST_F(StopLossEmailTest, EachWarningIsMailedOnceForEachClose)
{
    const std::string subject = kStopLossCheckTexts.emailSubject;
    const std::string ser13 = "Growth, Series Co, SER, 7.00, 7.00  (13/03/2007)";
    const std::string flat13 = "Income, Flat Caf\xE9, FLAT, 5.00, 5.00  (13/03/2007)";
    const std::string ser14 = "Growth, Series Co, SER, 7.00, 6.80  (14/03/2007)";
    // The steps share one database, relay and set of mailed warnings, so their order matters. On
    // the new close of the 14th only SER has moved on; FLAT's latest close is still the 13th and
    // was mailed before, so it is shown but not sent. The refused mail is not noted, which is why
    // the next step sends the same line again.
    const struct {
        const char* name;
        std::function<void()> before;
        std::vector<std::string> mailed;
        size_t rows; // shown
    } steps[] = {
        { "the first check", [] {}, { ser13 }, 1 },
        { "the same close checked again (the start-up's check)", [] {}, {}, 1 },
        { "the same day brought again at another price", [&] { CloseSeriesOn(13, 6.9); }, {}, 1 },
        { "back as it was", [&] { CloseSeriesOn(13, 7); }, {}, 1 },
        { "another holding at its stop-loss on that close: it alone",
            [&] { SavePortfolio(InPortfolioFolder("Income.kvp"), { Buy("FLAT", 1, 5) }); }, { flat13 }, 2 },
        { "a new close the relay refuses: tried, and not noted as mailed",
            [&] {
                CloseSeriesOn(14, 6.8);
                m_relay.Serve(std::string("/") + CAlertEmailSender::kRelayPage, 200, "Refused");
            },
            { ser14 }, 2 },
        { "the relay back: the new close's warning, not FLAT's old close",
            [&] { m_relay.Serve(std::string("/") + CAlertEmailSender::kRelayPage, 200, "Message sent"); },
            { ser14 }, 2 },
        { "and then nothing", [] {}, {}, 2 },
    };
    for (const auto& step : steps) {
        SCOPED_TRACE(step.name);
        step.before();
        m_services.calls.clear();
        // Shown with a closing time of 15 s, the run both logs its rows and may post, so one call
        // tests the two side by side.
        EXPECT_TRUE(RunStopLossCheck(true, 15));
        EXPECT_EQ(MailedLines(subject), step.mailed);
        // Shown (here in the message log: a heading and the rows) in full, mailed or not.
        EXPECT_EQ(Logged().size(), 1 + step.rows);
    }
}

// The alert e-mail follows the same rule, on a record of its own: an alert met
// on a close the stop-loss check mailed is still mailed.
TEST_F(StopLossEmailTest, AlertsAreMailedOnceForEachCloseToo)
{
    thePreferences.SetAlertsNotificationEmailsRequired(1);
    thePreferences.SetAlertsNotificationEmailAddresses("ann.lee@example.com");
    const CPriceAlert below = MakeAlert(2, 1, 8, 0, 0, 0, "Below 8");
    SaveDefaultWatchList({ { "SER", &below } });
    const std::string subject = kAlertCheckTexts.emailSubject;
    // Mails SER's close of the 13th under the stop-loss subject; the next line then takes that
    // request out of the way.
    RunStopLossCheck(false, 15);
    MailedLines(kStopLossCheckTexts.emailSubject);

    EXPECT_TRUE(RunAlertCheck(true, 15));
    EXPECT_EQ(MailedLines(subject), std::vector<std::string> { "WatchList, SER, SER, 7.00, Below 8" });
    // At 7.50 the alert is still met, being below 8, but the close is still that of the 13th.
    CloseSeriesOn(13, 7.5);
    EXPECT_TRUE(RunAlertCheck(true, 15));
    EXPECT_TRUE(MailedLines(subject).empty()) << "the same close at another price";
    CloseSeriesOn(14, 7.5);
    EXPECT_TRUE(RunAlertCheck(true, 15));
    // An alert row carries no date, so its text is the same as for 7.50 on the 13th. It is the
    // newer day of the close that gets it mailed.
    EXPECT_EQ(MailedLines(subject), std::vector<std::string> { "WatchList, SER, SER, 7.50, Below 8" });
}

} // namespace
