#include "app/pulldock_launcher.h"

#include "app/kelvane_database_host.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <future>

#include "foundation/program_link_file.h"
#include "foundation/registry_helpers.h"
#include "platform/messages.h"
#include "platform/named_mutex.h"
#include "platform/process.h"
#include "platform/program_message.h"
#include "platform/registry.h"
#include "shell/preferences_dlg.h"
#include "tests/app/version_block_bytes.h"
#include "tests/launcher/program_stand_in.h"
#include "tests/support/eventually.h"

namespace {

using namespace platform::message_id;
using testsupport::ListeningStandIn;
using testsupport::RecordedArguments;
using testsupport::TempDir;
using testsupport::VersionBlockBytes;
using testsupport::WriteRecordingProgram;

constexpr const char* kPulldockKey = "Software\\Marrowgate\\Kelvane\\Pulldock";
constexpr const char* kInstallKey = "SOFTWARE\\Kelvane\\Pulldock\\LatestVersion";

class PulldockLauncherTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        platform::DeleteRegistryKey(platform::RegistryHive::CurrentUser, kPulldockKey);
        platform::DeleteRegistryKey(platform::RegistryHive::LocalMachine, kInstallKey);
    }
    void StorePulldockPath(const std::string& path)
    {
        ASSERT_EQ(SetRegValue(HKEY_CURRENT_USER, kPulldockKey, "ApplicationPathPulldock", path.c_str()),
            ERROR_SUCCESS);
    }
    // A fake downloader that records the arguments it was started with.
    void UseRecordingPulldock() { StorePulldockPath(WriteRecordingProgram(m_folder, "pulldock")); }
    std::vector<std::string> StartArguments(std::chrono::milliseconds wait = testsupport::kPatience)
    {
        return RecordedArguments(m_folder, "pulldock", wait);
    }

    TempDir m_folder;
};

TEST_F(PulldockLauncherTest, FindsTheExecutableInOrderAndSkipsMissingCandidates)
{
    const std::string own = m_folder.File("build/app");
    std::filesystem::create_directories(own);
    EXPECT_EQ(FindPulldockExecutableFrom(own), "");

    ASSERT_EQ(SetRegValue(HKEY_LOCAL_MACHINE, kInstallKey, "AppPath", m_folder.File("installed").c_str()),
        ERROR_SUCCESS);
    const std::string installed = m_folder.Write("installed/pulldock", "#!/bin/sh\n");
    EXPECT_EQ(FindPulldockExecutableFrom(own), installed);
    StorePulldockPath(m_folder.File("gone/pulldock"));
    EXPECT_EQ(FindPulldockExecutableFrom(own), installed);
    // A folder is not a program.
    StorePulldockPath(m_folder.File("build"));
    EXPECT_EQ(FindPulldockExecutableFrom(own), installed);
    // The downloader of another copy of the programs, stored when it last ran...
    StorePulldockPath(m_folder.Write("other-copy/pulldock", "#!/bin/sh\n"));
    EXPECT_EQ(FindPulldockExecutableFrom(own), m_folder.File("other-copy/pulldock"));
    // ...gives way to the one installed with this program, each newly added
    // candidate ranking above the ones before it.
    for (const char* file : { "build/app/Pulldock/pulldock", "build/app/pulldock" }) {
        const std::string path = m_folder.Write(file, "#!/bin/sh\n");
        EXPECT_EQ(FindPulldockExecutableFrom(own), path);
    }
}

TEST_F(PulldockLauncherTest, SwitchesMapToTheirCommands)
{
    const std::pair<const char*, uint32_t> cases[] = {
        { "/DL_EML_CONFIG", DownloadForEmailAlerts },
        { "/DL_UPDT", DownloadAndUpdate },
        { "/EDT_WORKING_SCRTY_LIST", EditWorkingList },
        { "/EDT_SCRTY_LIST_DL_AND_UPDT", EditListDownloadAndUpdate },
        { "/dl_updt", 0 },
        { "", 0 },
        { nullptr, 0 },
    };
    for (const auto& [text, command] : cases)
        EXPECT_EQ(PulldockCommandForSwitch(text), command) << (text ? text : "null");
}

TEST_F(PulldockLauncherTest, DataFolderTakesThePlaceOfTheFirstMissingArgument)
{
    using Args = std::vector<std::string>;
    struct Case {
        const char* sw;
        const char* a2;
        const char* a3;
        const char* folder;
        Args expected;
    };
    const Case cases[] = {
        { "/DL_UPDT", nullptr, nullptr, "/data/my folder",
            { "/DL_UPDT", "/DataFolder:\"/data/my folder\"" } },
        { nullptr, nullptr, nullptr, "/d", { "/DataFolder:\"/d\"" } },
        { nullptr, "ignored", nullptr, nullptr, {} },
        { "/DL_UPDT", nullptr, nullptr, nullptr, { "/DL_UPDT" } },
        { "/DL_UPDT", "x", "y", "/d", { "/DL_UPDT", "x", "y" } },
    };
    for (const Case& c : cases)
        EXPECT_EQ(BuildPulldockArguments(c.sw, c.a2, c.a3, c.folder), c.expected);
}

TEST_F(PulldockLauncherTest, StartsTheDownloaderWithSwitchAndDataFolder)
{
    UseRecordingPulldock();
    const std::string dataFolder = m_folder.File("my data");
    EXPECT_TRUE(RunPulldockOnDataFolder(dataFolder.c_str(), "/DL_UPDT", nullptr, nullptr));
    EXPECT_EQ(
        StartArguments(), (std::vector<std::string> { "/DL_UPDT", "/DataFolder:\"" + dataFolder + "\"" }));
}

// The database windows' buttons start the downloader that the program finds,
// on the folder the program was given (another test may have given it one).
TEST_F(PulldockLauncherTest, DatabaseWindowsStartTheDownloaderTheProgramFinds)
{
    UseRecordingPulldock();
    EXPECT_TRUE(CKelvaneDatabaseHost().RunPulldock("/EDT_WORKING_SCRTY_LIST"));
    EXPECT_EQ(StartArguments(),
        BuildPulldockArguments(
            "/EDT_WORKING_SCRTY_LIST", nullptr, nullptr, thePreferences.GetCommandLineDataFolder()));
}

TEST_F(PulldockLauncherTest, StartThatFailsOrNoExecutableGivesFalse)
{
    // Found, but not a program that can run.
    StorePulldockPath(m_folder.Write("pulldock", "not a program"));
    EXPECT_FALSE(RunPulldockOnDataFolder(nullptr, "/DL_UPDT", nullptr, nullptr));
}

TEST_F(PulldockLauncherTest, RunningDownloaderIsRaisedAndToldInsteadOfStarted)
{
    UseRecordingPulldock();
    ListeningStandIn pulldock("Pulldock", m_folder);
    ASSERT_TRUE(pulldock.IsListening());
    auto running = platform::NamedMutex::Create("PulldockRunningMutex");
    ASSERT_TRUE(running);

    EXPECT_FALSE(RunPulldockOnDataFolder(nullptr, "/EDT_WORKING_SCRTY_LIST", nullptr, nullptr));
    EXPECT_FALSE(RunPulldockOnDataFolder(nullptr, "/DL_EML_CONFIG", nullptr, nullptr));
    EXPECT_FALSE(RunPulldockOnDataFolder(nullptr, nullptr, nullptr, nullptr));
    // The database windows' buttons ("Add More Securities") go the same way.
    EXPECT_FALSE(CKelvaneDatabaseHost().RunPulldock("/EDT_SCRTY_LIST_DL_AND_UPDT"));

    EXPECT_EQ(pulldock.Received(7),
        (std::vector<uint32_t> { Raise, EditWorkingList, Raise, DownloadForEmailAlerts, Raise, Raise,
            EditListDownloadAndUpdate }));
    int check = 0;
    EXPECT_EQ(GetRegValueInt(HKEY_CURRENT_USER, kPulldockKey, "PulldockGetLatestContinuouslyCheck", &check),
        ERROR_SUCCESS);
    EXPECT_EQ(check, 1);
    EXPECT_EQ(
        GetRegValueInt(HKEY_CURRENT_USER, kPulldockKey, "PulldockUpdateKelvaneCheck", &check), ERROR_SUCCESS);
    EXPECT_EQ(check, 1);
    EXPECT_TRUE(StartArguments(std::chrono::milliseconds(300)).empty());
}

TEST_F(PulldockLauncherTest, DownloaderOnTheSameDataFolderIsFoundThroughTheLinkFile)
{
    UseRecordingPulldock();
    const std::string dataFolder = m_folder.File("data");
    const std::string endpoint = platform::EndpointName({ "Pulldock", dataFolder });
    ListeningStandIn pulldock(endpoint, m_folder);
    ASSERT_TRUE(pulldock.IsListening());
    ASSERT_FALSE(platform::NamedMutex::Exists("PulldockRunningMutex"));
    // The record names a live process; the endpoint is what gets the messages.
    CProgramLinkFile record(getpid(), "Pulldock", dataFolder);
    record.Register();

    EXPECT_FALSE(RunPulldockOnDataFolder(dataFolder.c_str(), "/DL_UPDT", nullptr, nullptr));
    EXPECT_EQ(pulldock.Received(2), (std::vector<uint32_t> { Raise, DownloadAndUpdate }));
    record.Unregister();
}

// A downloader on the program's command-line data folder holds no mutex; it
// runs all the same: the alerts page must not ask to run one, nor the Data
// menu's Run the Data Downloader, which signals it, say it could not start.
TEST_F(PulldockLauncherTest, ADownloaderOnTheCommandLineFolderCountsAsRunning)
{
    const std::string dataFolder = m_folder.File("data");
    EXPECT_FALSE(IsPulldockRunningFor(dataFolder.c_str()));
    ListeningStandIn pulldock(platform::EndpointName({ "Pulldock", dataFolder }), m_folder);
    ASSERT_TRUE(pulldock.IsListening());
    CProgramLinkFile record(getpid(), "Pulldock", dataFolder);
    record.Register();
    EXPECT_TRUE(IsPulldockRunningFor(dataFolder.c_str()));
    EXPECT_FALSE(IsPulldockRunningFor(m_folder.File("another").c_str()));
    record.Unregister();
}

TEST_F(PulldockLauncherTest, DownloaderOfAnotherDataFolderHoldingTheMutexIsSignalled)
{
    UseRecordingPulldock();
    ListeningStandIn other("Pulldock", m_folder);
    ASSERT_TRUE(other.IsListening());
    auto running = platform::NamedMutex::Create("PulldockRunningMutex");

    EXPECT_FALSE(RunPulldockOnDataFolder(
        m_folder.File("ours").c_str(), "/EDT_SCRTY_LIST_DL_AND_UPDT", nullptr, nullptr));
    EXPECT_EQ(other.Received(2), (std::vector<uint32_t> { Raise, EditListDownloadAndUpdate }));
}

TEST_F(PulldockLauncherTest, MutexWithoutAnyListeningDownloaderStartsANewOne)
{
    UseRecordingPulldock();
    auto running = platform::NamedMutex::Create("PulldockRunningMutex");
    EXPECT_TRUE(RunPulldockOnDataFolder(nullptr, "/DL_UPDT", nullptr, nullptr));
    EXPECT_EQ(StartArguments(), (std::vector<std::string> { "/DL_UPDT" }));
}

// A downloader this program has just started takes its time to come up; a
// second request meanwhile (the scheduled update right after the start-up's
// e-mail alerts) goes to it once it listens, instead of starting a second one
// whose refusal would wait in a box. On the program's close it ends, also
// before it listens.
TEST_F(PulldockLauncherTest, ARequestWhileTheStartedDownloaderComesUpGoesToItAndItEndsWithTheProgram)
{
    const std::string started = m_folder.File("started.txt");
    StorePulldockPath(m_folder.Write("pulldock",
        "#!/bin/sh\necho $$ >> '" + started + ".tmp'\nmv '" + started + ".tmp' '" + started
            + "'\nexec sleep 300\n"));
    std::filesystem::permissions(
        m_folder.File("pulldock"), std::filesystem::perms::owner_exec, std::filesystem::perm_options::add);
    const std::string dataFolder = m_folder.File("data");
    ASSERT_TRUE(RunPulldockOnDataFolder(dataFolder.c_str(), "/DL_EML_CONFIG", nullptr, nullptr));

    // It comes up once it is under way: its record, then its endpoint.
    CProgramLinkFile record(getpid(), "Pulldock", dataFolder);
    std::unique_ptr<ListeningStandIn> comingUp;
    auto up = std::async(std::launch::async, [&] {
        testsupport::Eventually([&] { return std::filesystem::exists(started); });
        record.Register();
        comingUp = std::make_unique<ListeningStandIn>(platform::EndpointName({ "Pulldock", dataFolder }), m_folder);
    });
    EXPECT_FALSE(RunPulldockOnDataFolder(dataFolder.c_str(), "/DL_UPDT", nullptr, nullptr));
    up.get();
    ASSERT_TRUE(comingUp && comingUp->IsListening());
    EXPECT_EQ(comingUp->Received(2), (std::vector<uint32_t> { Raise, DownloadAndUpdate }));
    std::ifstream starts(started);
    std::vector<int> pids;
    for (int pid = 0; starts >> pid;)
        pids.push_back(pid);
    ASSERT_EQ(pids.size(), 1u) << "a second downloader was started";
    record.Unregister();

    QuitRunningPulldock();
    EXPECT_TRUE(testsupport::Eventually([&] { return !platform::IsStartedProgramRunning(pids[0]); }))
        << "the downloader it started runs on";
}

TEST_F(PulldockLauncherTest, CompatibilityFollowsTheExecutablesVersion)
{
    struct Case {
        std::string contents;
        bool compatible;
    };
    const Case cases[] = {
        { "#!/bin/sh\nexit 0\n" + VersionBlockBytes("1,0,9,0", "notice"), false },
        { "#!/bin/sh\nexit 0\n" + VersionBlockBytes("0,9,0,0", "notice"), false },
        { "#!/bin/sh\nexit 0\n" + VersionBlockBytes("1,1,0,0", "notice"), true },
        { "#!/bin/sh\nexit 0\n" + VersionBlockBytes("2,7,0,0", "notice"), true },
        { "#!/bin/sh\nexit 0\n", true }, // no version to judge by
    };
    for (const Case& c : cases) {
        StorePulldockPath(m_folder.Write("pulldock", c.contents));
        EXPECT_EQ(IsPulldockCompatible(), c.compatible) << c.contents;
    }
}

} // namespace
