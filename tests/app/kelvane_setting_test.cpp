// The developer tool that shows and sets settings no window offers, run as
// a developer runs it, on the test's own settings store.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdio>
#include <string>

#include "foundation/registry_helpers.h"
#include "platform/registry.h"
#include "tests/support/built_programs.h"

namespace {

struct ToolRun {
    int status;
    std::string output;
};

ToolRun KelvaneSetting(const std::string& arguments)
{
    const std::string command
        = testsupport::BuildFolder() + "/tools/kelvane_setting " + arguments + " 2>/dev/null";
    ToolRun run { -1, {} };
    std::FILE* pipe = popen(command.c_str(), "r");
    if (!pipe)
        return run;
    char buffer[256];
    while (std::fgets(buffer, sizeof buffer, pipe))
        run.output += buffer;
    const int status = pclose(pipe);
    run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return run;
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
        const ToolRun run = KelvaneSetting(c.name);
        EXPECT_EQ(run.status, 0) << c.name;
        EXPECT_EQ(run.output, c.shown) << c.name;
    }
    EXPECT_EQ(KelvaneSetting("NoSuchSetting").status, 1);
}

// A setting kept as a number takes a number and stays one, so the programs
// still read it; other text leaves it as it was. A new setting is a text.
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

} // namespace
