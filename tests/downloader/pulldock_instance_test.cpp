#include "downloader/pulldock_instance.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <mutex>
#include <vector>

#include "foundation/program_link_file.h"
#include "foundation/pulldock_setting_names.h"
#include "foundation/registry_helpers.h"
#include "platform/message_listener.h"
#include "platform/messages.h"
#include "platform/program_message.h"
#include "tests/support/eventually.h"
#include "tests/support/link_records.h"
#include "tests/support/temp_dir.h"
#include "tests/support/uncollected_child.h"

namespace {

using Claim = CPulldockInstance::Claim;
using testsupport::TempDir;

void Ignore(const platform::ProgramMessage&)
{
}

TEST(PulldockInstanceTest, OneDownloaderOnTheUsualFolder)
{
    CPulldockInstance first;
    ASSERT_EQ(first.Acquire("", Ignore), Claim::Granted);
    EXPECT_TRUE(platform::NamedMutex::Exists("PulldockRunningMutex"));

    CPulldockInstance second;
    EXPECT_EQ(second.Acquire("", Ignore), Claim::AlreadyRunning);

    first.Release();
    EXPECT_FALSE(platform::NamedMutex::Exists("PulldockRunningMutex"));
    EXPECT_EQ(second.Acquire("", Ignore), Claim::Granted);
}

TEST(PulldockInstanceTest, OneDownloaderPerCommandLineFolder)
{
    TempDir a;
    TempDir b;
    CPulldockInstance onA;
    ASSERT_EQ(onA.Acquire(a.Path().string(), Ignore), Claim::Granted);
    EXPECT_NE(CProgramLinkFile(0, "Pulldock", "").FindWindowHandle("Pulldock", a.Path().string()), 0);

    CPulldockInstance againOnA;
    EXPECT_EQ(againOnA.Acquire(a.Path().string(), Ignore), Claim::FolderTaken);
    CPulldockInstance onB;
    EXPECT_EQ(onB.Acquire(b.Path().string(), Ignore), Claim::Granted);
    // A downloader on its own folder does not hold the usual folder's mutex.
    CPulldockInstance usual;
    EXPECT_EQ(usual.Acquire("", Ignore), Claim::Granted);

    onA.Release();
    EXPECT_EQ(CProgramLinkFile(0, "Pulldock", "").FindWindowHandle("Pulldock", a.Path().string()), 0);
    EXPECT_EQ(againOnA.Acquire(a.Path().string(), Ignore), Claim::Granted);
}

// A downloader killed on its folder leaves its record: one whose process has
// not been collected yet, or whose number a process started since has taken,
// is no downloader running, and the next one starts.
TEST(PulldockInstanceTest, TheRecordOfAKilledDownloaderDoesNotKeepTheNextFromStarting)
{
    const testsupport::UncollectedChild child;
    ASSERT_GT(child.Pid(), 0);
    const struct {
        const char* what;
        pid_t window;
        std::chrono::hours age; // of the link file's last change
    } cases[] = {
        { "ended, not yet collected", child.Pid(), std::chrono::hours(0) },
        { "its number taken by a process started since", getppid(), std::chrono::hours(24 * 365 * 20) },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TempDir folder;
        ASSERT_TRUE(testsupport::LeaveLinkRecord(c.window, "Pulldock", folder.Path().string(), c.age));
        CPulldockInstance next;
        EXPECT_EQ(next.Acquire(folder.Path().string(), Ignore), Claim::Granted);
        EXPECT_EQ(CProgramLinkFile(0, "Kelvane", "").FindWindowHandle("Pulldock", folder.Path().string()),
            getpid());
    }
}

TEST(PulldockInstanceTest, ListensForCommandsOnTheFoldersEndpoint)
{
    TempDir folder;
    std::atomic<uint32_t> received { 0 };
    CPulldockInstance instance;
    ASSERT_EQ(instance.Acquire(folder.Path().string(),
                  [&received](const platform::ProgramMessage& message) { received = message.id; }),
        Claim::Granted);
    EXPECT_EQ(instance.GetEndpoint(), PulldockEndpoint(folder.Path().string()));
    EXPECT_NE(instance.GetEndpoint(), PulldockEndpoint(""));

    ASSERT_TRUE(
        platform::PostProgramMessage(instance.GetEndpoint(), platform::message_id::DownloadAndUpdate));
    EXPECT_TRUE(testsupport::Eventually([&] { return received != 0; }));
    EXPECT_EQ(received, platform::message_id::DownloadAndUpdate);

    instance.Release();
    EXPECT_FALSE(platform::IsProgramListening(PulldockEndpoint(folder.Path().string())));
}

// A downloader that may not run does not just vanish: the running one comes
// forward and is given what this one was started for, whatever it was, and the
// reason is given. With nothing to pass on, the reason is all there is.
TEST(PulldockInstanceTest, ARefusedStartHandsItsRequestToTheRunningDownloader)
{
    namespace id = platform::message_id;
    TempDir folder;
    const std::string data = folder.Path().string();
    std::mutex mutex;
    std::vector<uint32_t> received;
    CPulldockInstance running;
    ASSERT_EQ(running.Acquire(data,
                  [&](const platform::ProgramMessage& message) {
                      std::lock_guard lock(mutex);
                      received.push_back(message.id);
                  }),
        Claim::Granted);
    CPulldockInstance second;
    const Claim refusal = second.Acquire(data, Ignore);
    ASSERT_EQ(refusal, Claim::FolderTaken);
    const std::string already = "An instance of Pulldock is already running for the data folder " + data;

    const struct {
        const char* switchText;
        std::vector<uint32_t> requests;
    } cases[] = {
        { "/DL_UPDT", { id::DownloadAndUpdate } },
        { "/DL_EML_CONFIG", { id::DownloadForEmailAlerts } },
        { "/EDT_WORKING_SCRTY_LIST", { id::EditWorkingList } },
        { "/EDT_SCRTY_LIST_DL_AND_UPDT", { id::EditListDownloadAndUpdate } },
        { "no switch", {} },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.switchText);
        {
            std::lock_guard lock(mutex);
            received.clear();
        }
        const PulldockHandOver handOver = HandToRunningPulldock(refusal, data, c.requests);
        EXPECT_EQ(handOver.passedOn, !c.requests.empty());
        EXPECT_EQ(handOver.why, c.requests.empty() ? already : already + "; it was given this one's request.");
        std::vector<uint32_t> expected { id::Raise };
        expected.insert(expected.end(), c.requests.begin(), c.requests.end());
        EXPECT_TRUE(testsupport::Eventually([&] {
            std::lock_guard lock(mutex);
            return received.size() >= expected.size();
        }));
        std::lock_guard lock(mutex);
        EXPECT_EQ(received, expected);
    }
}

// The e-mail alerts' request goes with the settings the running downloader
// reads for it, as when the main program asks it directly.
TEST(PulldockInstanceTest, APassedOnEmailRequestSetsTheDownloaderUpForTheAlerts)
{
    TempDir folder;
    CPulldockInstance running;
    ASSERT_EQ(running.Acquire(folder.Path().string(), Ignore), Claim::Granted);
    ASSERT_TRUE(HandToRunningPulldock(
        Claim::FolderTaken, folder.Path().string(), { platform::message_id::DownloadForEmailAlerts })
                    .passedOn);
    for (const char* setting : { pulldock_setting::GetLatestContinuously, pulldock_setting::UpdateAfterLatest }) {
        int value = 0;
        GetRegValueInt(HKEY_CURRENT_USER, kPulldockKey, setting, &value);
        EXPECT_EQ(value, 1) << setting;
    }
}

// Two downloaders started together: the one that won the claim may not listen
// yet when the other is refused; the request still reaches it once it does.
TEST(PulldockInstanceTest, ARequestWaitsForTheDownloaderThatIsComingUp)
{
    TempDir folder;
    const std::string data = folder.Path().string();
    CProgramLinkFile claimed(getpid(), "Pulldock", data);
    claimed.Register();
    std::atomic<uint32_t> received { 0 };
    std::unique_ptr<platform::MessageListener> listener;
    int failedPosts = 0;
    // The winner comes up only once the refused one has found nobody listening.
    const auto post = [&](const std::string& endpoint, uint32_t id) {
        const bool posted = platform::PostProgramMessage(endpoint, id);
        if (!posted && ++failedPosts == 1)
            listener = platform::MessageListener::Start(endpoint, [&](const platform::ProgramMessage& m) {
                if (m.id != platform::message_id::Raise)
                    received = m.id;
            });
        return posted;
    };
    const PulldockHandOver handOver
        = HandToRunningPulldock(Claim::FolderTaken, data, { platform::message_id::DownloadAndUpdate }, post);
    ASSERT_TRUE(listener) << "the first post reached a listener";
    EXPECT_TRUE(handOver.passedOn) << handOver.why;
    EXPECT_TRUE(testsupport::Eventually([&] { return received == platform::message_id::DownloadAndUpdate; }));
    claimed.Unregister();
}

} // namespace
