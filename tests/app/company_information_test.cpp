/*
 * Checks how an address is split into host and path, which replies count as a reachable page, and
 * when no company page address is built. Only the reachability test uses HTTP, against a fixture
 * server it starts itself.
 */
#include "app/company_information.h"

#include <gtest/gtest.h>

#include <string>

#include "tests/support/fixture_server.h"

namespace {

TEST(CompanyInformationTest, SplitsAddressesIntoHostAndPath)
{
    struct Case {
        const char* url;
        bool ok;
        const char* host;
        const char* path;
    };
    // A port stays with the host, and the path loses its leading slash: "/a/b" gives "a/b".
    const Case cases[] = {
        { "http://uk.finance.example.com/q?s=VOD.l", true, "uk.finance.example.com", "q?s=VOD.l" },
        { "http://host", true, "host", "" },
        { "https://host:8080/a/b", true, "host:8080", "a/b" },
        { "host/path", false, "", "" },
        { nullptr, false, "", "" },
    };
    for (const Case& c : cases) {
        char host[64] = {};
        char path[64] = {};
        EXPECT_EQ(SplitUrl(c.url, host, sizeof host, path, sizeof path), c.ok) << (c.url ? c.url : "null");
        EXPECT_STREQ(host, c.host);
        EXPECT_STREQ(path, c.path);
    }
    // The sizes include the terminating null, so five bytes hold "long" and four hold "lon";
    // cutting short still counts as success.
    char host[5];
    char path[4];
    EXPECT_TRUE(SplitUrl("http://longhost/longpath", host, sizeof host, path, sizeof path));
    EXPECT_STREQ(host, "long");
    EXPECT_STREQ(path, "lon");
}

TEST(CompanyInformationTest, OnlyAFullPageCountsAsReachable)
{
    testsupport::FixtureServer server;
    // The body must exceed 20000 bytes, and the 404 shows that length alone is not enough.
    server.Serve("/full", 200, std::string(20001, 'x'));
    server.Serve("/short", 200, std::string(20000, 'x'));
    server.Serve("/gone", 404, std::string(30000, 'x'));
    const std::string base = "http://" + server.Host() + "/";
    EXPECT_TRUE(IsUrlReachable((base + "full").c_str()));
    EXPECT_FALSE(IsUrlReachable((base + "short").c_str()));
    EXPECT_FALSE(IsUrlReachable((base + "gone").c_str()));
    EXPECT_FALSE(IsUrlReachable("no address"));
    EXPECT_EQ(server.Log().at(0).method, "GET");
}

TEST(CompanyInformationTest, NoPageWithoutTheSourcesParameters)
{
    // Filled beforehand to show that a refusal leaves the caller's buffer untouched.
    char out[64] = "unchanged";
    EXPECT_FALSE(BuildCompanyInfoUrl("VOD", out, sizeof out, "Vodafone"));
    EXPECT_FALSE(BuildCompanyInfoUrl(nullptr, out, sizeof out, "Vodafone"));
    EXPECT_STREQ(out, "unchanged");
}

} // namespace
