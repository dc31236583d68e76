#include "web/maker_server.h"

#include <gtest/gtest.h>

#include <string>

#include "foundation/registry_helpers.h"
#include "tests/support/fixture_server.h"
#include "tests/support/temp_dir.h"

using testsupport::FixtureReply;

namespace {

struct MakerServer {
    testsupport::FixtureServer server;
    MakerServer()
    {
        SetRegValue(
            HKEY_CURRENT_USER, "Software\\Marrowgate\\Kelvane", "ServerHostName", server.Host().c_str());
    }
};

} // namespace

TEST(MakerServer, FormValuesArePercentEncoded)
{
    EXPECT_EQ(BuildFormBody({ { "subject", "Stop-loss: VOD & BP" }, { "user", "a=b" } }),
        "subject=Stop-loss%3A%20VOD%20%26%20BP&user=a%3Db");
}

TEST(MakerServer, SecuritiesListNeedsItsCredentialsAndKeepsTheOldCopy)
{
    MakerServer maker;
    maker.server.Route("/appdata/msl.snt", [](const testsupport::FixtureRequest& r) {
        // webuser17:b3d7e219
        return r.authorization == "Basic d2VidXNlcjE3OmIzZDdlMjE5" && r.userAgent == "Pulldock/1,0,5,0"
            ? FixtureReply { .body = "VOD,Vodafone\n" }
            : FixtureReply { .status = 401 };
    });
    testsupport::TempDir dir;
    std::string local = dir.Write("msl.snt", "old list");
    ASSERT_TRUE(FetchSecuritiesList("msl.snt", local.c_str(), "1,0,5,0"));
    EXPECT_EQ(dir.Read("msl.snt"), "VOD,Vodafone\n");
    dir.Write("mslus.snt", "old us list");
    EXPECT_FALSE(FetchSecuritiesList("mslus.snt", dir.File("mslus.snt").c_str(), "1,0,5,0"));
    EXPECT_EQ(dir.Read("mslus.snt"), "old us list");
}

TEST(MakerServer, UsageRecordsAndVersions)
{
    MakerServer maker;
    maker.server.Serve("/pulldockl.php", 200, "ok");
    maker.server.Serve("/kvswvers20.php", 200, "1,0,6,12");
    maker.server.Serve("/pulldockswvers20.php", 200, "garbage");
    EXPECT_TRUE(PostUsageRecord(42, 350, 2, "1,0,5,0"));
    auto log = maker.server.Log();
    ASSERT_EQ(log.size(), 1u);
    EXPECT_EQ(log[0].method, "POST");
    EXPECT_EQ(log[0].body, "userID=42&ntsize=350&opcode=2");
    int numbers[4] = {};
    ASSERT_TRUE(FetchVersionNumbers("kvswvers20.php", numbers));
    EXPECT_EQ(numbers[2], 6);
    EXPECT_EQ(numbers[3], 12);
    EXPECT_FALSE(FetchVersionNumbers("pulldockswvers20.php", numbers));
    EXPECT_EQ(numbers[3], 12);
}

TEST(MakerServer, ReachableOn200Or302Only)
{
    MakerServer maker;
    for (auto [status, reachable] :
        { std::pair { 200, true }, { 302, true }, { 404, false }, { 503, false } }) {
        maker.server.Serve(
            "/", FixtureReply { .status = status, .headers = { { "Location", "/elsewhere" } } });
        EXPECT_EQ(IsMakerSiteReachable(4000), reachable) << status;
    }
    int port;
    {
        testsupport::FixtureServer gone;
        port = gone.Port();
    }
    SetRegValue(HKEY_CURRENT_USER, "Software\\Marrowgate\\Kelvane", "ServerHostName",
        ("127.0.0.1:" + std::to_string(port)).c_str());
    EXPECT_FALSE(IsMakerSiteReachable(4000));
}
