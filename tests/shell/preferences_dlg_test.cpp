/*
 * Checks how the settings store and the registry key behind it keep in step. Constructing a store
 * loads the key; most setters change just the store's own copy until SaveSettings writes it, while
 * a few write at once. The tests therefore play other programs by writing the key directly or
 * through a second store, and check results with a newly built one. The fixture empties the key
 * before each test, and a derived fixture makes the registry impossible to open so that saves
 * fail.
 */
#include "shell/preferences_dlg.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "foundation/registry_helpers.h"
#include "platform/registry.h"
#include "tests/support/scoped_env.h"
#include "tests/support/temp_dir.h"

namespace {

// All stores and helpers in a test share one registry key, so a value written by one is what the
// next store loads.
class PreferencesTest : public ::testing::Test {
protected:
    // Table tests also call this between rows, so that values of one row do not leak into the
    // next.
    void SetUp() override
    {
        platform::DeleteRegistryKey(platform::RegistryHive::CurrentUser, kKelvaneSettingsKey);
    }

    // Writes past any store, as another program would; a store already built does not learn of it
    // until it reads the registry again. A failed assertion leaves this helper but not the calling
    // test.
    static void StoreInt(const char* name, int value)
    {
        ASSERT_EQ(SetRegValueInt(HKEY_CURRENT_USER, kKelvaneSettingsKey, name, value), ERROR_SUCCESS);
    }
    static void StoreText(const char* name, const std::string& text)
    {
        ASSERT_EQ(SetRegValue(HKEY_CURRENT_USER, kKelvaneSettingsKey, name, text.c_str()), ERROR_SUCCESS);
    }
    // Returns false instead of failing the test, because a missing value is the expected result in
    // some checks.
    static bool StoredInt(const char* name, int* value)
    {
        return GetRegValueInt(HKEY_CURRENT_USER, kKelvaneSettingsKey, name, value) == ERROR_SUCCESS;
    }
};

TEST_F(PreferencesTest, EmptyRegistryGivesTheDefaultsOfTheTable)
{
    CPreferencesDlg store;
    // Walking the table by index covers settings added to it later without a change here.
    for (int i = 0; i < CPreferencesDlg::kIntSettingCount; ++i) {
        auto which = static_cast<CPreferencesDlg::IntSetting>(i);
        EXPECT_EQ(store.Get(which), CPreferencesDlg::IntInfo(which).defaultValue)
            << CPreferencesDlg::IntInfo(which).name;
    }
    for (int i = 0; i < CPreferencesDlg::kTextSettingCount; ++i) {
        auto which = static_cast<CPreferencesDlg::TextSetting>(i);
        EXPECT_STREQ(store.GetText(which), CPreferencesDlg::TextInfo(which).defaultValue);
    }
    EXPECT_FALSE(store.GetChartDefaultStartDate().Valid());
    // The loops compare the store with its own table, so a wrong entry there would pass them.
    // These literal values pin some of the defaults themselves.
    EXPECT_STREQ(store.GetCurrencySymbol(), "\xA3");
    EXPECT_EQ(store.GetPriceCrvColour(), 0x00FFFF);
    EXPECT_EQ(store.GetNumXGridLines(), 10);
    EXPECT_EQ(store.GetGCMovingAverage2Range(), 200);
    EXPECT_EQ(store.GetGCSellCrossColour(), 0x0000FF);
    EXPECT_FALSE(store.GetGCHidePriceCurve());
    EXPECT_EQ(store.GetCommandLineDataFolder(), nullptr);
}

TEST_F(PreferencesTest, EverySettingSurvivesSaveAndLoad)
{
    CPreferencesDlg saved;
    // A different number for each setting exposes two that share a name or a slot. Values from
    // 1000 up also lie above the 240-minute minimum of the confirmation interval, which a load
    // would otherwise raise.
    for (int i = 0; i < CPreferencesDlg::kIntSettingCount; ++i)
        saved.Set(static_cast<CPreferencesDlg::IntSetting>(i), 1000 + i);
    saved.SetFontName("DejaVu Sans Mono Bold Oblique 31"); // 31 characters: the longest a load takes
    saved.SetTitleFontName("Liberation Serif");
    saved.SetKeyFontName("");
    // Lists longer than any fixed buffer must load whole, or the e-mails are silently switched off.
    std::string longList;
    // The current length goes into each address to make it different: the first is investor0 and,
    // as that entry takes 23 characters, the second is investor23.
    while (longList.size() < 3000)
        longList += "investor" + std::to_string(longList.size()) + "@example.org; ";
    saved.SetStopLossNotificationEmailAddresses(longList.c_str());
    saved.SetAlertsNotificationEmailAddresses("a@example.org;b@example.org");
    saved.SetCurrencySymbol("EUR\x80$"); // five characters
    // Day first: 14 could not be a month.
    CDate start("14/03/2025");
    saved.SetChartDefaultStartDate(start);
    saved.SaveSettings();

    // A second store knows nothing but what the registry holds, so it shows what was really
    // written.
    CPreferencesDlg loaded;
    for (int i = 0; i < CPreferencesDlg::kIntSettingCount; ++i) {
        auto which = static_cast<CPreferencesDlg::IntSetting>(i);
        EXPECT_EQ(loaded.Get(which), 1000 + i) << CPreferencesDlg::IntInfo(which).name;
    }
    for (int i = 0; i < CPreferencesDlg::kTextSettingCount; ++i) {
        auto which = static_cast<CPreferencesDlg::TextSetting>(i);
        EXPECT_STREQ(loaded.GetText(which), saved.GetText(which)) << CPreferencesDlg::TextInfo(which).name;
    }
    EXPECT_EQ(loaded.GetChartDefaultStartDate(), start);
    // Compared with zero and not with one, because the loop above stored a number from 1000 up as
    // the flag. The result would be zero if the long address list had failed to load.
    EXPECT_NE(loaded.StopLossEmailsEnabled(), 0);
}

TEST_F(PreferencesTest, MissingOrWrongKindOfValueKeepsWhatTheStoreHolds)
{
    // Text under the name of a number is not converted; the load passes over it and the default
    // stays.
    StoreText(setting::GridColour, "red");
    CPreferencesDlg store;
    EXPECT_EQ(store.GetGridColour(), 0x323232);

    // Neither value is saved, so the load below finds nothing stored for them and must leave them
    // as set.
    store.SetAxisColour(0x123456);
    store.SetFontName("Courier");
    // A name of 31 characters and its terminator fill the 32 bytes a load takes. This one is a
    // byte longer and is refused whole, not cut, so the default name stays.
    StoreText(setting::TitleFontName, std::string(32, 'x')); // 33 bytes with the terminator
    store.LoadSettings();
    EXPECT_EQ(store.GetAxisColour(), 0x123456);
    EXPECT_STREQ(store.GetFontName(), "Courier");
    EXPECT_STREQ(store.GetTitleFontName(), "Arial");
}

TEST_F(PreferencesTest, ReloadThrowsAwayUnsavedChangesAndEmptiesUnstoredLists)
{
    StoreInt(setting::BackGroundColour, 0x010203);
    CPreferencesDlg store;
    store.SetBackGroundColour(0xFFFFFF);
    // Address lists differ from fonts and colours: when nothing is stored, a load empties the list
    // instead of keeping what the store holds.
    store.SetAlertsNotificationEmailAddresses("x@example.org");
    store.LoadSettings();
    EXPECT_EQ(store.GetBackGroundColour(), 0x010203);
    EXPECT_STREQ(store.GetAlertsNotificationEmailAddresses(), "");
}

TEST_F(PreferencesTest, ConfirmationIntervalIsRaisedToTheMinimumOnLoad)
{
    struct Case {
        int stored;
        int limitsCode; // 0: not stored
        int loaded;
        int hours;
    };
    // The minimum is 240 minutes, or 60 with a limits code of 512; 511 does not lower it. So 30
    // loads as 240 or as 60. Zero and negative values are not raised, yet the interval in hours
    // then reads 4, the same as for 240 minutes.
    const Case cases[] = {
        { 30, 0, 240, 4 },
        { 30, 512, 60, 1 },
        { 30, 511, 240, 4 },
        { 0, 0, 0, 4 },
        { -5, 0, -5, 4 },
        { 600, 0, 600, 10 },
        { 240, 0, 240, 4 },
    };
    for (const Case& c : cases) {
        // Clears the limits code of the row before, which a row with code 0 does not overwrite.
        SetUp();
        StoreInt(setting::SystemWorkingConfirmEveryNMinutes, c.stored);
        if (c.limitsCode != 0)
            StoreInt(setting::alertsSystemLimits1, c.limitsCode);
        CPreferencesDlg store;
        EXPECT_EQ(store.GetSystemWorkingConfirmEveryNMinutes(), c.loaded) << c.stored << " " << c.limitsCode;
        EXPECT_EQ(store.GetConfirmationIntervalHours(), c.hours) << c.stored << " " << c.limitsCode;
    }
    CPreferencesDlg store;
    store.SetConfirmationIntervalHours(6);
    EXPECT_EQ(store.GetSystemWorkingConfirmEveryNMinutes(), 360);
}

TEST_F(PreferencesTest, DateGridCountIsKeptApartForEachMode)
{
    // This flag chooses which of two stored values the grid count stands for: the interval in days
    // when it is 1, the number of lines when it is 0. Here the count must therefore read 30 and
    // not 12.
    StoreInt(setting::XGridEveryNDays, 1);
    StoreInt(setting::NumXGridLines, 12);
    StoreInt(setting::XGridEveryNDaysValue, 30);
    CPreferencesDlg store;
    EXPECT_EQ(store.GetNumXGridLines(), 30);
    store.SaveSettings();
    int value = 0;
    ASSERT_TRUE(StoredInt(setting::XGridEveryNDaysValue, &value));
    EXPECT_EQ(value, 30);
    // Saving in day mode must not copy the 30 over the number of lines kept for the other mode.
    ASSERT_TRUE(StoredInt(setting::NumXGridLines, &value));
    EXPECT_EQ(value, 12);

    // In fixed-count mode the interval stays as it was stored.
    store.SetXGridEveryNDays(0);
    // The mode is already 0, so the 8 belongs to the number of lines.
    store.SetNumXGridLines(8);
    store.SaveSettings();
    ASSERT_TRUE(StoredInt(setting::NumXGridLines, &value));
    EXPECT_EQ(value, 8);
    ASSERT_TRUE(StoredInt(setting::XGridEveryNDaysValue, &value));
    EXPECT_EQ(value, 30);
}

TEST_F(PreferencesTest, CurrencySymbolTakesUpToFiveCharacters)
{
    struct Case {
        const char* stored;
        const char* loaded;
    };
    // Blanks count as characters and are kept, also at the end: "US $ " has five and loads, "EUR
    // $" has six and does not.
    const Case cases[] = {
        { "$", "$" }, { "EUR", "EUR" }, { "CHF ", "CHF " }, { "US $ ", "US $ " },
        { "EUR  $", "\xA3" }, // too long: the current symbol stays
    };
    for (const Case& c : cases) {
        SetUp();
        StoreText(setting::CurrencySymbol, c.stored);
        CPreferencesDlg store;
        EXPECT_STREQ(store.GetCurrencySymbol(), c.loaded) << c.stored;
    }
    CPreferencesDlg store;
    // The setter cuts a long symbol to five characters, whereas a load refuses it whole. Null
    // empties the symbol.
    store.SetCurrencySymbol("ABCDEFG");
    EXPECT_STREQ(store.GetCurrencySymbol(), "ABCDE");
    store.SetCurrencySymbol(nullptr);
    EXPECT_STREQ(store.GetCurrencySymbol(), "");
}

TEST_F(PreferencesTest, DefaultStartDateIsOnlyWrittenWhenValidAndOnlyLoadedWhenPositive)
{
    // A new store has no valid start date, and saving it must leave the value out of the registry
    // instead of writing a placeholder.
    CPreferencesDlg store;
    store.SaveSettings();
    int value = 0;
    EXPECT_FALSE(StoredInt(setting::ChartDefaultStartDate, &value));

    // Zero and negative numbers in the registry count as no date.
    for (int stored : { 0, -3 }) {
        StoreInt(setting::ChartDefaultStartDate, stored);
        CPreferencesDlg loaded;
        EXPECT_FALSE(loaded.GetChartDefaultStartDate().Valid()) << stored;
    }
    CDate date("02/01/2024");
    StoreInt(setting::ChartDefaultStartDate, date.ToIntValue());
    CPreferencesDlg loaded;
    EXPECT_EQ(loaded.GetChartDefaultStartDate(), date);
}

TEST_F(PreferencesTest, EmailsNeedTheFlagAndAnAddress)
{
    CPreferencesDlg store;
    // With both flags on, the empty lists alone keep the e-mails off.
    store.SetStopLossNotificationEmailsRequired(1);
    store.SetAlertsNotificationEmailsRequired(1);
    EXPECT_EQ(store.StopLossEmailsEnabled(), 0);
    EXPECT_EQ(store.AlertEmailsEnabled(), 0);
    store.SetStopLossNotificationEmailAddresses("me@example.org");
    store.SetAlertsNotificationEmailAddresses("me@example.org");
    EXPECT_EQ(store.StopLossEmailsEnabled(), 1);
    EXPECT_EQ(store.AlertEmailsEnabled(), 1);
    // The address is still there, so it is the flag alone that switches the stop-loss e-mails off
    // again.
    store.SetStopLossNotificationEmailsRequired(0);
    EXPECT_EQ(store.StopLossEmailsEnabled(), 0);
}

TEST_F(PreferencesTest, FirstNotificationAddress)
{
    struct Case {
        std::string stopLoss;
        std::string alerts;
        std::string expected;
    };
    // 78 characters is the longest address returned. One of 79 gives an empty result, not a
    // shortened address that would belong to someone else.
    const std::string address78(78, 'a');
    const std::string address79(79, 'a');
    const Case cases[] = {
        { "", " first@example.org;second@example.org", "first@example.org" },
        { "sl@example.org ; al@example.org", "other@example.org", "sl@example.org" },
        { "\t\r\n  x@example.org  ", "", "x@example.org" },
        { "", "", "" },
        { " ;second@example.org", "", "" },
        { address78, "", address78 },
        { address79, "", "" },
    };
    for (const Case& c : cases) {
        CPreferencesDlg store;
        store.SetStopLossNotificationEmailAddresses(c.stopLoss.c_str());
        store.SetAlertsNotificationEmailAddresses(c.alerts.c_str());
        EXPECT_EQ(store.GetFirstNotificationAddress(), c.expected) << c.stopLoss << "|" << c.alerts;
    }
}

TEST_F(PreferencesTest, VendorPasswordReadsBackWhateverTheSetterStored)
{
    CPreferencesDlg store;
    EXPECT_EQ(store.GetCitifeedPassword(), "");
    // The lengths run from 0 to the longest allowed, 31, and one password has bytes outside plain
    // text, so the stored form must give back any of them unchanged.
    for (const std::string& password :
        { std::string("abc"), std::string("elevenchars"), std::string("twelve chars"), std::string(24, 'p'),
            std::string(31, 'Z'), std::string("\x01\x02\xff\xfe"), std::string() }) {
        ASSERT_TRUE(store.SetCitifeedPassword(password.c_str())) << password;
        EXPECT_EQ(store.GetCitifeedPassword(), password);
    }
    ASSERT_TRUE(store.SetCitifeedPassword("kept"));
    // A password of 32 characters and a null one are refused, and a refusal must leave the stored
    // password alone.
    EXPECT_FALSE(store.SetCitifeedPassword(std::string(32, 'q').c_str()));
    EXPECT_FALSE(store.SetCitifeedPassword(nullptr));
    EXPECT_EQ(store.GetCitifeedPassword(), "kept");

    // Not stored in plain view.
    char raw[64] = {};
    // Passes in the room in the buffer and comes back as the number of bytes stored. The search
    // below uses that length because the bytes need not end in a terminator.
    unsigned long size = sizeof raw;
    ASSERT_EQ(GetRegValueBinary(HKEY_CURRENT_USER, kKelvaneSettingsKey, setting::CFAPData, raw, &size),
        ERROR_SUCCESS);
    EXPECT_EQ(std::string(raw, size).find("kept"), std::string::npos);

    // A value of the wrong kind under this name must read as no password.
    StoreText(setting::CFAPData, "garbage");
    EXPECT_EQ(store.GetCitifeedPassword(), "");
}

TEST_F(PreferencesTest, VendorCustomerIdIsWrittenAtOnce)
{
    CPreferencesDlg store;
    EXPECT_EQ(store.GetCitifeedCustomerId(), "");
    store.SetCitifeedCustomerId("C-1234");
    // Null is ignored: the new store below still finds the earlier id, without any call to
    // SaveSettings.
    store.SetCitifeedCustomerId(nullptr);
    EXPECT_EQ(CPreferencesDlg().GetCitifeedCustomerId(), "C-1234");
}

TEST_F(PreferencesTest, ValuesThatOtherWindowsChangeAreReadAgain)
{
    CPreferencesDlg store;
    // This setter writes through to the registry, so no save is needed before the value is read
    // there.
    store.SetPriceCurveDrawType(2);
    int stored = 0;
    ASSERT_TRUE(StoredInt(setting::PriceCurveDrawType, &stored));
    EXPECT_EQ(stored, 2);

    EXPECT_EQ(store.ReadListSharesOnlyWithDataOnLatestAvailableDataDate(), 0);
    // Stored after the store was built, so its loaded copy still says 0; the Read method has to
    // fetch the value again to return 1.
    StoreInt(setting::ListSharesOnlyWithDataOnLatestAvailableDataDate, 1);
    EXPECT_EQ(store.ReadListSharesOnlyWithDataOnLatestAvailableDataDate(), 1);

    StoreInt(setting::GCMovingAverage1Range, 20);
    // Any number but zero hides the curve, so 5 must read as true.
    StoreInt(setting::GCHidePriceCurve, 5);
    EXPECT_EQ(store.GetGCMovingAverage1Range(), 20);
    EXPECT_TRUE(store.GetGCHidePriceCurve());
}

// Every program and several windows write values of this key while a store holds its copy.
TEST_F(PreferencesTest, SaveKeepsWhatOthersStoredSinceTheLoad)
{
    // Gives the first store a 1 that it never changes itself. When 0 is stored later, its save
    // must not bring the old 1 back.
    StoreInt(setting::ListSharesOnlyWithDataOnLatestAvailableDataDate, 1);
    CPreferencesDlg ours;

    // Loads the same state as the first store and saves first, which leaves the first store with
    // outdated copies of these settings.
    CPreferencesDlg theirs;
    theirs.SetGridColour(0x445566);
    theirs.SetFontName("Courier");
    theirs.SetXGridEveryNDays(1);
    theirs.SetNumXGridLines(30);
    const CDate start("02/01/2024");
    theirs.SetChartDefaultStartDate(start);
    ASSERT_TRUE(theirs.SaveSettings());
    // As the downloader does at the start of a run.
    StoreInt(setting::ListSharesOnlyWithDataOnLatestAvailableDataDate, 0);

    // The first store changes two settings that the other one left alone, so its save has to write
    // these two and leave the rest as stored.
    ours.SetAxisColour(0x010203);
    ours.SetTitleFontName("Serif");
    ASSERT_TRUE(ours.SaveSettings());

    CPreferencesDlg reloaded;
    // The saving store is checked as well as the new one, because a save also takes the values of
    // others into its own copy.
    for (const CPreferencesDlg* store : { &reloaded, &ours }) {
        EXPECT_EQ(store->GetAxisColour(), 0x010203);
        EXPECT_STREQ(store->GetTitleFontName(), "Serif");
        EXPECT_EQ(store->GetGridColour(), 0x445566);
        EXPECT_STREQ(store->GetFontName(), "Courier");
        EXPECT_EQ(store->GetXGridEveryNDays(), 1);
        EXPECT_EQ(store->GetNumXGridLines(), 30);
        EXPECT_EQ(store->GetChartDefaultStartDate(), start);
        EXPECT_EQ(store->GetListSharesOnlyWithDataOnLatestAvailableDataDate(), 0);
    }

    // A change of our own still wins over an older stored one, in either date grid mode.
    ours.SetXGridEveryNDays(0);
    // After the last save this store had taken over day mode and 30. With the mode back at 0, the
    // 7 goes to the number of lines and the interval of 30 must stay as the other store left it.
    ours.SetNumXGridLines(7);
    ASSERT_TRUE(ours.SaveSettings());
    CPreferencesDlg again;
    EXPECT_EQ(again.GetXGridEveryNDays(), 0);
    EXPECT_EQ(again.GetNumXGridLines(), 7);
    int interval = 0;
    ASSERT_TRUE(StoredInt(setting::XGridEveryNDaysValue, &interval));
    EXPECT_EQ(interval, 30);
}

// The other programs read these values and expect to find them all after a first save.
TEST_F(PreferencesTest, SaveWritesEverySettingTheRegistryLacks)
{
    // No setter is called, so a save that wrote just the changed settings would leave the key
    // without them.
    CPreferencesDlg store;
    ASSERT_TRUE(store.SaveSettings());
    for (int i = 0; i < CPreferencesDlg::kIntSettingCount; ++i) {
        auto which = static_cast<CPreferencesDlg::IntSetting>(i);
        int value = -1;
        EXPECT_TRUE(StoredInt(CPreferencesDlg::IntInfo(which).name, &value))
            << CPreferencesDlg::IntInfo(which).name;
        EXPECT_EQ(value, CPreferencesDlg::IntInfo(which).defaultValue)
            << CPreferencesDlg::IntInfo(which).name;
    }
    for (int i = 0; i < CPreferencesDlg::kTextSettingCount; ++i) {
        auto which = static_cast<CPreferencesDlg::TextSetting>(i);
        char text[64] = {};
        unsigned long size = sizeof text;
        EXPECT_EQ(GetRegValue(HKEY_CURRENT_USER, kKelvaneSettingsKey, CPreferencesDlg::TextInfo(which).name,
                      text, &size),
            ERROR_SUCCESS)
            << CPreferencesDlg::TextInfo(which).name;
        EXPECT_STREQ(text, CPreferencesDlg::TextInfo(which).defaultValue);
    }
}

TEST_F(PreferencesTest, DynamicAverageSettingsStopAtTheFirstMissingValue)
{
    // The -1 marks outputs that the call has not touched.
    int colour = -1, type = -1, centred = -1;
    StoreInt(setting::DynamicAverageColour, 0x112233);
    // The colour is read first and handed out although the call then fails on the missing type. A
    // caller that gets false may thus find some of its variables changed.
    EXPECT_FALSE(GetDynamicAverageSettings(&colour, &type, &centred));
    EXPECT_EQ(colour, 0x112233);
    EXPECT_EQ(type, -1);
    EXPECT_EQ(centred, -1);

    SetDynamicAverageSettings(0x445566, 2, 1);
    EXPECT_TRUE(GetDynamicAverageSettings(&colour, &type, &centred));
    EXPECT_EQ(colour, 0x445566);
    EXPECT_EQ(type, 2);
    EXPECT_EQ(centred, 1);
}

TEST_F(PreferencesTest, CommandLineDataFolderIsCreatedOrIgnored)
{
    testsupport::TempDir temp;
    CPreferencesDlg store;
    // The refused paths come before the accepted one, so these null checks run on a store that has
    // not yet taken a folder.
    store.SetCommandLineDataFolder("/tmp");
    EXPECT_EQ(store.GetCommandLineDataFolder(), nullptr);
    store.SetCommandLineDataFolder(nullptr);
    EXPECT_EQ(store.GetCommandLineDataFolder(), nullptr);

    // The path runs through a plain file, so no folder can be created there and the store must go
    // on without one.
    std::string fileInTheWay = temp.Write("plain", "x") + "/sub";
    store.SetCommandLineDataFolder(fileInTheWay.c_str());
    EXPECT_EQ(store.GetCommandLineDataFolder(), nullptr);

    // Accepted last: the getter must return the path as given, and the folder must then exist on
    // disk.
    std::string folder = temp.File("data/kelvane");
    store.SetCommandLineDataFolder(folder.c_str());
    ASSERT_NE(store.GetCommandLineDataFolder(), nullptr);
    EXPECT_EQ(std::string(store.GetCommandLineDataFolder()), folder);
    EXPECT_TRUE(std::filesystem::is_directory(folder));
}

} // namespace

// A store that cannot be written for a while: one under a plain file, which can
// never be opened.
class UnwritableStoreTest : public PreferencesTest {
protected:
    // The base set-up clears the key while the registry can still be opened; the plain file made
    // afterwards is what later blocks the path.
    void SetUp() override
    {
        PreferencesTest::SetUp();
        m_temp.Write("file", "");
    }
    // Points the registry to a file below a plain file. The caller must keep the returned object,
    // since the registry is out of reach just for as long as it lives.
    testsupport::ScopedEnv Unwritable() const
    {
        return testsupport::ScopedEnv(
            "KELVANE_REGISTRY", (m_temp.Path() / "file" / "registry.sqlite").c_str());
    }
    testsupport::TempDir m_temp;
};

TEST_F(UnwritableStoreTest, SaveSaysWhenTheRegistryCannotBeWritten)
{
    CPreferencesDlg store;
    // Saving works first, so the failure below can come from the changed path alone. It must be
    // reported even though no setting was changed in between.
    EXPECT_TRUE(store.SaveSettings());
    const auto unwritable = Unwritable();
    EXPECT_FALSE(store.SaveSettings());
}

// A failed save leaves the changes to be saved: the next save, once the store
// takes writes again, stores what the window shows instead of reading the old
// values back over it.
TEST_F(UnwritableStoreTest, TheSaveAfterAFailedOneStoresTheChanges)
{
    CPreferencesDlg store;
    // Puts the old values into the registry. Without them there would be nothing for a later save
    // to read back over the changes.
    ASSERT_TRUE(store.SaveSettings());
    const CDate start("02/01/2024");
    store.SetAxisColour(0x010203);
    store.SetTitleFontName("Serif");
    store.SetChartDefaultStartDate(start);
    {
        // The inner block ends the lifetime of this object, which makes the registry writable
        // again before the second save.
        const auto unwritable = Unwritable();
        ASSERT_FALSE(store.SaveSettings());
    }
    ASSERT_TRUE(store.SaveSettings());
    CPreferencesDlg reloaded;
    // The store itself shows whether its changes outlived both saves, and the new one shows
    // whether they reached the registry.
    for (const CPreferencesDlg* shown : { &store, &reloaded }) {
        EXPECT_EQ(shown->GetAxisColour(), 0x010203);
        EXPECT_STREQ(shown->GetTitleFontName(), "Serif");
        EXPECT_EQ(shown->GetChartDefaultStartDate(), start);
    }
}
