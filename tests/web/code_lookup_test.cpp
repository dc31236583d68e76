#include "web/code_lookup.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "tests/support/temp_dir.h"
#include "tests/web/code_lookup_fixture.h"
#include "web/code_lookup_params.h"
#include "web/web_helpers.h"

using testsupport::LookupFile;
using testsupport::LookupServer;
using testsupport::TempDir;

TEST(CodeLookup, FormEncodingAndAddressChecks)
{
    EXPECT_EQ(FormEncode("Marks & Spencer"), "Marks+%26+Spencer");
    EXPECT_EQ(FormEncode("a+b=c#d"), "a%2Bb%3Dc%23d");
    for (const char* host : { "search.test", "127.0.0.1:8080", "a-b.example.co.uk" })
        EXPECT_TRUE(IsPlainHostName(host)) << host;
    for (const char* host :
        { "", ".test", "test-", "a b", "user@host", "host/path", "host:", "host:80x", "host:123456", "h\xE9" })
        EXPECT_FALSE(IsPlainHostName(host)) << host;
    for (const char* address : { "http://a.test/x", "HTTPS://a.test" })
        EXPECT_TRUE(IsWebAddress(address)) << address;
    for (const char* address :
        { "file:///etc/passwd", "javascript:alert(1)", "http://", "http:///x", "ftp://a.test", "http://a b" })
        EXPECT_FALSE(IsWebAddress(address)) << address;
}

TEST(CodeLookup, AddressesFromTheParameterFile)
{
    LookupServer maker;
    LookupFile file;
    file.host1.reset();
    maker.Publish(file);
    TempDir temp;
    struct Case {
        const char* name;
        const char* text;
        int choice;
        size_t capacity;
        const char* expected; // null: refused
    } cases[] = {
        { "blanks become plus", "Marks and Spencer", 0, 512, "http://uk.search.test/lookup?s=Marks+and+Spencer" },
        { "an ampersand cannot cut the query", "Marks & Spencer", 0, 512,
            "http://uk.search.test/lookup?s=Marks+%26+Spencer" },
        { "a refused choice", "Tesco", 2, 512, nullptr },
        { "a negative choice", "Tesco", -1, 512, nullptr },
        { "an absent host", "Tesco", 1, 512, nullptr },
        { "just fits below the capacity", "Tesco", 0, 37, "http://uk.search.test/lookup?s=Tesco" },
        { "an over-long text", "Tesco", 0, 36, nullptr },
    };
    for (const Case& c : cases) {
        std::string url = "untouched";
        std::string problem;
        const bool built = BuildCodeLookupUrl(c.text, url, c.capacity, c.choice, temp.Path().string(), &problem);
        EXPECT_EQ(built, c.expected != nullptr) << c.name;
        EXPECT_EQ(url, c.expected ? c.expected : "untouched") << c.name;
        EXPECT_EQ(problem.empty(), built) << c.name;
    }
    // Fetched once for the run, however many look-ups follow.
    EXPECT_EQ(maker.server.Requests("/params/cluparams.cfg"), 1);
}

TEST(CodeLookup, UnsafeParameterTextsFailTheLookUp)
{
    struct Case {
        const char* name;
        LookupFile file;
    } cases[] = {
        { "a host with a path", { .host0 = "evil.test/x?" } },
        { "a host with credentials", { .host0 = "user@evil.test" } },
        { "a scheme in the host", { .host0 = "javascript:alert(1)//" } },
        { "a blank in the path", { .path0 = "find me?q=" } },
        { "a fragment in the path", { .path0 = "find#q=" } },
    };
    for (const Case& c : cases) {
        LookupServer maker;
        maker.Publish(c.file);
        TempDir temp;
        std::string url;
        std::string problem;
        EXPECT_FALSE(BuildCodeLookupUrl("VOD", url, 512, 0, temp.Path().string(), &problem)) << c.name;
        EXPECT_FALSE(problem.empty()) << c.name;
    }
}

TEST(CodeLookup, ACutFileFailsClearlyAndAnOlderCopyServesWhenTheServerLacksIt)
{
    LookupServer maker;
    const std::string whole = LookupFile {}.Bytes();
    TempDir cut;
    maker.server.Serve("/params/cluparams.cfg", 200, whole.substr(0, whole.size() - 3));
    std::string url;
    std::string problem;
    EXPECT_FALSE(BuildCodeLookupUrl("VOD", url, 512, 0, cut.Path().string(), &problem));
    EXPECT_NE(problem.find("cluparams.cfg"), std::string::npos) << problem;

    // The server has lost the file; the copy of an earlier run is still there.
    maker.server.Serve("/params/cluparams.cfg", 404, "");
    TempDir older;
    older.Write("cluparams.cfg", whole);
    ASSERT_TRUE(BuildCodeLookupUrl("VOD", url, 512, 1, older.Path().string(), &problem)) << problem;
    EXPECT_EQ(url, "http://search.test/find?q=VOD");
    // Neither a fetched nor an older copy: every look-up fails.
    TempDir none;
    EXPECT_FALSE(BuildCodeLookupUrl("VOD", url, 512, 0, none.Path().string(), &problem));
}

// A copy that does not read whole (a cut download, a damaged disk) is not used,
// nor left in place for the rest of the run: it is fetched again at once, and
// the program's log is told so.
TEST(CodeLookup, ACopyThatDoesNotReadWholeIsFetchedAgainAtOnce)
{
    const std::string whole = LookupFile {}.Bytes();
    const std::string cut = whole.substr(0, whole.size() - 3);
    const std::string again = "could not be read, so it is fetched again.";
    const std::string lost = "The parameter file cluparams.cfg from the Kelvane server could not be read.";
    struct Case {
        const char* name;
        std::string copy; // in the temp folder before the run; empty: none
        std::vector<std::string> served; // the server's replies in turn, the last repeated; empty: 404
        int fetches;
        bool works;
        std::vector<std::string> notes;
    };
    const Case cases[] = {
        { "a whole download", "", { whole }, 1, true, {} },
        { "a cut download, whole the second time", "", { cut, whole }, 2, true, { again } },
        { "a damaged older copy, the server mended", cut, { "", whole }, 2, true, { again } },
        { "a damaged older copy, the server without the file", cut, { "" }, 2, false, { again, lost } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LookupServer maker;
        auto replies = std::make_shared<size_t>(0);
        maker.server.Route("/params/cluparams.cfg", [&c, replies](const testsupport::FixtureRequest&) {
            const std::string& body = c.served[std::min((*replies)++, c.served.size() - 1)];
            return body.empty() ? testsupport::FixtureReply { 404 } : testsupport::FixtureReply { 200, body };
        });
        TempDir temp;
        if (!c.copy.empty())
            temp.Write("cluparams.cfg", c.copy);
        std::string shown;
        std::vector<std::string> logged;
        const CodeLookupContext context { temp.Path().string(),
            [&](const std::string& url) {
                shown = url;
                return true;
            },
            {}, [&](const std::string& line) { logged.push_back(line); } };
        std::string problem;
        EXPECT_EQ(ShowCodeLookupPage(context, "VOD", kLookupChoiceOther, &problem), c.works) << problem;
        EXPECT_EQ(shown, c.works ? "http://search.test/find?q=VOD" : "");
        EXPECT_EQ(maker.server.Requests("/params/cluparams.cfg"), c.fetches);
        ASSERT_EQ(logged.size(), c.notes.size());
        for (size_t i = 0; i < logged.size(); ++i)
            EXPECT_NE(logged[i].find(c.notes[i]), std::string::npos) << logged[i];
        // The mended copy serves the rest of the run without another fetch.
        if (c.works) {
            EXPECT_TRUE(ShowCodeLookupPage(context, "BP", kLookupChoiceUK, &problem)) << problem;
            EXPECT_EQ(maker.server.Requests("/params/cluparams.cfg"), c.fetches);
        }
    }
}

TEST(CodeLookup, EveryCutOfTheFileIsRefusedAndTextsStayInTheirFields)
{
    const std::string whole = LookupFile {}.Bytes();
    for (size_t size = 0; size < whole.size(); ++size)
        EXPECT_FALSE(CCodeLookupParams().LoadFromBytes(whole.substr(0, size))) << size;
    // A text without its NUL ends at its length byte, not in the next field.
    const std::string unterminated = std::string("CLU1\1") + "\3abc" + whole.substr(5 + 16);
    CCodeLookupParams params;
    ASSERT_TRUE(params.LoadFromBytes(unterminated));
    EXPECT_EQ(*params.GetFields().lookupHost0, "abc");
    EXPECT_EQ(*params.GetFields().lookupPath0, "lookup?s=");
}

TEST(CodeLookup, QuotePagesOfACode)
{
    SetRegValue(HKEY_CURRENT_USER, "Software\\Marrowgate\\Kelvane", "YahooUKQuoteHost", "uk.quotes.test");
    SetRegValue(HKEY_CURRENT_USER, "Software\\Marrowgate\\Kelvane", "YahooQuoteHost", "quotes.test");
    EXPECT_EQ(BuildQuotePageUrl("VOD", kLookupChoiceUK), "http://uk.quotes.test/q?s=VOD.L");
    EXPECT_EQ(BuildQuotePageUrl("VOD.L", kLookupChoiceUK), BuildQuotePageUrl("VOD", kLookupChoiceUK));
    EXPECT_EQ(BuildQuotePageUrl("vod.l", kLookupChoiceUK), "http://uk.quotes.test/q?s=vod.l");
    EXPECT_EQ(BuildQuotePageUrl("BRK.B", kLookupChoiceOther), "http://quotes.test/q?s=BRK.B");
    EXPECT_EQ(BuildQuotePageUrl("A&B", kLookupChoiceOther), "http://quotes.test/q?s=A%26B");
    EXPECT_EQ(BuildQuotePageUrl("", kLookupChoiceUK), "");
    SetRegValue(HKEY_CURRENT_USER, "Software\\Marrowgate\\Kelvane", "YahooQuoteHost", "evil.test/x");
    EXPECT_EQ(BuildQuotePageUrl("IBM", kLookupChoiceOther), "");
}

TEST(CodeLookup, FinanceSearchUsesItsOwnPageOrTheOtherSearch)
{
    LookupServer maker;
    LookupFile file;
    file.further0 = "finance.test";
    file.further1 = "search?p=";
    maker.Publish(file);
    TempDir temp;
    std::string url;
    ASSERT_TRUE(BuildFinanceSearchUrl("Marks & Spencer", url, 512, 0, temp.Path().string()));
    EXPECT_EQ(url, "http://finance.test/search?p=Marks+%26+Spencer");
    LookupServer other;
    other.Publish(LookupFile {});
    TempDir temp2;
    ASSERT_TRUE(BuildFinanceSearchUrl("BP", url, 512, 7, temp2.Path().string()));
    EXPECT_EQ(url, "http://search.test/find?q=BP");
}
