#include "web/web_helpers.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "tests/support/fixture_server.h"
#include "tests/web/reader_fixtures.h"
#include "web/quote_page_check.h"
#include "web/web_connection.h"

TEST(WebHelpers, ExchangeFormsOfACode)
{
    struct Case {
        std::string (*form)(const char*);
        const char* code;
        const char* expected;
    } cases[] = {
        { ToLondonDotL, "VOD", "VOD.L" },
        { ToLondonDotL, "BT.", "BT.L" },
        { ToLondonDotL, "VOD.l", "VOD.l" },
        { ToLondonDotL, "VOD.L", "VOD.L" },
        { ToColonLN, "BT.A", "BT/A:LN" },
        { ToColonLN, "VOD:LN", "VOD:LN" },
        { ToColonLN, "VOD:", "VOD:LN" },
        { ToColonUS, "BRK.B", "BRK/B:US" },
        { ToColonUS, "IBM", "IBM:US" },
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.form(c.code), c.expected) << c.code;
    EXPECT_EQ(ToLondonDotL(nullptr), "");
}

TEST(WebHelpers, PercentEncodingKeepsOnlyUnreservedCharacters)
{
    EXPECT_EQ(PercentEncode("VOD.L"), "VOD.L");
    EXPECT_EQ(PercentEncode("LON:BARC"), "LON%3ABARC");
    EXPECT_EQ(PercentEncode("a b&c=d\xE9"), "a%20b%26c%3Dd%E9");
}

TEST(WebHelpers, WordsOfAName)
{
    std::string word;
    EXPECT_TRUE(GetWord("Marks & Spencer", 1, word, 40));
    EXPECT_EQ(word, "Marks");
    EXPECT_TRUE(GetWord("Marks & Spencer", 3, word, 40));
    EXPECT_EQ(word, "Spencer");
    EXPECT_FALSE(GetWord("Marks & Spencer", 4, word, 40));
    EXPECT_FALSE(GetWord("Marks & Spencer", 3, word, 7)); // not shorter than the capacity
    EXPECT_FALSE(GetWord("Two  blanks", 2, word, 40));
}

TEST(WebHelpers, PageMentionsName)
{
    const std::string page = "<title>MARKS AND SPENCER GROUP plc</title> shares of Tescaland Ltd";
    struct Case {
        const char* name;
        int expected;
    } cases[] = {
        { "Marks and Spencer Group", 1 }, { "Marks & Spencer", 2 },
        { "Tesco", 3 }, // only its first four letters, in Tescaland
        { "Unilever", 0 }, { "Ab Cd Tesc", 2 }, // a word of four letters is enough
    };
    for (const Case& c : cases)
        EXPECT_EQ(PageMentionsName(page.c_str(), page.size(), c.name, true, 4), c.expected) << c.name;
    EXPECT_EQ(PageMentionsName(page.c_str(), page.size(), "Marks & Spencer", false, 4), 0);
    // Only the given length counts.
    EXPECT_EQ(PageMentionsName(page.c_str(), 10, "Tescaland", true, 4), 0);
    EXPECT_FALSE(ContainsNoCase("abc", 3, "abcd"));
    EXPECT_TRUE(ContainsNoCase("xxABC", 5, "abc"));
}

TEST(WebHelpers, QuotePageNameCheckReadsOnlyTheBytesThatArrived)
{
    testsupport::FixtureServer server;
    CWebReaderParams params = webfixtures::QuoteSourceParams(server.Host(), server.Host());
    // A short page after a long one: the buffer's stale bytes must not count.
    server.Route("/q", [](const testsupport::FixtureRequest& r) {
        if (r.Param("s") == "LONG")
            return testsupport::FixtureReply { .body = std::string(500, ' ') + "Vodafone Group" };
        if (r.Param("s") == "SHORT")
            return testsupport::FixtureReply { .body = "nothing" };
        return testsupport::FixtureReply { .status = 404 };
    });
    CWebConnection web(params.GetUserAgent().c_str(), server.Host().c_str());
    ASSERT_TRUE(web.Connect());
    EXPECT_TRUE(QuotePageMentionsName("LONG", "Vodafone Group", params, &web));
    EXPECT_FALSE(QuotePageMentionsName("SHORT", "Vodafone Group", params, &web));
    EXPECT_FALSE(QuotePageMentionsName("NONE", "Vodafone Group", params, nullptr));
    EXPECT_TRUE(QuotePageMentionsName("LONG", "Vodafone", params, nullptr));
    EXPECT_FALSE(QuotePageMentionsName(nullptr, "Vodafone", params, nullptr));
}
