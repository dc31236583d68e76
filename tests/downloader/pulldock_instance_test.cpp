#include "downloader/pulldock_instance.h"

#include <gtest/gtest.h>

#include <atomic>
#include <mutex>
#include <vector>

#include "foundation/program_link_file.h"
#include "platform/messages.h"
#include "platform/program_message.h"
#include "tests/support/eventually.h"
#include "tests/support/temp_dir.h"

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

// A second downloader does not just vanish: the running one comes forward and
// takes over a download-and-update, and the reason is given.
TEST(PulldockInstanceTest, ARefusedStartHandsItsUpdateToTheRunningDownloader)
{
    TempDir folder;
    std::mutex mutex;
    std::vector<uint32_t> received;
    CPulldockInstance running;
    ASSERT_EQ(running.Acquire(folder.Path().string(),
                  [&](const platform::ProgramMessage& message) {
                      std::lock_guard lock(mutex);
                      received.push_back(message.id);
                  }),
        Claim::Granted);
    const auto receivedCount = [&](std::size_t count) {
        return testsupport::Eventually([&] {
            std::lock_guard lock(mutex);
            return received.size() >= count;
        });
    };
    CPulldockInstance second;
    const Claim refusal = second.Acquire(folder.Path().string(), Ignore);
    ASSERT_EQ(refusal, Claim::FolderTaken);

    const std::string why = HandToRunningPulldock(refusal, folder.Path().string(), true);
    EXPECT_EQ(why,
        "An instance of Pulldock is already running for the data folder " + folder.Path().string()
            + "; it was asked to download and update Kelvane.");
    ASSERT_TRUE(receivedCount(2));
    EXPECT_EQ(HandToRunningPulldock(refusal, folder.Path().string(), false),
        "An instance of Pulldock is already running for the data folder " + folder.Path().string());
    ASSERT_TRUE(receivedCount(3));
    std::lock_guard lock(mutex);
    EXPECT_EQ(received,
        (std::vector<uint32_t> {
            platform::message_id::Raise, platform::message_id::DownloadAndUpdate, platform::message_id::Raise }));
}

} // namespace
