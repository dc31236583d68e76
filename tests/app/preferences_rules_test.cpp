// The rules of the preferences sheet and its pages, without a display.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "app/data_folder_change.h"
#include "app/indicator_defaults.h"
#include "app/pref_alerts_rules.h"
#include "app/pref_axes_rules.h"
#include "app/pref_colour_schemes.h"
#include "app/pref_misc_rules.h"
#include "app/preferences_sheet_logic.h"
#include "charts/default_indicators.h"
#include "foundation/data_folder_claim.h"
#include "foundation/registry_helpers.h"
#include "foundation/usual_data_folder.h"
#include "platform/registry.h"
#include "pricedata/price_data_library.h"
#include "pricedata/price_data_list.h"
#include "shell/preferences_dlg.h"
#include "shell/settings_helpers.h"
#include "shell/settings_table.h"
#include "tests/support/child_process.h"
#include "tests/support/scoped_env.h"
#include "tests/support/sqlite_shell_read.h"
#include "tests/support/temp_dir.h"

namespace {

namespace fs = std::filesystem;

// Deletes the whole settings key, so that a test starts from the built-in defaults and not from
// what an earlier test stored.
void ClearSettings()
{
    platform::DeleteRegistryKey(platform::RegistryHive::CurrentUser, kKelvaneSettingsKey);
}

// ---- the sheet's buttons ----

class FakeSheet : public PreferencesSheetHost {
public:
    void TransferPages() override { calls += "transfer "; }
    bool AlertsPageCreated() const override { return alertsCreated; }
    bool CheckAlertsPage() override
    {
        calls += "check ";
        return alertsSound;
    }
    void ShowAlertsPage() override { calls += "show-alerts "; }
    bool SaveSettings() override
    {
        calls += "save ";
        return saveWorks;
    }
    void ReportSaveFailure() override { calls += "report "; }
    void LoadSettings() override { calls += "load "; }
    void ApplyToCharts() override { calls += "apply "; }
    void StartConfirmationTimerIfWanted() override { calls += "timer "; }

    bool alertsCreated = false;
    bool alertsSound = true;
    bool saveWorks = true;
    std::string calls;
};

// A failed check or save stops the chain: nothing is applied and the sheet stays open. Preview
// neither checks nor saves, so a bad address does not hinder it. Cancel loads the stored settings
// before it applies, which takes a preview off the charts again. The timer starts only after OK
// has saved and applied.
TEST(PreferencesSheetLogic, ButtonsTransferCheckSaveAndApplyInOrder)
{
    struct Case {
        const char* name;
        SheetAction action;
        bool alertsCreated;
        bool alertsSound;
        bool saveWorks;
        bool closes;
        const char* calls;
    };
    const Case cases[] = {
        { "OK", SheetAction::Ok, false, true, true, true, "transfer save apply timer " },
        { "OK with the alerts page", SheetAction::Ok, true, true, true, true,
            "transfer check save apply timer " },
        // A bad address refuses to close whichever page shows, and shows the alerts page.
        { "OK, bad address", SheetAction::Ok, true, false, true, false, "transfer check show-alerts " },
        { "OK, save fails", SheetAction::Ok, false, true, false, false, "transfer save report " },
        { "Apply", SheetAction::Apply, true, true, true, false, "transfer check save apply " },
        { "Apply, bad address", SheetAction::Apply, true, false, true, false, "transfer check show-alerts " },
        { "Apply, save fails", SheetAction::Apply, false, true, false, false, "transfer save report " },
        { "Preview", SheetAction::Preview, true, false, true, false, "transfer apply " },
        { "Cancel", SheetAction::Cancel, true, false, false, true, "load apply " },
    };
    for (const Case& c : cases) {
        FakeSheet sheet;
        sheet.alertsCreated = c.alertsCreated;
        sheet.alertsSound = c.alertsSound;
        sheet.saveWorks = c.saveWorks;
        // The return value says whether the sheet may close; Apply and Preview give false even
        // when everything worked.
        EXPECT_EQ(RunSheetAction(c.action, sheet), c.closes) << c.name;
        EXPECT_EQ(sheet.calls, c.calls) << c.name;
    }
}

// ---- the alerts page ----

class FakeAlertsHost : public AlertsCheckHost {
public:
    void Tell(const std::string& text, Icon icon) override
    {
        told.push_back(text);
        icons.push_back(icon);
    }
    bool AskYesNo(const std::string& text) override
    {
        asked.push_back(text);
        // Answers are used up from the front; once none are left the reply is No, so an unexpected
        // question shows up in the count of questions and doesn't start the downloader.
        const bool answer = answers.empty() ? false : answers.front();
        if (!answers.empty())
            answers.erase(answers.begin());
        return answer;
    }
    bool DownloaderSetUpForEmails() override { return setUp; }
    bool IsDownloaderRunning() override { return running; }
    // Keeps the wait argument of each run: the run that sets the downloader up waits, the one that
    // merely starts it does not.
    void RunDownloaderForEmails(bool wait) override { runs.push_back(wait); }

    bool setUp = true;
    bool running = true;
    std::vector<bool> answers;
    std::vector<std::string> told;
    std::vector<Icon> icons;
    std::vector<std::string> asked;
    std::vector<bool> runs;
};

// An empty list is not faulty here; whether an address is missing depends on the e-mails wanted,
// which CheckEmailSetup judges. A comma makes a list faulty until SeparateAddressesWithSemicolons
// has replaced it.
TEST(AlertsPageRules, AddressListsAreCheckedAndSeparated)
{
    struct Case {
        const char* list;
        bool faulty;
    };
    const Case cases[] = {
        { "", false },
        { "me@example.org", false },
        { "me@example.org;you@example.org", false },
        { "investor", true }, // a single word without an at sign
        { "me@example.org,you@example.org", true },
    };
    for (const Case& c : cases)
        EXPECT_EQ(IsFaultyAddressList(c.list), c.faulty) << c.list;

    std::string list = "a@x.org,b@x.org,c@x.org";
    EXPECT_TRUE(SeparateAddressesWithSemicolons(&list));
    EXPECT_EQ(list, "a@x.org;b@x.org;c@x.org");
    // The result tells whether the text changed, so a second call on the same list gives false.
    EXPECT_FALSE(SeparateAddressesWithSemicolons(&list));
}

TEST(AlertsPageRules, FaultyFieldsAreNamedAlertsFirst)
{
    FakeAlertsHost host;
    AlertsPageValues values;
    values.stopLossAddresses = "nobody";
    values.alertAddresses = "a,b@x.org";
    // Both faults are reported in one call; the check does not stop at the first.
    EXPECT_FALSE(CheckAddressFields(values, host));
    ASSERT_EQ(host.told.size(), 2u);
    EXPECT_NE(host.told[0].find("alerts email addresses"), std::string::npos);
    EXPECT_NE(host.told[1].find("stop-loss email addresses"), std::string::npos);

    FakeAlertsHost quiet;
    values.stopLossAddresses = "";
    values.alertAddresses = "me@example.org";
    EXPECT_TRUE(CheckAddressFields(values, quiet));
    EXPECT_TRUE(quiet.told.empty());
}

// A missing address refuses to close, with a message and no question, and only counts for a kind
// of e-mail that is wanted. The downloader questions do not refuse: after No the sheet still
// closes. In the last case Yes to setting up gives run true, and as the downloader is still not
// running, a second Yes gives run false.
TEST(AlertsPageRules, EmailSetUpRefusesMissingAddressesAndOffersTheDownloader)
{
    struct Case {
        const char* name;
        bool stopLoss, alerts;
        const char* stopLossList;
        const char* alertList;
        bool setUp, running;
        std::vector<bool> answers;
        bool closes;
        size_t told, asked;
        std::vector<bool> runs;
    };
    const Case cases[] = {
        { "no e-mails", false, false, "", "", false, false, {}, true, 0, 0, {} },
        { "alerts without address", false, true, "s@x.org", "", true, true, {}, false, 1, 0, {} },
        { "stop-loss without address", true, false, "", "", true, true, {}, false, 1, 0, {} },
        { "all set", true, true, "s@x.org", "a@x.org", true, true, {}, true, 0, 0, {} },
        { "downloader not set up, No", true, false, "s@x.org", "", false, false, { false }, true, 0, 1, {} },
        { "downloader not set up, Yes", true, false, "s@x.org", "", false, true, { true }, true, 0, 1,
            { true } },
        { "downloader not running, Yes", true, false, "s@x.org", "", true, false, { true }, true, 0, 1,
            { false } },
        { "set up after Yes, still not running", true, false, "s@x.org", "", false, false, { true, true },
            true, 0, 2, { true, false } },
    };
    for (const Case& c : cases) {
        FakeAlertsHost host;
        host.setUp = c.setUp;
        host.running = c.running;
        host.answers = c.answers;
        AlertsPageValues values { c.stopLoss, c.alerts, false, c.stopLossList, c.alertList };
        // Remembers what was asked between checks, so each case needs a fresh one; a shared one
        // could silence the questions of later cases.
        DownloaderQuestionsAsked asked;
        EXPECT_EQ(CheckEmailSetup(values, host, asked), c.closes) << c.name;
        EXPECT_EQ(host.told.size(), c.told) << c.name;
        EXPECT_EQ(host.asked.size(), c.asked) << c.name;
        EXPECT_EQ(host.runs, c.runs) << c.name;
    }
}

// Apply and then OK in one visit: the downloader questions come once for the
// e-mails asked for, whatever the answer, and again only when those change.
TEST(AlertsPageRules, TheDownloaderQuestionsComeOnceForOneChange)
{
    struct Case {
        const char* name;
        bool setUp;
        std::vector<bool> answers; // at the first check
        bool changeEmails; // between the two checks
        size_t askedSecond;
    };
    const Case cases[] = {
        { "not set up, No", false, { false }, false, 0 },
        { "set up but not running, No", true, { false }, false, 0 },
        { "not set up, Yes, and it did not start", false, { true, false }, false, 0 },
        { "alert e-mails asked for as well", false, { false }, true, 1 },
    };
    for (const Case& c : cases) {
        FakeAlertsHost host;
        host.setUp = c.setUp;
        host.running = false;
        host.answers = c.answers;
        // The alerts address is filled in from the start, so turning on alert e-mails later leads
        // to a question and not to a refusal for a missing address.
        AlertsPageValues values { true, false, false, "s@x.org", "a@x.org" };
        DownloaderQuestionsAsked asked;
        EXPECT_TRUE(CheckEmailSetup(values, host, asked)) << c.name;
        const size_t askedFirst = host.asked.size();
        // The first check must use up exactly the scripted answers: one for a plain No, two when
        // Yes to setting up is followed by No to running.
        EXPECT_EQ(askedFirst, c.answers.size()) << c.name;
        values.sendAlertEmails = c.changeEmails;
        EXPECT_TRUE(CheckEmailSetup(values, host, asked)) << c.name;
        // Only the questions of the second check count here, since the host's list keeps growing
        // over both.
        EXPECT_EQ(host.asked.size() - askedFirst, c.askedSecond) << c.name;
    }
    // Nothing asked while the downloader was set up and running: a later check still asks.
    FakeAlertsHost host;
    // Here the first check passes silently and must not mark the questions as asked. When the
    // downloader stops afterwards, the same e-mails lead to one question.
    const AlertsPageValues values { true, false, false, "s@x.org", "" };
    DownloaderQuestionsAsked asked;
    EXPECT_TRUE(CheckEmailSetup(values, host, asked));
    host.running = false;
    EXPECT_TRUE(CheckEmailSetup(values, host, asked));
    EXPECT_EQ(host.asked.size(), 1u);
}

// The minimum is given in sixtieths of an hour: 240 makes the list start at 4 and 60 makes it
// start at 1. A stored 0 lies below the minimum and selects 4, while 12 is in the list and stays.
TEST(AlertsPageRules, ConfirmationHoursStartAtTheMinimum)
{
    const std::vector<int> hours = ConfirmationHourChoices(240);
    ASSERT_FALSE(hours.empty());
    EXPECT_EQ(hours.front(), 4);
    EXPECT_EQ(hours.back(), 671);
    EXPECT_EQ(ConfirmationHourChoices(60).front(), 1);
    EXPECT_EQ(ConfirmationHoursToSelect(0, 240), 4);
    EXPECT_EQ(ConfirmationHoursToSelect(12, 240), 12);

    AlertsPageValues values;
    // Confirmation alone opens the hours and the test, but neither address field, as those follow
    // their own e-mail options.
    values.confirm = true;
    const AlertsEnabling enabling = EnablingFor(values);
    EXPECT_FALSE(enabling.stopLossAddresses);
    EXPECT_FALSE(enabling.alertAddresses);
    EXPECT_TRUE(enabling.confirmationHoursAndTest);
}

// ---- the axes page ----

TEST(AxesPageRules, ListsAndStoredValuesMatch)
{
    // Without a chart both lists offer 1 to 199.
    const std::vector<int> choices = GridLineChoices(PriceGridBound(nullptr));
    // The bound is exclusive: 200 gives the items 1 to 199.
    ASSERT_EQ(choices.size(), 199u);
    EXPECT_EQ(choices.front(), 1);
    EXPECT_EQ(choices.back(), 199);
    EXPECT_EQ(DateGridBound(nullptr, true), 200);

    // A stored 6 price lines shows "5"; choosing "7" stores 8.
    EXPECT_EQ(PriceGridChoiceFor(6, 200), 5);
    // Line counts are stored one higher than shown, so reading subtracts one and writing adds one.
    // The two directions must stay in step, or a value would drift each time the page is opened
    // and saved.
    EXPECT_EQ(PriceGridCountFrom(7), 8);
    EXPECT_EQ(DateGridChoiceFor(10, false, 200), 9);
    EXPECT_EQ(DateGridValueFrom(9, false), 10);
    // With the flag for every N days the number is a distance and not a count, so it is stored as
    // shown, without the extra one.
    EXPECT_EQ(DateGridValueFrom(9, true), 9);

    // Every N days on a chart of 120 days offers 1 to 59; a stored 90 selects the last item.
    const ChartGridRoom chart { 12, 8, 120 };
    // Half of the chart's 120 days gives the exclusive bound 60, hence 59 as the last item.
    const int bound = DateGridBound(&chart, true);
    EXPECT_EQ(GridLineChoices(bound).back(), 59);
    EXPECT_EQ(DateGridChoiceFor(90, true, bound), 59);
    // A value above what a small chart offers, and one below the first item, still select one.
    EXPECT_EQ(PriceGridChoiceFor(40, PriceGridBound(&chart)), 11);
    // A stored 1 would show as 0, which the list does not hold, so the first item is selected. In
    // the other direction 40 becomes 39 and is cut to 11 on a chart with bound 12.
    EXPECT_EQ(DateGridChoiceFor(1, false, 200), 1);
    // A chart with no room offers nothing and selects nothing.
    const ChartGridRoom tiny { 1, 1, 2 };
    // A bound of 1 leaves no number from 1 up to below it; the choice 0 then stands for no
    // selection.
    EXPECT_TRUE(GridLineChoices(PriceGridBound(&tiny)).empty());
    EXPECT_EQ(PriceGridChoiceFor(6, PriceGridBound(&tiny)), 0);
}

// ---- the colours and miscellaneous pages ----

TEST(ColoursPageRules, BlackSchemeSetsItsTenColours)
{
    ClearSettings();
    CPreferencesDlg store;
    // The default differs from the black scheme's background, so the next check can't pass unless
    // the scheme was really applied.
    EXPECT_EQ(store.GetBackGroundColour(), 0x0A0A0A);
    ApplyColourScheme(store, ColourScheme::Black);
    EXPECT_EQ(store.GetBackGroundColour(), 0x000000);
    EXPECT_EQ(store.GetAxisColour(), 0x0A0A0A);
    EXPECT_EQ(store.GetManuallyDrawnCurveColour(), 0x0032C8);
    // Row i of the settings table and colour i of a scheme belong together. Reordering one table
    // without the other would give the charts the wrong colours; the fixed values above catch a
    // fault that both sides of this comparison share.
    for (int i = 0; i < kChartColourCount; ++i)
        EXPECT_EQ(store.Get(kChartColourRows[i].setting), SchemeColours(ColourScheme::Black)[i])
            << kChartColourRows[i].label;
    // Applied on top of the black scheme without clearing, so these two values must overwrite what
    // was there.
    ApplyColourScheme(store, ColourScheme::White);
    EXPECT_EQ(store.GetTitleTextColour(), 0x000000);
    EXPECT_EQ(store.GetChartTextColour(), 0xFF0000);
}

TEST(MiscPageRules, FontsAreStoredAsTheChartsReadThem)
{
    ClearSettings();
    CPreferencesDlg store;
    // Bold italic Liberation Serif for the title.
    const StoredFont chosen = StoredFontFromChoice(21, 700, true, "Liberation Serif");
    WriteChartFont(store, ChartFontKind::Title, chosen);
    EXPECT_EQ(store.GetTitleFontWeight(), 700);
    EXPECT_EQ(store.GetTitleFontItalic(), 1);
    EXPECT_STREQ(store.GetTitleFontName(), "Liberation Serif");
    // A chosen size of 21 is stored as -21. In Windows font terms a negative height measures the
    // characters rather than the line cell, and the charts read it in that form.
    EXPECT_EQ(store.GetTitleFontSize(), -21);
    // The other fonts are untouched.
    EXPECT_EQ(store.GetFontSize(), 14);
    EXPECT_STREQ(store.GetKeyFontName(), "Arial");

    // Weights are reduced to normal or bold: 600 becomes 700 and 500 becomes 400.
    EXPECT_EQ(StoredFontFromChoice(-16, 600, false, "A").weight, 700);
    EXPECT_EQ(StoredFontFromChoice(-16, 500, false, "A").weight, 400);
    EXPECT_EQ(ReadChartFont(store, ChartFontKind::Title).height, -21);
}

// The two options exclude each other, so maximizing clears the fixed position. The result is the
// opposite of the flag passed in: false while views open maximized, true once they no longer do.
TEST(MiscPageRules, MaximizedViewsClearTheFixedPositionOption)
{
    ClearSettings();
    CPreferencesDlg store;
    store.SetDisplayViewsInFixedPosition(1);
    EXPECT_FALSE(ApplyShowMaximized(store, true));
    EXPECT_EQ(store.GetShowViewsInitiallyMaximized(), 1);
    EXPECT_EQ(store.GetDisplayViewsInFixedPosition(), 0);
    EXPECT_TRUE(ApplyShowMaximized(store, false));
    EXPECT_EQ(store.GetShowViewsInitiallyMaximized(), 0);
}

// ---- the chart-layout page's indicator settings ----

const IndicatorRow& RowFor(CPreferencesDlg::IntSetting display)
{
    for (const IndicatorRow& row : IndicatorRows())
        if (row.display == display)
            return row;
    throw std::logic_error("no such row");
}

// Walks through all fields of all rows and compares each number with the default found under the
// same parameter name. The price-relative code is text and has no number, so it is compared apart
// and skipped.
TEST(IndicatorDefaultsTest, EveryParameterHasTheNewChartsDefault)
{
    ClearSettings();
    EXPECT_EQ(IndicatorRows().size(), 24u);
    for (const IndicatorRow& row : IndicatorRows()) {
        IndicatorDefaults defaults(row);
        for (int i = 0; i < defaults.FieldCount(); ++i) {
            const IndicatorField& field = defaults.Field(i);
            if (field.kind == ParamKind::Code) {
                EXPECT_EQ(defaults.Code(), kDefaultPriceRelativeCode);
                continue;
            }
            // One table of defaults: the page knows no parameter that a new chart does not read.
            IndicatorParam param {};
            ASSERT_TRUE(FindIndicatorParam(field.name, &param)) << field.name;
            EXPECT_EQ(defaults.Number(i), param.defaultValue) << field.name;
        }
    }
    // The values whose defaults used to differ between the page and the charts.
    IndicatorParam param {};
    for (const char* name : { "BestFitLineColour", "PAndFCurveColour", "BollingerBandsColour" }) {
        ASSERT_TRUE(FindIndicatorParam(name, &param));
        // Guards against an empty success: if no row had a field of this name, the comparison
        // inside the loops would never run and the test would prove nothing.
        bool shown = false;
        for (const IndicatorRow& row : IndicatorRows()) {
            IndicatorDefaults defaults(row);
            for (int i = 0; i < defaults.FieldCount(); ++i)
                if (std::string(defaults.Field(i).name) == name) {
                    EXPECT_EQ(defaults.Number(i), param.defaultValue) << name;
                    shown = true;
                }
        }
        EXPECT_TRUE(shown) << name;
    }
}

// Nothing is typed before Save, yet all five values must reach the registry. Fields 0 and 1 are
// colours, read as numbers; fields 2 to 4 are periods, read as the page shows them.
TEST(IndicatorDefaultsTest, MacdOnAnEmptyRegistryAndOkWritesAllFive)
{
    ClearSettings();
    IndicatorDefaults macd(RowFor(CPreferencesDlg::kDisplayMACD));
    ASSERT_EQ(macd.FieldCount(), 5);
    EXPECT_EQ(macd.Shown(2), "12");
    EXPECT_EQ(macd.Shown(3), "26");
    EXPECT_EQ(macd.Shown(4), "9");
    EXPECT_EQ(macd.Number(0), 0x00FF00);
    EXPECT_EQ(macd.Number(1), 0x0000FF);
    ASSERT_TRUE(macd.Save());
    for (const char* name :
        { "MACDColour", "MACDSigColour", "MACDAvg1Range", "MACDAvg2Range", "MACDAvg3Range" }) {
        int value = -1;
        EXPECT_EQ(GetRegValueInt(HKEY_CURRENT_USER, kKelvaneSettingsKey, name, &value), ERROR_SUCCESS)
            << name;
    }
}

TEST(IndicatorDefaultsTest, StoredBoxSizeIsShownWholeAndWrittenBackUnchanged)
{
    ClearSettings();
    ASSERT_EQ(
        SetRegValueFloat(HKEY_CURRENT_USER, kKelvaneSettingsKey, "PAndFCurveRange1", 2.5f), ERROR_SUCCESS);
    IndicatorDefaults pointAndFigure(RowFor(CPreferencesDlg::kDisplayPointAndFigure));
    // The display cuts 2.5 to "2". If Save wrote the shown text back, the fraction would be lost
    // although the user changed only the reversal in field 2.
    EXPECT_EQ(pointAndFigure.Shown(1), "2");
    std::string error;
    ASSERT_TRUE(pointAndFigure.Take(2, "4", &error)) << error;
    ASSERT_TRUE(pointAndFigure.Save());
    float box = 0;
    ASSERT_EQ(
        GetRegValueFloat(HKEY_CURRENT_USER, kKelvaneSettingsKey, "PAndFCurveRange1", &box), ERROR_SUCCESS);
    // Exact comparison is sound because 2.5 has an exact binary form.
    EXPECT_EQ(box, 2.5f);
    int reversal = 0;
    GetRegValueInt(HKEY_CURRENT_USER, kKelvaneSettingsKey, "PAndFCurveRange2", &reversal);
    EXPECT_EQ(reversal, 4);
}

TEST(IndicatorDefaultsTest, PriceRelativeShowsAndKeepsThePeriodANewChartUses)
{
    ClearSettings();
    SetRegValueInt(HKEY_CURRENT_USER, kKelvaneSettingsKey, "PriceRelativeAverageCurveDays", 10);
    SetRegValueInt(HKEY_CURRENT_USER, kKelvaneSettingsKey, "PriceRelativeAvgRange", 5);
    IndicatorDefaults relative(RowFor(CPreferencesDlg::kDisplayPriceRelativeChart));
    // Two settings hold a period, 10 and 5. The page must show the first, or it would offer a
    // value other than the one a new chart draws with.
    EXPECT_EQ(relative.Shown(1), "10");
    EXPECT_EQ(relative.Shown(2), "UKX2");
    std::string error;
    ASSERT_TRUE(relative.Take(1, "30", &error));
    ASSERT_TRUE(relative.Take(2, "FTSE", &error));
    ASSERT_TRUE(relative.Save());
    // A second object reads from the store, so these checks see what was saved and not what the
    // first object still holds.
    IndicatorDefaults reopened(RowFor(CPreferencesDlg::kDisplayPriceRelativeChart));
    EXPECT_EQ(reopened.Shown(1), "30");
    EXPECT_EQ(reopened.Code(), "FTSE");
}

// Two main programs, on two data folders, share these settings.
TEST(IndicatorDefaultsTest, OkKeepsWhatAnotherProgramStoredWhileTheWindowWasOpen)
{
    ClearSettings();
    // Both objects load before either saves, so ours holds the old period and code when theirs
    // writes 30 and FTSE. Saving ours may write the colour it changed but not its outdated copies
    // of the other two.
    IndicatorDefaults ours(RowFor(CPreferencesDlg::kDisplayPriceRelativeChart));
    IndicatorDefaults theirs(RowFor(CPreferencesDlg::kDisplayPriceRelativeChart));
    std::string error;
    ASSERT_TRUE(theirs.Take(1, "30", &error)) << error;
    ASSERT_TRUE(theirs.Take(2, "FTSE", &error)) << error;
    ASSERT_TRUE(theirs.Save());
    ours.SetNumber(0, 0x123456);
    ASSERT_TRUE(ours.Save());

    IndicatorDefaults reopened(RowFor(CPreferencesDlg::kDisplayPriceRelativeChart));
    EXPECT_EQ(reopened.Number(0), 0x123456);
    EXPECT_EQ(reopened.Shown(1), "30");
    EXPECT_EQ(reopened.Code(), "FTSE");
}

// The rule belongs to the field. A centred average needs an odd whole number and refuses 1
// although it is odd; the second Bollinger field takes fractions such as 2.25 but neither 0 nor
// 51.
TEST(IndicatorDefaultsTest, TypedValuesOutsideTheirFieldAreRefused)
{
    ClearSettings();
    IndicatorDefaults centred(RowFor(CPreferencesDlg::kDisplayCentredAvg1));
    IndicatorDefaults bollinger(RowFor(CPreferencesDlg::kDisplayBollinger));
    struct Case {
        IndicatorDefaults* defaults;
        int field;
        const char* text;
        bool taken;
    };
    const Case cases[] = {
        { &centred, 1, "21", true },
        { &centred, 1, "20", false }, // centred averages take odd periods only
        { &centred, 1, "abc", false },
        { &centred, 1, "", false },
        { &centred, 1, "1", false },
        { &centred, 1, "3.5", false },
        { &bollinger, 2, "2.25", true },
        { &bollinger, 2, "0", false },
        { &bollinger, 2, "51", false },
        { &bollinger, 1, "1000", true },
    };
    for (const Case& c : cases) {
        std::string error;
        // The cases share their objects, so the value before is whatever an earlier case left:
        // after "21" is taken, the refused texts must all leave 21 in place.
        const double before = c.defaults->Number(c.field);
        EXPECT_EQ(c.defaults->Take(c.field, c.text, &error), c.taken) << c.text;
        // A refusal must come with a message and an accepted value without one, as the page needs
        // text to show.
        EXPECT_EQ(error.empty(), c.taken) << c.text;
        if (!c.taken) {
            EXPECT_EQ(c.defaults->Number(c.field), before) << c.text;
        }
    }
}

// ---- the data page's folder ----

class FakeFolderUi : public DataFolderUi {
public:
    bool ChooseFolder(std::string* folder) override
    {
        ++chooses;
        // An empty choice plays a cancelled dialog: the caller's folder is left untouched.
        if (choice.empty())
            return false;
        *folder = choice;
        return true;
    }
    void ShowFolder(const std::string& folder) override { shown = folder; }
    bool AskYesNo(const std::string& text, const std::string& title, bool warning) override
    {
        // The exclamation mark records the warning flag, so a question asked with the wrong icon
        // fails the comparison of titles.
        questions.push_back(title + (warning ? "!" : ""));
        // Copies the folder shown at this moment. A later look at shown alone could not tell
        // whether the page changed before or after the question.
        shownWhenAsked.push_back(shown);
        (void)text;
        return yes;
    }
    void Tell(const std::string& text) override { told.push_back(text); }
    void RefreshCharts() override { ++refreshes; }
    void ShowDaysOfData(int days) override { statusDays.push_back(days); }

    std::string choice;
    bool yes = true;
    int chooses = 0;
    int refreshes = 0;
    std::vector<int> statusDays;
    std::vector<std::string> questions;
    std::string shown; // the folder the page shows
    std::vector<std::string> shownWhenAsked;
    std::vector<std::string> told;
};

// Each test begins in an old folder whose price data is loaded and marked as modified but not yet
// filed. That makes it visible whether a folder change saves the old database first and whether
// its data leaks into the new folder.
class DataFolderChangeTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ClearSettings();
        m_old.Write("update/pt/1270105.m", "OLDCO,12.34\n");
        ASSERT_TRUE(SetDataDirectory(m_old.Path().c_str()));
        InitializePriceData(nullptr);
        // Without a loaded price the later checks for OLDCO would mean nothing. A fatal failure in
        // SetUp makes GoogleTest skip the test body.
        ASSERT_GT(UpdateShareDataFromLocalDataFiles(nullptr), 0);
        // As after an edit of the database not yet kept in its folder.
        SetModifiedSinceReadFromFile(1);
    }
    void TearDown() override
    {
        // The loaded lists belong to the process and not to the fixture, so they are dropped here,
        // or the next test would start with them.
        DeletePriceDataList();
        DeleteManualInputData();
        std::error_code error;
        // The error code overload keeps a missing folder from throwing; most tests never create
        // it.
        fs::remove_all(DefaultDataFolder(), error);
    }
    static bool LoadedHas(const char* code)
    {
        // No list at all counts as not having the code, so a false does not show that a database
        // was loaded.
        const CPriceDataList* list = GetPriceDataList();
        return list && list->DataExists(code);
    }
    // What closing the program does with the database.
    static void Close()
    {
        // Files only a modified database. A modified mark left over from the old folder would
        // therefore write the old data into the folder now in use.
        if (PriceDataModifiedSinceLastReadFromFile())
            FilePriceDataListCache(0, 0);
    }

    testsupport::TempDir m_old;
    testsupport::TempDir m_new;
    CPreferencesDlg m_store;
};

TEST_F(DataFolderChangeTest, ChangeToAnEmptyFolderAsksOnceCopiesAndLoadsIt)
{
    FakeFolderUi ui;
    ui.choice = m_new.Path().string();
    std::string shown = m_old.Path().string();
    ASSERT_TRUE(ChangeDataFolder(m_store, &shown, ui));
    EXPECT_EQ(shown, m_new.Path().string());
    // A new folder without files has nothing to overwrite, so the question about copying is the
    // only one.
    EXPECT_EQ(ui.questions, std::vector<std::string> { "Copy Data Files" });
    EXPECT_STREQ(GetDataDirectory(), m_new.Path().c_str());
    // The old folder's database was kept there first, so the copy carries it.
    EXPECT_TRUE(LoadedHas("OLDCO"));
    EXPECT_EQ(ui.refreshes, 1);
    EXPECT_EQ(ui.statusDays, std::vector<int> { GetPriceDataList()->Size() })
        << "the status bar follows the new database";
    // GoogleTest evaluates the streamed part only on failure, so front() is not called on an empty
    // vector.
    EXPECT_TRUE(ui.told.empty()) << ui.told.front();
    char setting[512] = "";
    // Reads the stored setting as well as the current directory, since the next start of the
    // program depends on the setting.
    ASSERT_TRUE(GetMainDataDirectorySetting(setting, sizeof setting));
    EXPECT_EQ(setting, m_new.Path().string());
}

TEST_F(DataFolderChangeTest, ChangeToAFolderWithFilesAsksTwiceAndNoCopiesNothing)
{
    m_new.Write("notes.txt", "mine\n");
    FakeFolderUi ui;
    ui.choice = m_new.Path().string();
    // With No to the copy there is nothing to overwrite, so the warning is not reached although
    // the folder holds a file.
    ui.yes = false;
    std::string shown = m_old.Path().string();
    ASSERT_TRUE(ChangeDataFolder(m_store, &shown, ui));
    EXPECT_EQ(ui.questions, std::vector<std::string> { "Copy Data Files" });
    EXPECT_FALSE(LoadedHas("OLDCO"));

    // Back to the old folder, which has files. Yes to the copy now brings the second question, and
    // only that one carries the warning mark.
    FakeFolderUi again;
    again.choice = m_old.Path().string();
    again.yes = true;
    ASSERT_TRUE(ChangeDataFolder(m_store, &shown, again));
    EXPECT_EQ(again.questions, (std::vector<std::string> { "Copy Data Files", "Warning!" }));
    // The page shows the folder the questions are about while they are asked.
    EXPECT_EQ(ui.shownWhenAsked, std::vector<std::string> { m_new.Path().string() });
    EXPECT_EQ(again.shownWhenAsked, (std::vector<std::string> { m_old.Path().string(), m_old.Path().string() }));
}

// Folders are compared without regard to letter case, so the upper-case path counts as the one in
// use. The second choice is empty and plays a cancelled dialog.
TEST_F(DataFolderChangeTest, SameFolderInAnotherLetterCaseOrNoChoiceDoesNothing)
{
    std::string upper = m_old.Path().string();
    for (char& c : upper)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    for (const std::string& choice : { upper, std::string() }) {
        FakeFolderUi ui;
        ui.choice = choice;
        std::string shown = m_old.Path().string();
        EXPECT_FALSE(ChangeDataFolder(m_store, &shown, ui));
        EXPECT_EQ(shown, m_old.Path().string());
        EXPECT_TRUE(ui.questions.empty());
        EXPECT_EQ(ui.refreshes, 0);
        // The mark set by SetUp is still there, so the database was neither filed nor reloaded
        // along the way.
        EXPECT_TRUE(PriceDataModifiedSinceLastReadFromFile());
    }
}

TEST_F(DataFolderChangeTest, UseDefaultThenCloseLeavesTheDefaultFolderWithoutTheOldData)
{
    FakeFolderUi ui;
    std::string shown = m_old.Path().string();
    ASSERT_TRUE(UseDefaultDataFolder(m_store, &shown, ui));
    EXPECT_EQ(shown, DefaultDataFolder());
    // Going to the default folder offers no copy, so the old data must be gone from memory as soon
    // as the call returns.
    EXPECT_TRUE(ui.questions.empty());
    EXPECT_EQ(ui.refreshes, 1);
    EXPECT_FALSE(LoadedHas("OLDCO"));
    Close();

    // The default folder, loaded afresh as at the next start, holds none of the old data.
    DeletePriceDataList();
    // Loads from the folder alone, so it would bring OLDCO back if closing had filed the old
    // database here.
    InitializePriceData(nullptr);
    EXPECT_FALSE(LoadedHas("OLDCO"));
    // The old folder kept its own.
    ASSERT_TRUE(SetDataDirectory(m_old.Path().c_str()));
    // The list in memory still belongs to the default folder and must go before the old folder is
    // read. Finding OLDCO then shows that the unsaved database was filed before the change.
    DeletePriceDataList();
    InitializePriceData(nullptr);
    EXPECT_TRUE(LoadedHas("OLDCO"));
}

// With the settings store inside the data folder, changing the folder (and the
// copy it offers) leaves the store's files alone: another program reads what
// was written before, and a third finds what this one writes after.
TEST_F(DataFolderChangeTest, StoreInsideTheDataFolderKeepsEveryWriteAfterAChange)
{
    const std::string store = (m_old.Path() / "registry.sqlite").string();
    // Set before the children are forked, so they inherit the same store path.
    testsupport::ScopedEnv inFolder("KELVANE_REGISTRY", store.c_str());
    using testsupport::ChildProcess;
    // Forked before this process opens the store or starts a thread.
    ChildProcess second([&store](const ChildProcess::Channel& parent) {
        parent.AwaitParent();
        // The stored text keeps its terminator.
        return testsupport::ReadStoreAsSqliteShell(store, "Before") == std::string("one", 4) ? 0 : 1;
    });
    // Reads through the program's own registry functions but in a process of its own, so the value
    // must come from the file and not from the writer's memory.
    ChildProcess third([&store](const ChildProcess::Channel& parent) {
        parent.AwaitParent();
        char text[16] = "";
        unsigned long size = sizeof text;
        return GetRegValue(HKEY_CURRENT_USER, kKelvaneSettingsKey, "After", text, &size) == ERROR_SUCCESS
                && std::string(text) == "two"
            ? 0
            : 1;
    });
    ASSERT_EQ(SetRegValue(HKEY_CURRENT_USER, kKelvaneSettingsKey, "Before", "one"), ERROR_SUCCESS);

    FakeFolderUi ui;
    ui.choice = m_new.Path().string();
    std::string shown = m_old.Path().string();
    ASSERT_TRUE(ChangeDataFolder(m_store, &shown, ui));
    EXPECT_TRUE(LoadedHas("OLDCO")) << "the data files were copied";
    // SQLite may keep a rollback journal, a write-ahead log and a shared-memory file beside the
    // database. A copy of the store or of these would leave two stores that drift apart.
    for (const char* suffix : { "", "-journal", "-wal", "-shm" })
        EXPECT_FALSE(fs::exists(m_new.Path() / (std::string("registry.sqlite") + suffix))) << suffix;

    second.Tell();
    EXPECT_EQ(second.Wait(), 0);
    // Written after the folder change: if the change had moved or replaced the store's file, this
    // value would end up where the third process does not look.
    ASSERT_EQ(SetRegValue(HKEY_CURRENT_USER, kKelvaneSettingsKey, "After", "two"), ERROR_SUCCESS);
    third.Tell();
    EXPECT_EQ(third.Wait(), 0);
}

// A folder another main program works on is refused, and this one stays where it was.
TEST_F(DataFolderChangeTest, FolderAnotherProgramHoldsIsRefused)
{
    using testsupport::ChildProcess;
    const std::string taken = m_new.Path().string();
    ChildProcess other([&taken](const ChildProcess::Channel& parent) {
        // The claim lives as long as this variable, so the child keeps waiting inside the lambda
        // to hold the folder and lets go when it returns.
        auto claim = DataFolderClaim::Claim(taken, "Kelvane-other");
        if (!claim)
            return 1;
        parent.Signal();
        parent.AwaitParent();
        return 0;
    });
    // The change may be tried only once the child holds the claim; a child that fails to get it
    // ends without a signal.
    ASSERT_TRUE(other.AwaitSignal());
    FakeFolderUi ui;
    // The trailing slash spells the same folder differently from the claim, and it must still be
    // recognised as taken.
    ui.choice = taken + "/";
    std::string shown = m_old.Path().string();
    EXPECT_FALSE(ChangeDataFolder(m_store, &shown, ui));
    EXPECT_EQ(shown, m_old.Path().string());
    EXPECT_TRUE(ui.shown.empty()) << "the page keeps showing the old folder";
    EXPECT_STREQ(GetDataDirectory(), m_old.Path().c_str());
    ASSERT_EQ(ui.told.size(), 1u);
    EXPECT_NE(ui.told[0].find("Another Kelvane"), std::string::npos) << ui.told[0];
    // The refused attempt must leave the other program's entry as it was, so that it can still be
    // found by its name.
    EXPECT_EQ(DataFolderClaim::HolderEndpoint(taken), "Kelvane-other");
    other.Tell();
    // Waits for the process to end, not just for the message, so that the claim is gone before the
    // second attempt.
    EXPECT_EQ(other.Wait(), 0);

    // Once it has ended, the folder can be used.
    ASSERT_TRUE(ChangeDataFolder(m_store, &shown, ui));
    // The folder is shown as it was chosen, with its trailing slash.
    EXPECT_EQ(shown, ui.choice);
}

TEST_F(DataFolderChangeTest, CommandLineFolderCannotBeChanged)
{
    // The command line outranks the setting and the dialog. Both ways of changing the folder give
    // up before they ask anything, so the choice prepared above is never fetched.
    m_store.SetCommandLineDataFolder(m_old.Path().c_str());
    FakeFolderUi ui;
    ui.choice = m_new.Path().string();
    std::string shown = DataFolderToShow(m_store);
    EXPECT_EQ(shown, m_old.Path().string());
    EXPECT_TRUE(DataFolderIsFixed(m_store));
    EXPECT_FALSE(ChangeDataFolder(m_store, &shown, ui));
    EXPECT_FALSE(UseDefaultDataFolder(m_store, &shown, ui));
    EXPECT_EQ(ui.chooses, 0);
    EXPECT_STREQ(GetDataDirectory(), m_old.Path().c_str());
}

} // namespace

namespace {

// Without a setting the page shows the sample folder the program opened, and
// the user can leave it for a folder of their own.
TEST_F(DataFolderChangeTest, SampleFolderIsShownAndCanBeLeft)
{
    testsupport::TempDir home;
    // Redirects the user's data directory into a temporary folder before the sample path is worked
    // out, so the test does not depend on files in the real home.
    testsupport::ScopedEnv dataHome("XDG_DATA_HOME", home.Path().c_str());
    const std::string sample = SampleDataFolder();
    fs::create_directories(sample);
    ASSERT_TRUE(SetDataDirectory(sample.c_str()));

    std::string shown = DataFolderToShow(m_store);
    EXPECT_EQ(shown, sample);
    // Unlike a folder from the command line, the sample folder is only what was opened for want of
    // a setting, so it does not lock the page.
    EXPECT_FALSE(DataFolderIsFixed(m_store));
    FakeFolderUi ui;
    ui.choice = m_new.Path().string();
    ui.yes = false;
    ASSERT_TRUE(ChangeDataFolder(m_store, &shown, ui));
    // The change stored a setting, which now decides both what this page shows and what
    // UsualDataFolder returns in place of the sample.
    EXPECT_EQ(DataFolderToShow(m_store), m_new.Path().string());
    EXPECT_EQ(UsualDataFolder(), m_new.Path().string()) << "the other programs follow";
}

} // namespace
