/*
 * Runs the Yahoo, Yahoo UK, Google and Bloomberg readers against local source servers and checks
 * the prices, times, volumes and histories they extract, the symbols they ask for and how they
 * treat their parameter file. A reader gets that file while it is being constructed, so a test
 * that changes the record must publish it first. The country code and code map set afterwards
 * decide the symbol. Latest-price tests go through one helper that downloads and then loads the
 * written file, so a value is checked after its trip through the disk, and the servers' counts and
 * logs show what was really sent.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "downloader/files/day_update_file_set.h"
#include "downloader/files/latest_price_file.h"
#include "downloader/files/requires_update_list.h"
#include "foundation/growable_buffer.h"
#include "foundation/time_of_day.h"
#include "tests/support/temp_dir.h"
#include "tests/web/source_servers.h"
#include "web/share_data_web_reader_bloomberg.h"
#include "web/share_data_web_reader_google.h"
#include "web/share_data_web_reader_yahoo.h"
#include "web/share_data_web_reader_yahoo_uk_server.h"

using webfixtures::QuotePage;
using webfixtures::SourceServers;

namespace {

// Built anew for each test, so request counts start at zero. The order of the members matters:
// data is derived from dir and must come after it.
struct ReaderTest : ::testing::Test {
    testsupport::TempDir dir;
    std::string data = (dir.Path() / "data").string();
    SourceServers servers;
    // Shared by the downloads of a test and not cleared between them, which
    // PageWithoutTimeFailsEvenAfterALongerPage depends on.
    std::vector<char> page = std::vector<char>(20000);

    ReaderTest() { webfixtures::MakeDataFolders(data); }

    // Puts Yahoo's markers into the page whichever server it is meant for. The Google and
    // Bloomberg tests use it too, so the sources' default records have to agree on their markers.
    std::string Page(const std::string& name, const std::string& price, const std::string& time,
        const std::string& volume = "1,200")
    {
        return QuotePage(SourceServers::Params(servers.yahoo), name, price, time, volume);
    }

    // Runs a latest-price download and reads back the file it wrote.
    bool Latest(CShareDataWebReader& reader, const char* code, const char* name, CLatestPriceFile* file,
        std::string* timeText = nullptr)
    {
        std::string path = data + "/temp/" + code + ".lp";
        QuoteRecord quote;
        bool close = false;
        CDate date;
        std::string time;
        bool ok = reader.DownloadLatestPrice(
            path.c_str(), true, code, name, page.data(), page.size(), &quote, &close, &date, &time);
        if (timeText)
            *timeText = time;
        *file = CLatestPriceFile(path.c_str());
        // A failed download skips Load, but the caller's file has already been replaced by then,
        // so its contents mean nothing after a false result.
        return ok && file->Load();
    }
};

CDate Today()
{
    CDate today;
    today.SetToday();
    return today;
}

} // namespace

// The two times lie on either side of half past four: 4:31PM is stored as the close, 4:29PM as an
// ordinary price at 16:29.
TEST_F(ReaderTest, YahooLatestPriceAndTheLondonClose)
{
    servers.yahoo.Page("VOD.L", Page("Vodafone", "1,234.56", "4:31PM GMT", "2.5M"));
    servers.yahoo.Page("BP.L", Page("BP", "455.10", "4:29PM GMT"));
    CShareDataWebReaderYahoo reader(data);
    reader.SetCountryCode(44);

    CLatestPriceFile file(nullptr);
    ASSERT_TRUE(Latest(reader, "VOD", "Vodafone", &file));
    CDate date;
    std::string time;
    bool close = false;
    double price = 0;
    int32_t volume = 0;
    file.Get(&date, &time, &close, &price, &volume);
    EXPECT_TRUE(close);
    // For a closing price the file holds this word in place of the clock time.
    EXPECT_EQ(time, "close");
    // The page shows a time without a day, so the price is dated today.
    EXPECT_EQ(date, Today());
    EXPECT_FLOAT_EQ(price, 1234.56);
    // The suffix is a multiplier, 2.5M giving 2,500,000, just as the separator in 1,234.56 is
    // dropped from the price above.
    EXPECT_EQ(volume, 2500000);

    std::string shown;
    ASSERT_TRUE(Latest(reader, "BP", "BP", &file, &shown));
    file.Get(&date, &time, &close, &price, &volume);
    EXPECT_FALSE(close);
    EXPECT_EQ(time, "16:29");
    EXPECT_EQ(shown, "16:29");
    EXPECT_EQ(volume, 1200);
}

// Each source's quote page as the source writes it. Every scan starts at its
// marker, so a scanner sees the character before a value: the Google volume
// needs the '>' or blank before it, and a plain volume followed by a blank
// counts only after a '>'.
TEST_F(ReaderTest, EachSourceReadsPriceVolumeAndTimeFromItsOwnPage)
{
    struct Case {
        const char* source;
        // A reference, because the address of the server is what tells the two Yahoo cases apart
        // further down.
        webfixtures::QuoteSource& server;
        const char* parameterFile;
        const char* symbol;
        const char* priceMarker;
        const char* volumeMarker;
        const char* timeMarker;
        std::string body;
        double price;
        int32_t volume;
        const char* time;
    };
    // Both Yahoo readers read the Yahoo parameter file, so they share its markers.
    const Case cases[] = {
        { "Yahoo", servers.yahoo, "wrparamy03.cfg", "VOD.L", "<td class=\"last\">", "<td class=\"vol\">",
            "<td class=\"time\">",
            "<td class=\"last\">1,234.56</td>\n<th>Volume:</th><td class=\"vol\">2,461,000 shares</td>\n<td "
            "class=\"time\">4:29PM GMT</td>",
            1234.56, 2461000, "16:29" },
        { "Yahoo UK server", servers.yahooUK, "wrparamy03.cfg", "VOD.L", "<td class=\"last\">",
            "<td class=\"vol\">", "<td class=\"time\">",
            "<td class=\"last\">98.76p</td><td class=\"vol\">1,234,567</td><td class=\"time\">16:05</td>",
            98.76, 1234567, "16:05" },
        { "Google", servers.google, "wrparamg03.cfg", "LON:VOD", "<span id=\"fx-last\">", "<span id=\"fx-vol\">",
            "<span id=\"fx-time\">",
            "<span id=\"fx-last\">455.10</span>\n<td class=\"key\">Vol / Avg.</td><td class=\"val\"><span "
            "id=\"fx-vol\">122,732</span></td>\n<span id=\"fx-time\">4:29PM GMT</span>",
            455.10, 122732, "16:29" },
        { "Bloomberg", servers.bloomberg, "wrparamb03.cfg", "VOD:LN", "<div class=\"price\">",
            "<div class=\"volume\">", "<div class=\"time\">",
            "<div class=\"price\">123.4567 GBp</div>\n<div class=\"volume\">3,615,200</div>\n<div "
            "class=\"time\">As of 16:35:10 GMT</div>",
            123.45, 3615200, "16:35" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.source);
        auto params = SourceServers::Params(c.server);
        auto& f = params.MutableFields();
        f.priceMarker = c.priceMarker;
        f.volumeMarker = c.volumeMarker;
        f.timeMarker = c.timeMarker;
        // Published before the reader is built. For the Yahoo UK case the folder already holds
        // today's copy from the Yahoo case, and a whole copy is not fetched again, so the markers
        // of these two rows have to stay equal.
        servers.Publish(c.parameterFile, params);
        c.server.Page(c.symbol, "<html><title>Vodafone Group</title><body>\n" + c.body + "\n</body></html>");

        std::unique_ptr<CShareDataWebReader> reader;
        // The parameter file name picks the reader, except that the Yahoo readers share one and
        // are separated by their server. The std::string makes this a comparison of text; two
        // plain pointers would compare addresses.
        if (c.parameterFile == std::string("wrparamg03.cfg"))
            reader = std::make_unique<CShareDataWebReaderGoogle>(data);
        else if (c.parameterFile == std::string("wrparamb03.cfg"))
            reader = std::make_unique<CShareDataWebReaderBloomberg>(data);
        else if (&c.server == &servers.yahooUK)
            reader = std::make_unique<CShareDataWebReaderYahooUKServer>(data);
        else
            reader = std::make_unique<CShareDataWebReaderYahoo>(data);
        reader->SetCountryCode(44);
        CLatestPriceFile file(nullptr);
        std::string time;
        ASSERT_TRUE(Latest(*reader, "VOD", "Vodafone", &file, &time));
        double price = 0;
        // Starts at -1 so that a volume that was never written cannot pass for a real one.
        int32_t volume = -1;
        file.Get(nullptr, nullptr, nullptr, &price, &volume);
        // Bloomberg's 123.4567 becomes 123.45: the digits after the second decimal are cut, not
        // rounded, which would give 123.46. The tolerance is narrow enough to tell the two apart.
        EXPECT_NEAR(price, c.price, 0.001);
        EXPECT_EQ(volume, c.volume);
        EXPECT_EQ(time, c.time);
    }
}

// With country 44 the reader asks for XYZ.L, finds no page and then asks for plain XYZ, making 2
// requests. NONE fails under both forms and brings the total to 4, with no third attempt.
TEST_F(ReaderTest, YahooRetriesWithThePlainCodeOnce)
{
    servers.yahoo.Page("XYZ", Page("Xyz", "10.00", "10:05AM"));
    CShareDataWebReaderYahoo reader(data);
    reader.SetCountryCode(44);
    CLatestPriceFile file(nullptr);
    ASSERT_TRUE(Latest(reader, "XYZ", "Xyz", &file));
    EXPECT_EQ(servers.yahoo.QuoteRequests(), 2);

    EXPECT_FALSE(Latest(reader, "NONE", "None", &file));
    EXPECT_EQ(servers.yahoo.QuoteRequests(), 4);
    auto log = servers.yahoo.server.Log();
    // Entries 0 and 1 belong to XYZ, so the requests for NONE start at 2.
    EXPECT_EQ(log[2].Param("s"), "NONE.L");
    EXPECT_EQ(log[3].Param("s"), "NONE");
    EXPECT_EQ(log[0].userAgent, "KelvaneTest/1.0"); // the record's agent
}

// The price 12.50 can be read from the cut page, yet the download fails as a whole because there
// is no time to go with it. The order matters: LONG has to come first to leave 10:05AM in the
// shared buffer, where a scan running past the received bytes would find it.
TEST_F(ReaderTest, PageWithoutTimeFailsEvenAfterALongerPage)
{
    CShareDataWebReaderYahoo reader(data);
    reader.SetCountryCode(1);
    servers.yahoo.Page("LONG", Page("Long", "10.00", "10:05AM"));
    auto params = SourceServers::Params(servers.yahoo);
    // Same markers, but the page ends right after the time marker: the old page's time
    // still sits in the buffer beyond the bytes received.
    servers.yahoo.Page("CUT", "<html>" + params.GetPriceMarker() + "12.50</span>" + params.GetTimeMarker());
    CLatestPriceFile file(nullptr);
    ASSERT_TRUE(Latest(reader, "LONG", "Long", &file));
    EXPECT_FALSE(Latest(reader, "CUT", "Cut", &file));
}

TEST_F(ReaderTest, ParameterFileIsFetchedOncePerRunAndOldCopiesServe)
{
    {
        CShareDataWebReaderYahoo first(data);
    }
    {
        CShareDataWebReaderYahoo second(data);
    }
    // The second reader finds the copy the first one left in the data folder.
    EXPECT_EQ(servers.maker.Requests("/params/wrparamy03.cfg"), 1);

    // A new data folder whose file is from yesterday and a server that has lost it.
    std::string other = (dir.Path() / "other").string();
    webfixtures::MakeDataFolders(other);
    std::filesystem::copy_file(data + "/temp/wrparamy03.cfg", other + "/temp/wrparamy03.cfg");
    // Without the older date the copy would count as today's and no request would be made. Being
    // stale, it leads to one more request, the second in all, and serves only because the answer
    // is 404.
    std::filesystem::last_write_time(other + "/temp/wrparamy03.cfg",
        std::filesystem::file_time_type::clock::now() - std::chrono::hours(48));
    servers.maker.Serve("/params/wrparamy03.cfg", 404, "");
    servers.yahoo.Page("VOD.L", Page("Vodafone", "99.00", "10:00AM"));
    CShareDataWebReaderYahoo fromOldCopy(other);
    fromOldCopy.SetCountryCode(44);
    CLatestPriceFile file(nullptr);
    EXPECT_TRUE(Latest(fromOldCopy, "VOD", "Vodafone", &file));
    EXPECT_EQ(servers.maker.Requests("/params/wrparamy03.cfg"), 2);

    // Without any copy the reader fails every request.
    std::string empty = (dir.Path() / "empty").string();
    webfixtures::MakeDataFolders(empty);
    // Neither a local copy nor the server can supply a record here; construction still succeeds
    // and the failure shows in the requests.
    CShareDataWebReaderYahoo none(empty);
    EXPECT_FALSE(Latest(none, "VOD", "Vodafone", &file));
    CDate from("05/01/2009"), to("09/01/2009");
    EXPECT_FALSE(
        none.DownloadHistoryToFile((empty + "/x.csv").c_str(), "VOD", "V", from, to, nullptr, nullptr));
}

// A copy of today's file that does not read whole (a cut download, a damaged
// disk) is not used, nor kept until tomorrow: it is fetched again, and the
// reader says so for the log.
TEST_F(ReaderTest, DamagedParameterFileOfTodayIsFetchedAgain)
{
    std::string good;
    ASSERT_TRUE(SourceServers::Params(servers.yahoo).Serialize(good));
    struct Case {
        const char* name;
        std::string copy; // today's copy in the temp folder
        std::string served; // what the maker's server gives
        int fetches;
        bool works;
        std::vector<std::string> notes;
    };
    // Half of a good record begins correctly and breaks off, unlike the junk case, which is wrong
    // from its first byte.
    const std::string cutShort = good.substr(0, good.size() / 2);
    // A whole copy costs no fetch. A damaged one costs exactly one, even when the served file is
    // junk as well; the reader then has no record, fails its requests and leaves two notes, the
    // first on the copy and the second on the served file.
    const Case cases[] = {
        { "whole copy", good, good, 0, true, {} },
        { "cut copy", cutShort, good, 1, true, { "could not be read, so it is fetched again." } },
        { "junk copy, junk served", "junk", "junk", 1, false,
            { "could not be read, so it is fetched again.",
                "The parameter file wrparamy03.cfg from the Kelvane server could not be read." } },
    };
    servers.yahoo.Page("VOD.L", Page("Vodafone", "99.00", "10:00AM"));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case has a folder of its own, so no case finds the file that an earlier one
        // fetched.
        const std::string folder = (dir.Path() / c.name).string();
        webfixtures::MakeDataFolders(folder);
        dir.Write(std::string(c.name) + "/temp/wrparamy03.cfg", c.copy);
        servers.maker.Serve("/params/wrparamy03.cfg", 200, c.served);
        // The server keeps counting across the cases, so only the difference belongs to this one.
        const int before = servers.maker.Requests("/params/wrparamy03.cfg");

        CShareDataWebReaderYahoo reader(folder);
        reader.SetCountryCode(44);
        CLatestPriceFile file(nullptr);
        EXPECT_EQ(Latest(reader, "VOD", "Vodafone", &file), c.works);
        EXPECT_EQ(servers.maker.Requests("/params/wrparamy03.cfg") - before, c.fetches);
        const std::vector<std::string>& notes = reader.ParameterFileNotes();
        // Stops the test on a mismatch, because the loop below uses the same index for both lists.
        ASSERT_EQ(notes.size(), c.notes.size());
        for (size_t i = 0; i < notes.size(); ++i)
            EXPECT_NE(notes[i].find(c.notes[i]), std::string::npos) << notes[i];
    }
}

// Covers the query built from the record, the stored file and the reported dates, and then the
// fallback to the plain code for a history.
TEST_F(ReaderTest, YahooHistoryToFileWithQueryOffsets)
{
    auto params = SourceServers::Params(servers.yahoo);
    params.MutableFields().fromMonthOffset = -1;
    params.MutableFields().extras = { "g=d" };
    servers.Publish("wrparamy03.cfg", params);
    const std::string csv = "Date,Open,High,Low,Close,Volume,Adj Close\n2009-01-07,3,4,2,3.5,300,3.5\n"
                            "2009-01-05,1,2,0.5,1.5,100,1.5\n";
    servers.yahoo.History("VOD.L", csv);
    CShareDataWebReaderYahoo reader(data);
    reader.SetCountryCode(44);
    std::string path = data + "/update/pt/VOD.csv";
    CDate oldest, newest;
    ASSERT_TRUE(reader.DownloadHistoryToFile(
        path.c_str(), "VOD", "Vodafone", CDate("05/01/2009"), CDate("09/01/2009"), &oldest, &newest));
    // The file is kept byte for byte as it was served, newest row first.
    EXPECT_EQ(dir.Read("data/update/pt/VOD.csv"), csv);
    EXPECT_STREQ(oldest.CharDateInStandardFormat(), "05/01/2009");
    // Both dates come from the rows, not from the request: 09/01 was asked for, but the last row
    // is of 07/01.
    EXPECT_STREQ(newest.CharDateInStandardFormat(), "07/01/2009");
    // The offset of -1 touches only the from month, so January is sent as a=00 while the to month
    // stays d=01. Months and days have two digits, and the extras follow the dates unchanged.
    EXPECT_EQ(
        servers.yahoo.server.Log().back().target, "/table.csv?s=VOD.L&a=00&b=05&c=2009&d=01&e=09&f=2009&g=d");

    // An unknown symbol: once as the symbol, once as the plain code.
    EXPECT_FALSE(reader.DownloadHistoryToFile((data + "/update/pt/ZZZ.csv").c_str(), "ZZZ", "Z",
        CDate("05/01/2009"), CDate("09/01/2009"), &oldest, &newest));
    // One request for VOD.L and two for ZZZ.
    EXPECT_EQ(servers.yahoo.HistoryRequests(), 3);
}

// The symbol goes into the code map with its exchange prefix, and only when the page names the
// security: Barclays PLC matches the name Barclays.
TEST_F(ReaderTest, GoogleStoresTheWholeSymbolItFound)
{
    servers.google.Page("LON:BARC", Page("Barclays PLC", "180.25", "Jan 05 Close"));
    CRequiresUpdateList codeMap;
    CShareDataWebReaderGoogle reader(data);
    reader.SetCountryCode(44);
    reader.SetCodeMap(&codeMap);
    CLatestPriceFile file(nullptr);
    ASSERT_TRUE(Latest(reader, "BARC", "Barclays", &file));
    EXPECT_STREQ(codeMap.GetReaderCode("BARC"), "LON:BARC");
    int requests = servers.google.QuoteRequests(); // the name check and the price
    EXPECT_EQ(requests, 2);
    // The symbol now comes from the code map, so this download costs a single request.
    ASSERT_TRUE(Latest(reader, "BARC", "Barclays", &file));
    EXPECT_EQ(servers.google.QuoteRequests(), requests + 1); // no name check again
    bool close = false;
    file.Get(nullptr, nullptr, &close, nullptr, nullptr);
    EXPECT_TRUE(close);

    // Pages that never name the security: asked for as LON:code, nothing stored.
    servers.google.Page("LON:ODD", Page("Something Else", "1.00", "10:00AM"));
    // A page that fails the name check still gives a price; the check decides only whether the
    // symbol is stored.
    EXPECT_TRUE(Latest(reader, "ODD", "Oddities", &file));
    EXPECT_EQ(codeMap.GetReaderCode("ODD"), nullptr);
}

TEST_F(ReaderTest, GoogleHistoryIntoDayFiles)
{
    // Only sound rows give closes: not a zero, negative or separated one.
    servers.google.History("LON:VOD",
        "Date,Open,High,Low,Close,Volume\n7-Jan-09,3,4,2,3.5,300\n"
        "6-Jan-09,2,3,1,0,200\n2-Jan-09,2,3,1,-2.5,200\n1-Jan-09,1,146.54,1,146.54,1,146.54,1,146.54,200\n"
        "5-Jan-09,1,2,0.5,1.5,100\n");
    CRequiresUpdateList codeMap;
    // With the symbol already known there is no name check, and no country code has to be set for
    // the request to go out as LON:VOD.
    codeMap.SetReaderCode("VOD", "LON:VOD");
    CShareDataWebReaderGoogle reader(data);
    reader.SetCodeMap(&codeMap);
    CDate oldest, newest;
    {
        // The set is gone before the day files are read back, so the checks do not depend on the
        // moment at which it writes them.
        CDayUpdateFileSet files(reader.UpdateFolder(), false);
        ASSERT_TRUE(reader.DownloadHistoryToDayFiles(
            files, "VOD", "Vodafone", CDate("05/01/2009"), CDate("07/01/2009"), &oldest, &newest));
        // Of five rows only those of 7 and 5 January make a file. The row of 6 January has a zero
        // close; those of 2 and 1 January are unsound and also lie before the from date.
        EXPECT_EQ(files.Size(), 2u);
    }
    // The close is written with two decimals and padded with blanks to nine characters, 3.5
    // becoming 3.50 and five blanks, before a CR LF line end.
    EXPECT_EQ(dir.Read("data/update/pt/1090107.m"), "VOD,3.50     \r\n");
    EXPECT_EQ(dir.Read("data/update/pt/1090105.m"), "VOD,1.50     \r\n");
    EXPECT_STREQ(oldest.CharDateInStandardFormat(), "05/01/2009");
    EXPECT_STREQ(newest.CharDateInStandardFormat(), "07/01/2009");
    // Google takes each end of the range as one written date, where Yahoo takes three numbers.
    // Colon and comma are escaped as %3A and %2C, and a blank is sent as a plus sign.
    EXPECT_EQ(servers.google.server.Log().back().target,
        "/table.csv?s=LON%3AVOD&a=Jan+05%2C+2009&d=Jan+07%2C+2009");
}

TEST_F(ReaderTest, BloombergSymbolsPricesAndNoHistory)
{
    servers.bloomberg.Page("VOD:LN", Page("Vodafone Group", "123.4567 ", "10:15:02 then 16:35:10 GMT"));
    CRequiresUpdateList codeMap;
    CShareDataWebReaderBloomberg reader(data);
    reader.SetCountryCode(44);
    reader.SetCodeMap(&codeMap);
    CLatestPriceFile file(nullptr);
    ASSERT_TRUE(Latest(reader, "VOD", "Vodafone", &file));
    // The page was asked for as VOD:LN, but the map receives the form that the other readers can
    // use.
    EXPECT_STREQ(codeMap.GetReaderCode("VOD"), "VOD.L");
    double price = 0;
    std::string time;
    file.Get(nullptr, &time, nullptr, &price, nullptr);
    EXPECT_FLOAT_EQ(price, 123.45);
    // Of the two times on the page the later one, 16:35:10, is taken and its seconds are dropped.
    // It remains a clock time, although Yahoo's 4:31PM counts as the close.
    EXPECT_EQ(time, "16:35");
    // A slash becomes a dot. With true the :LN ending turns into L, joined without a second dot
    // when the symbol already has one: BT/A:LN gives BT.AL, whereas VOD:LN gives VOD.L. With false
    // the market ending stays, as in BRK.B:US.
    EXPECT_EQ(CShareDataWebReaderBloomberg::SymbolForOtherReaders("BT/A:LN", true), "BT.AL");
    EXPECT_EQ(CShareDataWebReaderBloomberg::SymbolForOtherReaders("BRK/B:US", false), "BRK.B:US");
    CGrowableBuffer buffer(100);
    EXPECT_FALSE(
        reader.DownloadHistoryToBuffer(buffer, "VOD", "V", CDate("05/01/2009"), CDate("07/01/2009")));
    EXPECT_EQ(servers.bloomberg.HistoryRequests(), 0);
}

TEST_F(ReaderTest, BloombergHistoryMembersAskNothingAndStoreNoSymbol)
{
    // A page that would name the company: a symbol looked up here would be stored.
    servers.bloomberg.Page("BT/A:LN", Page("BT Group", "123.45 ", "16:35:10 GMT"));
    CRequiresUpdateList codeMap;
    CShareDataWebReaderBloomberg reader(data);
    reader.SetCountryCode(44);
    reader.SetCodeMap(&codeMap);
    const CDate from("05/01/2009"), to("07/01/2009");
    CDate oldest, newest;
    CGrowableBuffer buffer(100);
    CDayUpdateFileSet files(reader.UpdateFolder(), false);
    EXPECT_FALSE(reader.DownloadHistoryToFile(
        (data + "/update/pt/BT.A.csv").c_str(), "BT.A", "BT Group", from, to, &oldest, &newest));
    EXPECT_FALSE(reader.DownloadHistoryToBuffer(buffer, "BT.A", "BT Group", from, to));
    EXPECT_FALSE(reader.DownloadHistoryToDayFiles(files, "BT.A", "BT Group", from, to, &oldest, &newest));
    // Counts quote pages as well as histories, so it also rules out a symbol lookup made before
    // the refusal.
    EXPECT_EQ(servers.bloomberg.server.Requests(), 0);
    EXPECT_EQ(codeMap.GetReaderCode("BT.A"), nullptr);
}

// Both readers work from the one published record, but the UK reader goes to its own server and
// ignores the shift. For Yahoo the 300 minutes are five hours, so 10:35 becomes 15:35.
TEST_F(ReaderTest, UKServerReaderUsesItsOwnHostsWithoutTimeShift)
{
    auto params = SourceServers::Params(servers.yahoo);
    params.MutableFields().timeShiftMinutes = 300;
    servers.Publish("wrparamy03.cfg", params);
    servers.yahooUK.Page("VOD.L", Page("Vodafone", "100.00", "10:35AM"));
    CShareDataWebReaderYahooUKServer reader(data);
    reader.SetCountryCode(44);
    CLatestPriceFile file(nullptr);
    std::string time;
    ASSERT_TRUE(Latest(reader, "VOD", "Vodafone", &file, &time));
    EXPECT_EQ(time, "10:35");
    EXPECT_EQ(servers.yahoo.QuoteRequests(), 0);

    CShareDataWebReaderYahoo shifted(data);
    shifted.SetCountryCode(44);
    servers.yahoo.Page("VOD.L", Page("Vodafone", "100.00", "10:35AM"));
    ASSERT_TRUE(Latest(shifted, "VOD", "Vodafone", &file, &time));
    EXPECT_EQ(time, "15:35");

    CDate date;
    CTimeOfDay at;
    QuoteRecord quote;
    // Starts as true so that the false checked below must have been written by the call.
    bool close = true;
    // Gives the time as a value rather than text, with the same shift applied and seconds of zero.
    ASSERT_TRUE(shifted.GetLatestPrice("VOD", "Vodafone", &date, &at, &quote, &close));
    EXPECT_STREQ(at.Text(), "15:35:00");
    EXPECT_FALSE(close);
}
