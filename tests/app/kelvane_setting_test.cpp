// The developer tool that shows and sets settings no window offers, run as
// a developer runs it, on the test's own settings store.
#include <gtest/gtest.h>

#include <string>

#include "foundation/registry_helpers.h"
#include "platform/registry.h"
#include "shell/preferences_dlg.h"
#include "tests/support/tool_run.h"

namespace {

testsupport::ToolRun KelvaneSetting(const std::string& arguments)
{
    return testsupport::RunBuiltTool("kelvane_setting", arguments);
}

class KelvaneSettingTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        platform::DeleteRegistryKey(platform::RegistryHive::CurrentUser, kKelvaneSettingsKey);
    }
    void TearDown() override
    {
        platform::DeleteRegistryKey(platform::RegistryHive::CurrentUser, kKelvaneSettingsKey);
    }
};

// Each kind of setting shows as the programs read it: numbers as numbers, not
// as their bytes cut at the first zero byte.
TEST_F(KelvaneSettingTest, ShowsEachKindOfSettingAsTheProgramsReadIt)
{
    ASSERT_EQ(SetRegValue(HKEY_CURRENT_USER, kKelvaneSettingsKey, "ServerHostName", "127.0.0.1:8080"),
        ERROR_SUCCESS);
    ASSERT_EQ(
        SetRegValueInt(HKEY_CURRENT_USER, kKelvaneSettingsKey, "PulldockTimerMinutes", 20), ERROR_SUCCESS);
    ASSERT_EQ(SetRegValueInt(HKEY_CURRENT_USER, kKelvaneSettingsKey, "Offset", -300), ERROR_SUCCESS);
    ASSERT_EQ(
        SetRegValueInt(HKEY_CURRENT_USER, kKelvaneSettingsKey, "BackGroundColour", 0x0A0A0A), ERROR_SUCCESS);
    ASSERT_EQ(
        SetRegValueFloat(HKEY_CURRENT_USER, kKelvaneSettingsKey, "BollingerBandsNumStdDeviations", 2.5f),
        ERROR_SUCCESS);
    const unsigned char bytes[] = { 0x00, 0x7f, 0xff };
    ASSERT_EQ(SetRegValueBinary(HKEY_CURRENT_USER, kKelvaneSettingsKey, "Placement", bytes, sizeof bytes),
        ERROR_SUCCESS);
    const struct {
        const char* name;
        const char* shown;
    } cases[] = {
        { "ServerHostName", "127.0.0.1:8080\n" },
        { "PulldockTimerMinutes", "20\n" },
        { "Offset", "-300\n" },
        { "BackGroundColour", "657930\n" },
        { "BollingerBandsNumStdDeviations", "2.5\n" },
        { "Placement", "00 7f ff\n" },
    };
    for (const auto& c : cases) {
        const testsupport::ToolRun run = KelvaneSetting(c.name);
        EXPECT_EQ(run.status, 0) << c.name;
        EXPECT_EQ(run.output, c.shown) << c.name;
    }
    EXPECT_EQ(KelvaneSetting("NoSuchSetting").status, 1);
}

// A setting kept as a number takes a number and stays one, so the programs
// still read it; other text leaves it as it was.
TEST_F(KelvaneSettingTest, SettingKeepsTheKindTheProgramsRead)
{
    ASSERT_EQ(
        SetRegValueInt(HKEY_CURRENT_USER, kKelvaneSettingsKey, "PulldockTimerMinutes", 20), ERROR_SUCCESS);
    ASSERT_EQ(
        SetRegValueFloat(HKEY_CURRENT_USER, kKelvaneSettingsKey, "BollingerBandsNumStdDeviations", 2.0f),
        ERROR_SUCCESS);

    EXPECT_EQ(KelvaneSetting("PulldockTimerMinutes 35").status, 0);
    int minutes = 0;
    EXPECT_EQ(GetRegValueInt(HKEY_CURRENT_USER, kKelvaneSettingsKey, "PulldockTimerMinutes", &minutes),
        ERROR_SUCCESS);
    EXPECT_EQ(minutes, 35);
    for (const char* refused : { "soon", "35x", "''", "99999999999" })
        EXPECT_EQ(KelvaneSetting(std::string("PulldockTimerMinutes ") + refused).status, 2) << refused;
    EXPECT_EQ(GetRegValueInt(HKEY_CURRENT_USER, kKelvaneSettingsKey, "PulldockTimerMinutes", &minutes),
        ERROR_SUCCESS);
    EXPECT_EQ(minutes, 35);

    EXPECT_EQ(KelvaneSetting("BollingerBandsNumStdDeviations 1.5").status, 0);
    float deviations = 0;
    EXPECT_EQ(GetRegValueFloat(
                  HKEY_CURRENT_USER, kKelvaneSettingsKey, "BollingerBandsNumStdDeviations", &deviations),
        ERROR_SUCCESS);
    EXPECT_EQ(deviations, 1.5f);

    EXPECT_EQ(KelvaneSetting("ServerHostName host:81").status, 0);
    EXPECT_EQ(KelvaneSetting("ServerHostName").output, "host:81\n");
}

// A setting the store does not hold yet is stored as the programs read it
// (its name matched without regard to case, as the store matches it): the
// check flags and colours as numbers, which the settings object then loads and
// a later save keeps, instead of ignoring them and saving its defaults over
// them. A flag an earlier tool stored as text is set right.
TEST_F(KelvaneSettingTest, NewSettingsAreStoredAsTheProgramsReadThem)
{
    ASSERT_EQ(SetRegValue(HKEY_CURRENT_USER, kKelvaneSettingsKey, "AlertsAtStartup", "1"), ERROR_SUCCESS);
    for (const char* arguments : { "StopLossWarningsAtStartup 1", "AlertsAtStartup 1",
             "StopLossWarningsAfterDataUpdate 0", "BackGroundColour 8388608", "GridColour 0x00FF8000",
             "simulateusainstall 1", "FontName Verdana", "ServerHostName host:81" })
        EXPECT_EQ(KelvaneSetting(arguments).status, 0) << arguments;

    const struct {
        const char* name;
        int number;
    } numbers[] = { { "StopLossWarningsAtStartup", 1 }, { "AlertsAtStartup", 1 },
        { "StopLossWarningsAfterDataUpdate", 0 }, { "BackGroundColour", 8388608 }, { "GridColour", 0xFF8000 },
        { "SimulateUSAInstall", 1 } };
    for (const auto& c : numbers) {
        int stored = -1;
        EXPECT_EQ(GetRegValueInt(HKEY_CURRENT_USER, kKelvaneSettingsKey, c.name, &stored), ERROR_SUCCESS)
            << c.name;
        EXPECT_EQ(stored, c.number) << c.name;
    }
    EXPECT_EQ(KelvaneSetting("ServerHostName").output, "host:81\n");

    CPreferencesDlg settings;
    EXPECT_EQ(settings.GetStopLossWarningsAtStartup(), 1);
    EXPECT_EQ(settings.GetAlertsAtStartup(), 1);
    EXPECT_EQ(settings.GetStopLossWarningsAfterDataUpdate(), 0);
    EXPECT_EQ(settings.GetBackGroundColour(), 8388608);
    EXPECT_STREQ(settings.GetFontName(), "Verdana");
    ASSERT_TRUE(settings.SaveSettings());
    EXPECT_EQ(KelvaneSetting("StopLossWarningsAtStartup").output, "1\n");
    EXPECT_EQ(KelvaneSetting("BackGroundColour").output, "8388608\n");
}

// A value of the wrong kind, or too long for the programs to take, is refused
// and leaves the store as it was; so is a name no program reads.
TEST_F(KelvaneSettingTest, RefusesWhatTheProgramsWouldNotRead)
{
    ASSERT_EQ(SetRegValueInt(HKEY_CURRENT_USER, kKelvaneSettingsKey, "BackGroundColour", 5), ERROR_SUCCESS);
    const struct {
        const char* arguments;
        const char* name; // left as it was: 5, or not there
    } cases[] = {
        { "BackGroundColour blue", "BackGroundColour" },
        { "BackGroundColour 0x1FFFFFFFF", "BackGroundColour" },
        { "BackGroundColour 0x", "BackGroundColour" },
        { "StopLossWarningsAtStartup yes", "StopLossWarningsAtStartup" },
        { "StopLossWarningsAtStartup ''", "StopLossWarningsAtStartup" },
        { "FontName AFontNameOfThirtyTwoCharactersXY", "FontName" },
        { "CFAPData secret", "CFAPData" },
        { "StopLossWarningAtStartup 1", "StopLossWarningAtStartup" },
    };
    for (const auto& c : cases) {
        EXPECT_EQ(KelvaneSetting(c.arguments).status, 2) << c.arguments;
        platform::RegistryValue value;
        const long read = platform::ReadRegistryValue(
            platform::RegistryHive::CurrentUser, kKelvaneSettingsKey, c.name, value);
        if (std::string(c.name) == "BackGroundColour")
            EXPECT_EQ(KelvaneSetting(c.name).output, "5\n") << c.arguments;
        else
            EXPECT_EQ(read, ERROR_FILE_NOT_FOUND) << c.arguments;
    }
    EXPECT_EQ(KelvaneSetting("StopLossWarningAtStartup").status, 1);
}

} // namespace
