#include "downloader/downloader_utils.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>

#include <wx/dialog.h>
#include <wx/evtloop.h>
#include <wx/timer.h>

#include "downloader/download_log.h"
#include "downloader/named_mutex_wait.h"
#include "downloader/program_version.h"
#include "downloader/text_hooks.h"
#include "platform/clock.h"
#include "platform/named_mutex.h"
#include "tests/support/eventually.h"
#include "tests/support/temp_dir.h"

namespace {

TEST(DownloaderText, ReplaceAndUpperCase)
{
    char version[] = "2,7,0,3";
    EXPECT_EQ(ReplaceChar(version, ',', '.'), 3);
    EXPECT_STREQ(version, "2.7.0.3");
    EXPECT_EQ(ReplaceChar(nullptr, ',', '.'), 0);
    char code[] = "vod.l";
    MakeUpperCase(code);
    EXPECT_STREQ(code, "VOD.L");
}

TEST(DownloaderText, MonthAbbreviations)
{
    EXPECT_STREQ(GetMonthAbbreviation(0), "Jan");
    EXPECT_STREQ(GetMonthAbbreviation(11), "Dec");
    EXPECT_EQ(GetMonthAbbreviation(12), nullptr);
    EXPECT_EQ(GetMonthAbbreviation(-1), nullptr);
}

TEST(DownloaderFiles, SizeAndFolderQuestions)
{
    testsupport::TempDir dir;
    std::string file = dir.Write("f.txt", "12345");
    EXPECT_EQ(GetFileSizeBytes(file.c_str()), 5);
    EXPECT_EQ(GetFileSizeBytes(dir.File("none").c_str()), 0);
    EXPECT_EQ(GetFileSizeBytes(nullptr), 0);
    EXPECT_TRUE(IsDirectory(dir.Path().string().c_str()));
    EXPECT_FALSE(IsDirectory(file.c_str()));
    EXPECT_FALSE(IsDirectory(nullptr));
}

TEST(TextHooks, PassTextOnlyWhileInstalled)
{
    static std::string seen;
    AddLogLine("nobody listens");
    SetLogLineCallback([](const char* text) { seen = text; });
    AddLogLine("heard");
    EXPECT_EQ(seen, "heard");
    SetLogLineCallback(nullptr);
    AddLogLine("gone");
    EXPECT_EQ(seen, "heard");
}

TEST(TextHooks, StopRequestSetClearAndRead)
{
    EXPECT_FALSE(StopRequested(false, true));
    EXPECT_TRUE(StopRequested(true));
    EXPECT_TRUE(StopRequested()); // reading leaves it set
    EXPECT_TRUE(StopRequested(true, true)); // a request wins over a reset
    EXPECT_FALSE(StopRequested(false, true));
}

// A run answers its question (the waiting files) and goes on in the same
// handler: its pumps and waits must not take the ended question for the end
// of the program, or every request and wait after it would give up at once.
TEST(PumpPendingMessages, AQuestionAnsweredEarlierInTheHandlerEndsNothing)
{
    auto kelvane = platform::NamedMutex::Create("DataCacheMutex");
    ASSERT_TRUE(kelvane && kelvane->Acquire(std::chrono::milliseconds(0)));
    int ticks = 0;
    wxTimer ticker;
    ticker.Bind(wxEVT_TIMER, [&ticks](wxTimerEvent&) { ++ticks; });
    int pumpsSayingEnd = 0;
    std::chrono::milliseconds waited {};
    wxGUIEventLoop window;
    wxTheApp->CallAfter([&] {
        wxDialog question(nullptr, wxID_ANY, "Pulldock");
        question.CallAfter([&question] { question.EndModal(wxID_YES); });
        EXPECT_EQ(question.ShowModal(), wxID_YES);

        ticker.Start(5);
        EXPECT_TRUE(testsupport::Eventually([&] {
            pumpsSayingEnd += PumpPendingMessages() ? 0 : 1;
            return ticks >= 5;
        }));
        const auto start = std::chrono::steady_clock::now();
        EXPECT_FALSE(WaitForNamedMutex(platform::NamedMutex::Create("DataCacheMutex"), 500));
        waited = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start);
        ticker.Stop();
        window.Exit();
    });
    window.Run();
    EXPECT_EQ(pumpsSayingEnd, 0);
    // Given up early, it ends at its first check, a tenth of a second in.
    EXPECT_GE(waited.count(), 400) << "the wait for the price data gave up early";
    kelvane->Release();
}

TEST(DownloadLog, NamedAfterTheStartAndClosedOnce)
{
    testsupport::TempDir dir;
    std::tm start {};
    start.tm_year = 112;
    start.tm_mon = 2;
    start.tm_mday = 14;
    start.tm_hour = 18;
    start.tm_min = 5;
    start.tm_isdst = -1;
    platform::SetFixedNow(std::mktime(&start));
    std::string path = CDownloadLog::PathForNow(dir.Path().string());
    platform::SetFixedNow(std::nullopt);
    EXPECT_EQ(path, dir.File("pulldockLog14032012_1805.txt"));

    CDownloadLog log;
    ASSERT_TRUE(log.Open(path.c_str()));
    log.WriteLine("one\n");
    // Flushed at once: a run cut short leaves its lines.
    EXPECT_EQ(dir.Read("pulldockLog14032012_1805.txt"), "one\n");
    log.Close();
    log.Close();
    log.WriteLine("after\n");
    EXPECT_EQ(dir.Read("pulldockLog14032012_1805.txt"), "one\n");

    // A second and a third run of the same minute each get a log of their own.
    platform::SetFixedNow(std::mktime(&start));
    for (const char* name : { "pulldockLog14032012_1805_2.txt", "pulldockLog14032012_1805_3.txt" }) {
        const std::string again = CDownloadLog::PathForNow(dir.Path().string());
        EXPECT_EQ(again, dir.File(name));
        ASSERT_TRUE(log.Open(again.c_str()));
        log.WriteLine(name);
        log.Close();
    }
    platform::SetFixedNow(std::nullopt);
    EXPECT_EQ(dir.Read("pulldockLog14032012_1805.txt"), "one\n");
    EXPECT_EQ(dir.Read("pulldockLog14032012_1805_2.txt"), "pulldockLog14032012_1805_2.txt");
}

// Output that has no run's log to go to (a hand-over after a latest-price run
// only) gets the log of a run starting now, and later lines join it there.
TEST(DownloadLog, WithoutARunALogOfNowServes)
{
    testsupport::TempDir dir;
    CDownloadLog none;
    EXPECT_EQ(none.LastOrNewPath(""), "");

    CDownloadLog log;
    const std::string path = log.LastOrNewPath(dir.Path().string());
    EXPECT_EQ(path.rfind(dir.File("pulldockLog"), 0), 0u) << path;
    log.WriteToLastFile("first\n");
    EXPECT_EQ(log.LastOrNewPath(dir.File("elsewhere")), path);
    log.WriteToLastFile("second\n");
    EXPECT_EQ(dir.Read(path.substr(dir.Path().string().size() + 1)), "first\nsecond\n");
}

} // namespace
