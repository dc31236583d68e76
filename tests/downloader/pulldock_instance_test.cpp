#include "downloader/pulldock_instance.h"

#include <gtest/gtest.h>

#include <atomic>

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

} // namespace
