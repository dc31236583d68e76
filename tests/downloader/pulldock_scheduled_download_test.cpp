// The scheduled update's road through the downloader: the pulldock program
// started with "/DL_UPDT" on a data folder downloads from local quote sources,
// writes the update files and tells a stand-in main program.
#include <gtest/gtest.h>

#include "foundation/program_link_file.h"
#include "platform/messages.h"
#include "platform/program_message.h"
#include "tests/downloader/download_fixture.h"
#include "tests/downloader/main_program_stand_in.h"
#include "tests/downloader/running_program.h"

namespace {

using namespace platform::message_id;
using testsupport::MainProgramStandIn;
using testsupport::RunningProgram;

class PulldockScheduledDownloadTest : public downloadfixture::DownloadRunTest {
protected:
    void SetUp() override
    {
        DownloadRunTest::SetUp();
        // The program runs on the real clock: its histories end today.
        platform::SetFixedNow(std::nullopt);
        servers.yahoo.server.Route("/table.csv", [](const testsupport::FixtureRequest& r) {
            CDate from, to;
            from.SetFromComponents(std::stoi(r.Param("b")), std::stoi(r.Param("a")), std::stoi(r.Param("c")));
            to.SetFromComponents(std::stoi(r.Param("e")), std::stoi(r.Param("d")), std::stoi(r.Param("f")));
            return testsupport::FixtureReply { .body = downloadfixture::HistoryBetween(from, to, 100) };
        });
    }
};

TEST_F(PulldockScheduledDownloadTest, DownloadsWritesUpdateFilesAndTellsTheMainProgramOnItsFolder)
{
    MainProgramStandIn kelvane(
        platform::EndpointName({ "Kelvane", data.string() }), dir.File("kelvane.received"));
    ASSERT_TRUE(kelvane.IsListening());
    CProgramLinkFile(kelvane.Pid(), "Kelvane", data.string()).Register();

    RunningProgram pulldock(
        testsupport::PulldockProgramPath(), { "/DL_UPDT", "/DataFolder:\"" + data.string() + "\"" });
    // It closes by itself once it has handed over, asking nothing.
    EXPECT_EQ(pulldock.WaitForExit(std::chrono::seconds(90)), 0);

    for (const char* code : { "VOD", "BARC", "TSCO" }) {
        SCOPED_TRACE(code);
        EXPECT_EQ(Read(std::string("update/pt/") + code + ".csv").rfind("Date,Open,High,Low,Close", 0), 0u);
    }
    EXPECT_EQ(Read("update/nt/nametable.csv"), "VOD,Vodafone\nBARC,Barclays\nTSCO,Tesco\n");
    EXPECT_EQ(kelvane.Ids(3), (std::vector<uint32_t> { Raise, Maximize, UpdateFilesReadyBefore105 }));
    const std::string log = Read("temp/PulldockLastRunListWindow.txt");
    EXPECT_NE(log.find("Using command line specified data folder: " + data.string()), std::string::npos);
    CProgramLinkFile(0, "Kelvane", data.string()).Unregister();
}

} // namespace
