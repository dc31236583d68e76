#include "web/web_reader_params.h"

#include <gtest/gtest.h>

#include <string>

#include "tests/support/temp_dir.h"
#include "tests/web/reader_fixtures.h"

namespace {

std::string Bytes(const CWebReaderParams& params)
{
    std::string bytes;
    EXPECT_TRUE(params.Serialize(bytes));
    return bytes;
}

} // namespace

TEST(WebReaderParams, RoundTripsEveryField)
{
    CWebReaderParams params = webfixtures::QuoteSourceParams("quotes.test", "history.test");
    auto& f = params.MutableFields();
    f.optional[1] = "second";
    f.extras = { "g=d", "ignore=.csv" };
    f.fromMonthOffset = -1;
    f.timeShiftMinutes = -300;
    testsupport::TempDir dir;
    std::string path = dir.File("wrparamy03.cfg");
    ASSERT_TRUE(params.Save(path.c_str()));

    CWebReaderParams loaded;
    ASSERT_TRUE(loaded.Load(path.c_str()));
    EXPECT_EQ(Bytes(loaded), Bytes(params));
    EXPECT_EQ(loaded.GetQuoteHost(), "quotes.test");
    EXPECT_EQ(loaded.GetExtraCount(), 2u);
    EXPECT_STREQ(loaded.GetExtra(1), "ignore=.csv");
    EXPECT_EQ(loaded.GetExtra(2), nullptr);
    EXPECT_EQ(loaded.GetTimeShiftMinutes(), -300);
    EXPECT_FALSE(loaded.GetFields().optional[0].has_value());
    EXPECT_EQ(*loaded.GetFields().optional[1], "second");
    EXPECT_FALSE(loaded.GetFields().optional[5].has_value());
    // The first text starts at offset 6 with its length byte (text and NUL).
    std::string bytes = Bytes(loaded);
    EXPECT_EQ(bytes.substr(0, 6), std::string("\x8D\x52\xFF\x0A\x01\x00", 6));
    EXPECT_EQ(static_cast<unsigned char>(bytes[6]), params.GetUserAgent().size() + 1);
}

TEST(WebReaderParams, RefusesDamagedFiles)
{
    CWebReaderParams params = webfixtures::QuoteSourceParams("q", "h");
    params.MutableFields().extras = { "a=1", "b=2" };
    const std::string good = Bytes(params);
    // The six optional texts, all absent, are the last six bytes.
    const size_t optionalStart = good.size() - 6;
    const size_t numbersStart = optionalStart - 12;

    struct Case {
        const char* what;
        std::string bytes;
        bool loads;
    } cases[] = {
        { "good", good, true },
        { "other magic", "\x8E" + good.substr(1), false },
        { "empty", "", false },
        { "cut in the numbers", good.substr(0, numbersStart + 5), false },
        { "ends after the numbers", good.substr(0, optionalStart), false },
        { "one zero optional byte", good.substr(0, optionalStart + 1), true },
        { "cut in the extras", good.substr(0, good.find("b=2")), false },
        { "cut in the page texts", good.substr(0, good.find("q") + 1), false },
        { "optional text without its end",
            good.substr(0, optionalStart)
                + std::string("\x05"
                              "abc",
                    4),
            false },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CWebReaderParams loaded;
        EXPECT_EQ(loaded.LoadFromBytes(c.bytes), c.loads);
        EXPECT_EQ(loaded.IsLoaded(), c.loads);
    }

    // Extra count above 16.
    std::string tooMany = good;
    size_t countAt = good.find("a=1") - 2;
    ASSERT_EQ(tooMany[countAt], 2);
    tooMany[countAt] = 17;
    EXPECT_FALSE(CWebReaderParams().LoadFromBytes(tooMany));

    // A required text whose last byte is not its NUL, or of length 0.
    std::string noNul = good;
    noNul[6 + noNul[6]] = 'x';
    EXPECT_FALSE(CWebReaderParams().LoadFromBytes(noNul));
    std::string zeroLength = good.substr(0, 6) + '\0' + good.substr(7 + good[6]);
    EXPECT_FALSE(CWebReaderParams().LoadFromBytes(zeroLength));
    EXPECT_FALSE(CWebReaderParams().Load("/no/such/file.cfg"));
    EXPECT_FALSE(CWebReaderParams().Load(nullptr));
}

TEST(WebReaderParams, PageBufferSizeFallsBackToTheDefault)
{
    CWebReaderParams params;
    for (auto [stored, used] : { std::pair { 0, 160000 }, { -5, 160000 }, { 200000000, 160000 },
             { 100000000, 100000000 }, { 4096, 4096 } }) {
        params.MutableFields().pageBufferSize = stored;
        EXPECT_EQ(params.GetPageBufferSize(), used) << stored;
    }
}

TEST(WebReaderParams, QuoteQueryCapacityRules)
{
    CWebReaderParams params;
    auto& f = params.MutableFields();
    f.quoteCodeKey = "s";
    std::string out = "untouched";
    EXPECT_FALSE(params.BuildQuoteQuery("", out, 100));
    EXPECT_TRUE(params.BuildQuoteQuery("^FTSE", out, 100));
    EXPECT_EQ(out, "?s=%5EFTSE");

    f.quoteExtra1 = "f=sl1";
    EXPECT_TRUE(params.BuildQuoteQuery("VOD.L", out, 100));
    EXPECT_EQ(out, "?s=VOD.L&f=sl1");
    out = "untouched";
    EXPECT_FALSE(params.BuildQuoteQuery("VOD.L", out, 15)); // 14 characters need 16 here
    EXPECT_EQ(out, "untouched");
    EXPECT_TRUE(params.BuildQuoteQuery("VOD.L", out, 16));

    f.quoteExtra2 = "e=.csv";
    EXPECT_TRUE(params.BuildQuoteQuery("VOD.L", out, 22));
    EXPECT_EQ(out, "?s=VOD.L&f=sl1&e=.csv");
    f.quoteCodeKey.clear();
    EXPECT_FALSE(params.BuildQuoteQuery("VOD.L", out, 100));
}
