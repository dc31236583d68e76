#include "app/version_checks.h"

#include <gtest/gtest.h>

#include "foundation/registry_helpers.h"
#include "shell/settings_helpers.h"
#include "shell/settings_table.h"
#include "tests/support/fixture_server.h"

namespace {

TEST(VersionChecksTest, NoticesOnlyForAnOlderVersion)
{
    struct Case {
        VersionNumbers latest;
        VersionNumbers own;
        bool notice;
    };
    const Case cases[] = {
        { { 2, 6, 0, 0 }, { 2, 5, 1, 20 }, true },
        { { 2, 5, 1, 20 }, { 2, 6, 0, 0 }, false },
        { { 1, 0, 5, 0 }, { 1, 0, 5, 0 }, false },
    };
    for (const Case& c : cases) {
        EXPECT_EQ(NewerKelvaneNoticeLines(c.latest, c.own, "www.site").empty(), !c.notice);
        EXPECT_EQ(NewerPulldockNoticeLines(c.latest, c.own, "www.site").empty(), !c.notice);
    }
    const auto lines = NewerPulldockNoticeLines({ 2, 6, 0, 0 }, { 2, 5, 1, 20 }, "www.site");
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[1],
        "The latest version of Pulldock is 2.6.0.0 and the version of Pulldock that you have is 2.5.1.20.");
    EXPECT_EQ(lines[2], "you can get the latest version of Pulldock from www.site");
}

TEST(VersionChecksTest, HelpMenuCheckMessage)
{
    bool newer = true;
    // 2.6.0.0 is newer than 2.5.1.20 although a*1000+b*100+c*10+d ranks it lower.
    EXPECT_EQ(SoftwareUpdateMessage({ 2, 6, 0, 0 }, { 2, 5, 1, 20 }, "www.site", &newer),
        "The latest version is 2.6.0.0 and this version is 2.5.1.20\nYou can get the latest version from "
        "www.site/downloads.html\nDo you want to download the latest version now?");
    EXPECT_TRUE(newer);
    EXPECT_EQ(SoftwareUpdateMessage({ 1, 0, 5, 0 }, { 1, 0, 5, 0 }, "www.site", &newer),
        "The latest version is 1.0.5.0 and this version is 1.0.5.0\nYou are running the latest version.");
    EXPECT_FALSE(newer);
}

TEST(VersionChecksTest, LatestVersionComesFromTheServersPage)
{
    testsupport::FixtureServer server;
    server.Serve("/kvswvers20.php", 200, "2,6,0,1");
    server.Serve("/pulldockswvers20.php", 200, "garbage");
    ASSERT_EQ(SetRegValue(HKEY_CURRENT_USER, kKelvaneSettingsKey, "ServerHostName", server.Host().c_str()),
        ERROR_SUCCESS);

    VersionNumbers v { 9, 9, 9, 9 };
    EXPECT_TRUE(GetLatestKelvaneVersion(&v.a, &v.b, &v.c, &v.d));
    EXPECT_EQ(FormatVersionWithDots(v), "2.6.0.1");
    EXPECT_EQ(server.Log().at(0).method, "POST");
    EXPECT_FALSE(GetLatestPulldockVersion(&v.a, &v.b, &v.c, &v.d));
    EXPECT_EQ(FormatVersionWithDots(v), "0.0.0.0");
    SetRegValue(HKEY_CURRENT_USER, kKelvaneSettingsKey, "ServerHostName", "");
}

} // namespace
