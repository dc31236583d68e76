#include "downloader/main_program_hand_over.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <thread>

#include "downloader/download_log.h"
#include "downloader/downloader_folders.h"
#include "downloader/main_program.h"
#include "foundation/data_cache_mutex.h"
#include "foundation/program_link_file.h"
#include "foundation/registry_helpers.h"
#include "platform/messages.h"
#include "platform/named_mutex.h"
#include "platform/program_message.h"
#include "platform/registry.h"
#include "tests/downloader/main_program_stand_in.h"
#include "tests/support/eventually.h"
#include "tests/support/temp_dir.h"

namespace {

using namespace platform::message_id;
using testsupport::MainProgramStandIn;
using testsupport::TempDir;

constexpr const char* kInstallKey = "SOFTWARE\\Marrowgate\\Kelvane\\LatestVersion";

class HandOverTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        StoreVersions(nullptr, nullptr);
        platform::DeleteRegistryValue(
            platform::RegistryHive::CurrentUser, kKelvaneSettingsKey, "ApplicationPath");
        platform::DeleteRegistryValue(platform::RegistryHive::LocalMachine, kInstallKey, "AppPath");
        SetCommandLineDataFolder(nullptr);
    }
    void TearDown() override
    {
        SetCommandLineDataFolder(nullptr);
        platform::DeleteRegistryValue(
            platform::RegistryHive::CurrentUser, kKelvaneSettingsKey, "MainDataDirectory");
    }

    // The main program's stored version and the installed one; null: not stored.
    static void StoreVersions(const char* stored, const char* installed)
    {
        platform::DeleteRegistryValue(
            platform::RegistryHive::CurrentUser, kKelvaneSettingsKey, "SoftwareVersion");
        platform::DeleteRegistryValue(platform::RegistryHive::LocalMachine, kInstallKey, "Version");
        if (stored != nullptr)
            SetRegValue(HKEY_CURRENT_USER, kKelvaneSettingsKey, "SoftwareVersion", stored);
        if (installed != nullptr)
            SetRegValue(HKEY_LOCAL_MACHINE, kInstallKey, "Version", installed);
    }

    std::string Record(const std::string& name) const { return m_folder.File(name + ".received"); }

    TempDir m_folder;
};

TEST_F(HandOverTest, UpdateCommandFollowsTheMainProgramsVersion)
{
    struct Case {
        const char* stored;
        const char* installed;
        uint32_t expected;
    };
    const Case cases[] = {
        { "1.0.5.0", nullptr, UpdateFilesReady },
        { "1.0.4.99", nullptr, UpdateFilesReadyBefore105 },
        { "2.0.0.0", nullptr, UpdateFilesReady },
        { "1.1.0.0", nullptr, UpdateFilesReady },
        { "105", nullptr, UpdateFilesReadyBefore105 },
        { "1.0.5", nullptr, UpdateFilesReadyBefore105 },
        { nullptr, "1.0.6.1", UpdateFilesReady },
        { nullptr, nullptr, UpdateFilesReadyBefore105 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(
            testing::Message() << (c.stored ? c.stored : "-") << " / " << (c.installed ? c.installed : "-"));
        StoreVersions(c.stored, c.installed);
        EXPECT_EQ(UpdateFilesReadyCommand(), c.expected);
    }
    StoreVersions(nullptr, nullptr);
    EXPECT_EQ(GetMainProgramVersionText(), "1.0.4.10");
    int numbers[4] = {};
    ASSERT_TRUE(GetMainProgramVersion(&numbers[0], &numbers[1], &numbers[2], &numbers[3]));
    EXPECT_EQ(std::vector<int>(numbers, numbers + 4), (std::vector<int> { 1, 0, 4, 10 }));
}

TEST_F(HandOverTest, RunningMainProgramIsRaisedThenTold)
{
    StoreVersions("1.0.5.0", nullptr);
    MainProgramStandIn kelvane("Kelvane", Record("kelvane"));
    ASSERT_TRUE(kelvane.IsListening());

    std::string problem;
    EXPECT_TRUE(HandOverToMainProgram(true, false, &problem));
    EXPECT_EQ(kelvane.Ids(3), (std::vector<uint32_t> { Raise, Maximize, UpdateFilesReady }));

    EXPECT_TRUE(HandOverToMainProgram(false, false, &problem));
    EXPECT_EQ(kelvane.Ids(5),
        (std::vector<uint32_t> { Raise, Maximize, UpdateFilesReady, Raise, UpdateFilesReady }));
}

// The lock is the data folder's: a main program busy with another folder's
// price data holds no hand-over back.
TEST_F(HandOverTest, WaitsWhileTheMainProgramHoldsTheDataCacheOfItsFolderOnly)
{
    TempDir data;
    const std::string mine = (data.Path() / "mine").string();
    const std::string other = (data.Path() / "other").string();
    std::filesystem::create_directories(mine);
    std::filesystem::create_directories(other);
    SetRegValue(HKEY_CURRENT_USER, kKelvaneSettingsKey, "MainDataDirectory", mine.c_str());
    MainProgramStandIn kelvane("Kelvane", Record("kelvane"));
    ASSERT_TRUE(kelvane.IsListening());
    const std::vector<uint32_t> handedOver { Raise, UpdateFilesReadyBefore105 };
    const auto handOver = [] {
        std::string problem;
        HandOverToMainProgram(false, false, &problem);
    };

    auto otherData = OpenDataCacheMutex(other);
    ASSERT_TRUE(otherData && otherData->Acquire(std::chrono::milliseconds(0)));
    std::thread notHeldBack(handOver);
    // Well before the 30 s the hand-over waits for its own folder's lock.
    EXPECT_EQ(kelvane.Ids(2, std::chrono::seconds(20)), handedOver);
    notHeldBack.join();

    auto dataCache = OpenDataCacheMutex(mine);
    ASSERT_TRUE(dataCache && dataCache->Acquire(std::chrono::milliseconds(0)));
    std::thread heldBack(handOver);
    EXPECT_EQ(kelvane.Ids(3, std::chrono::milliseconds(500)), handedOver);
    dataCache->Release();
    heldBack.join();
    EXPECT_EQ(kelvane.Ids(4).size(), 4u);
}

TEST_F(HandOverTest, OnlyTheMainProgramOnTheDownloadersFolderIsTold)
{
    TempDir data;
    const std::string mine = (data.Path() / "mine").string();
    const std::string other = (data.Path() / "other").string();
    std::filesystem::create_directories(mine);
    std::filesystem::create_directories(other);
    const std::string program = testsupport::WriteRecordingProgram(m_folder.Path().string(), "kelvane");
    SetRegValue(HKEY_CURRENT_USER, kKelvaneSettingsKey, "ApplicationPath", program.c_str());
    // One main program started without a folder, one on the other folder with its link record.
    MainProgramStandIn usual("Kelvane", Record("usual"));
    MainProgramStandIn onOther(platform::EndpointName({ "Kelvane", other }), Record("other"));
    ASSERT_TRUE(usual.IsListening() && onOther.IsListening());
    CProgramLinkFile(onOther.Pid(), "Kelvane", other).Register();
    std::string problem;

    // Both work elsewhere: neither is told, and one is started for the downloader's folder.
    SetRegValue(HKEY_CURRENT_USER, kKelvaneSettingsKey, "MainDataDirectory", other.c_str());
    SetCommandLineDataFolder(mine.c_str());
    EXPECT_TRUE(HandOverToMainProgram(false, false, &problem)) << problem;
    EXPECT_EQ(testsupport::RecordedArguments(m_folder.Path().string(), "kelvane"),
        (std::vector<std::string> { "/from:pulldock.exe", "/DataFolder:\"" + mine + "\"" }));
    EXPECT_TRUE(usual.Ids(1, std::chrono::milliseconds(300)).empty());
    EXPECT_TRUE(onOther.Ids(1, std::chrono::milliseconds(300)).empty());

    // The usual folder is the downloader's (written otherwise): the one started without a folder is told.
    SetRegValue(HKEY_CURRENT_USER, kKelvaneSettingsKey, "MainDataDirectory", (mine + "/").c_str());
    EXPECT_TRUE(HandOverToMainProgram(false, false, &problem));
    EXPECT_EQ(usual.Ids(2), (std::vector<uint32_t> { Raise, UpdateFilesReadyBefore105 }));

    // A downloader on its usual folder tells the main program whose link record names that folder.
    SetRegValue(HKEY_CURRENT_USER, kKelvaneSettingsKey, "MainDataDirectory", other.c_str());
    SetCommandLineDataFolder(nullptr);
    EXPECT_TRUE(HandOverToMainProgram(false, false, &problem));
    EXPECT_EQ(onOther.Ids(2), (std::vector<uint32_t> { Raise, UpdateFilesReadyBefore105 }));
    EXPECT_EQ(usual.Ids(3, std::chrono::milliseconds(300)).size(), 2u);
    CProgramLinkFile(0, "Kelvane", other).Unregister();
}

// The main program the downloader had to start asks whether to apply the
// waiting files: the downloader answers yes once it listens.
TEST_F(HandOverTest, AMainProgramItStartsIsAnsweredYes)
{
    testsupport::StandInStarter kelvane(m_folder.Path().string(), "Kelvane");
    SetRegValue(HKEY_CURRENT_USER, kKelvaneSettingsKey, "ApplicationPath", kelvane.Path().c_str());
    std::string problem;
    EXPECT_TRUE(HandOverToMainProgram(false, false, &problem)) << problem;
    EXPECT_EQ(kelvane.Ids(1), (std::vector<uint32_t> { AnswerYes }));
}

// A main program that cannot take the newer "files ready" gets the older one;
// one from 1.0.5 on learns of a download nobody asked for at the time by a
// command of its own, and gets the plain one when that cannot be delivered.
TEST_F(HandOverTest, TheOlderFilesReadyFollowsWhenTheNewerCannotBeDelivered)
{
    struct Case {
        const char* version;
        bool unattended;
        uint32_t delivered; // the first command taken; 0: none
        std::vector<uint32_t> sent;
    };
    const Case cases[] = {
        { "1.0.5.0", false, 0, { UpdateFilesReady, UpdateFilesReadyBefore105 } },
        { "1.0.5.0", false, UpdateFilesReady, { UpdateFilesReady } },
        { "1.0.4.0", false, 0, { UpdateFilesReadyBefore105 } },
        { "1.0.5.0", true, UnattendedUpdateFilesReady, { UnattendedUpdateFilesReady } },
        { "1.0.5.0", true, UpdateFilesReady, { UnattendedUpdateFilesReady, UpdateFilesReady } },
        { "1.0.4.0", true, 0, { UpdateFilesReadyBefore105 } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.version << (c.unattended ? " unattended" : "") << ", taken: "
                                        << c.delivered);
        StoreVersions(c.version, nullptr);
        std::vector<uint32_t> sent;
        PostUpdateFilesReady(
            [&](uint32_t id) {
                sent.push_back(id);
                return id == c.delivered;
            },
            c.unattended);
        EXPECT_EQ(sent, c.sent);
    }
}

// Nobody watches a main program the downloader starts: what it says when it
// fails at once (here, that it has no display) is kept in the run's log, after
// the run's lines, and the lines the run writes afterwards do not write over it.
TEST_F(HandOverTest, AStartedMainProgramWritesToTheRunsLog)
{
    const std::string program = m_folder.Write(
        "kelvane", "#!/bin/sh\necho \"kelvane: cannot open display\" >&2\n: > \"$0.done\"\nexit 1\n");
    std::filesystem::permissions(program, std::filesystem::perms::owner_exec, std::filesystem::perm_options::add);
    SetRegValue(HKEY_CURRENT_USER, kKelvaneSettingsKey, "ApplicationPath", program.c_str());
    TempDir temp;
    CDownloadLog& log = GetDownloadLog();
    ASSERT_TRUE(log.Open(temp.File("run.txt").c_str()));
    log.WriteLine("Start download\n");

    std::string problem;
    ASSERT_TRUE(StartMainProgram(&problem)) << problem;
    ASSERT_TRUE(testsupport::Eventually([&] { return std::filesystem::exists(program + ".done"); }));
    log.WriteLine("A total of 1 were downloaded out of 1 requested\n");
    log.Close();
    EXPECT_EQ(temp.Read("run.txt"),
        "Start download\nStarting Kelvane.\nkelvane: cannot open display\n"
        "A total of 1 were downloaded out of 1 requested\n");
}

TEST_F(HandOverTest, AMainProgramThatCannotBeStartedSaysWhy)
{
    TempDir data;
    SetCommandLineDataFolder(data.Path().string().c_str());
    // No "ApplicationPath", and no main program beside this one.
    std::string problem;
    EXPECT_FALSE(HandOverToMainProgram(true, false, &problem));
    EXPECT_EQ(problem.rfind("Could not run Kelvane (", 0), 0u) << problem;
    EXPECT_NE(problem.find("/kelvane): No such file or directory"), std::string::npos) << problem;
}

// A stored path whose program was removed since gives way to the installed one.
TEST_F(HandOverTest, StoredPathOfARemovedMainProgramStartsTheInstalledOne)
{
    TempDir data;
    SetCommandLineDataFolder(data.Path().string().c_str());
    SetRegValue(
        HKEY_CURRENT_USER, kKelvaneSettingsKey, "ApplicationPath", m_folder.File("gone/kelvane").c_str());
    testsupport::WriteRecordingProgram(m_folder.Path().string(), "kelvane");
    SetRegValue(HKEY_LOCAL_MACHINE, kInstallKey, "AppPath", m_folder.Path().string().c_str());

    std::string problem;
    EXPECT_TRUE(HandOverToMainProgram(true, false, &problem)) << problem;

    EXPECT_EQ(testsupport::RecordedArguments(m_folder.Path().string(), "kelvane"),
        (std::vector<std::string> { "/from:pulldock.exe", "/DataFolder:\"" + data.Path().string() + "\"" }));
}

TEST_F(HandOverTest, NoMainProgramRunningStartsItOnTheDownloadersFolder)
{
    TempDir data;
    const std::string folder = data.Path().string() + "/my data";
    std::filesystem::create_directories(folder);
    const std::string program = testsupport::WriteRecordingProgram(m_folder.Path().string(), "kelvane");
    SetRegValue(HKEY_CURRENT_USER, kKelvaneSettingsKey, "ApplicationPath", program.c_str());
    SetCommandLineDataFolder(folder.c_str());

    std::string problem;
    EXPECT_TRUE(HandOverToMainProgram(true, false, &problem)) << problem;

    EXPECT_EQ(testsupport::RecordedArguments(m_folder.Path().string(), "kelvane"),
        (std::vector<std::string> { "/from:pulldock.exe", "/DataFolder:\"" + folder + "\"" }));
}

} // namespace
