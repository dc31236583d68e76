/*
 * Converts small QIF texts into portfolio files and checks both the counts and log lines returned
 * and the files as loaded again by CPortfolio. Convert wires the fixture's members into the
 * options: messages go to log and skips, questions about existing files to asked, and the answers
 * come from overwrite and progress. A test therefore sets those members first, converts, then
 * reads the results. Each investment section of a source becomes a portfolio of its own, the first
 * in destination and the next in a numbered file beside it.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "portfolio/portfolio.h"
#include "portfolio/qif_converter.h"
#include "tests/portfolio/portfolio_test_helpers.h"
#include "tests/portfolio/price_database_fixture.h"

namespace {

class QIFImportTest : public PriceDatabaseTest {
protected:
    QIFImportResult Convert(const std::string& source, bool addCash = true)
    {
        QIFImportOptions options;
        options.addCashRecords = addCash;
        // The callbacks write into the fixture and nothing is cleared between calls, so a test
        // that converts more than once must clear log itself if it wants the lines of the last run
        // only.
        options.log = [this](const std::string& line, bool skip) {
            log.push_back(line);
            if (skip)
                skips.push_back(line);
        };
        // Left empty by tests that do not set it: the converter must work without a progress
        // function.
        options.progress = progress;
        options.mayOverwrite = [this](const std::string& file) {
            asked.push_back(file);
            return overwrite;
        };
        return ConvertQIFToPortfolios(source, destination, options);
    }
    bool Logged(const std::string& start) const
    {
        // rfind with position 0 can match only at the start of the line, so this is a test for a
        // prefix.
        for (const std::string& line : log)
            if (line.rfind(start, 0) == 0)
                return true;
        return false;
    }
    std::string Write(const std::string& text) { return m_dir.Write("in.qif", text); }

    // m_dir is a member of the base class and so is already constructed when this initializer
    // runs.
    std::string destination = m_dir.File("Fund.kvp");
    std::vector<std::string> log;
    std::vector<std::string> skips;
    std::function<bool(std::uint64_t, std::uint64_t)> progress;
    std::vector<std::string> asked;
    bool overwrite = false;
};

} // namespace

TEST_F(QIFImportTest, TwoBuysASellOfBothLotsAndADividendGiveTheFiguresWorkedByHand)
{
    QIFImportResult result = Convert(std::string(std::getenv("KELVANE_TEST_DATA")) + "/qif/fund.qif");
    ASSERT_EQ(result.files, (std::vector<std::string> { destination, m_dir.File("Fund_001.kvp") }));
    EXPECT_EQ(result.failed, 0);
    // Counts transactions of the source, not portfolio records: these 5 give 11 records in the
    // first file and 2 in the second, because cash records are added and a Sell is split by lot.
    EXPECT_EQ(result.imported, 5);
    EXPECT_EQ(result.skipped, 1);
    // Only the transaction left out counts as a skip. The unknown action and the cut share
    // quantity below are logged as plain messages, and the Sell with the cut quantity is still
    // imported.
    EXPECT_EQ(skips,
        std::vector<std::string> { "Line 36: A transaction of Alpha Holdings has no Buy, Sell or Dividend "
                                   "action and was not imported." });
    EXPECT_TRUE(Logged("Unknown Investment action encountered, ReinvDiv "));
    EXPECT_TRUE(Logged("The share quantity 1200.5 was cut to 1200"));

    CPortfolio p;
    ASSERT_EQ(p.Load(destination.c_str()), PortfolioLoad::Loaded);
    EXPECT_STREQ(p.GetPortfolioName(), "Fund");
    ASSERT_EQ(p.GetRecordCount(), 11);
    const CPMSRecord* buy = p.GetRecord(0);
    EXPECT_STREQ(buy->GetTransactionDate(), "05/03/2007");
    EXPECT_DOUBLE_EQ(buy->GetTransactionPrice(), 250);
    // The stop loss is set 10 percent under the price: 250 - 25 = 225.
    EXPECT_DOUBLE_EQ(buy->GetStopLossValue(), 225);
    // In pence: 1000 shares at 250 make 250000, and the charges add 1250.
    EXPECT_DOUBLE_EQ(buy->GetTransactionCharge(), 251250);
    EXPECT_TRUE(buy->GetHasRelatedCashRecords());
    EXPECT_STREQ(buy->GetComment(), "First lot");
    EXPECT_STREQ(p.GetRecord(1)->GetComment(), "Charges for buying Alpha Holdings () on 05/03/2007");
    EXPECT_EQ(p.GetRecord(2)->GetAutoCashRecordGroupRecordID(), buy->GetRecordID());
    // The Sell of 1200 takes the first lot whole and 200 of the second.
    EXPECT_EQ(p.GetNumberOfSells(), 2);
    // QIF gives names but no codes, so the Sells are looked up under the empty code until
    // SetCodeForName is called below.
    EXPECT_EQ(p.FindNthSell("", 1, 1)->GetNumberOfShares(), 1000);
    EXPECT_EQ(p.FindNthSell("", 1, 2)->GetNumberOfShares(), 200);
    EXPECT_TRUE(p.HasMissingCodes());

    // The code must be set before the totals are asked for, since prices are found by code and
    // Load stores them under AAA.
    p.SetCodeForName("Alpha Holdings", "AAA");
    Load({ { "AAA", { { 26, 330 } } } });
    const CDate day("26/03/2007");
    EXPECT_EQ(p.GetNumberHeld("AAA", 1), 0);
    EXPECT_EQ(p.GetNumberHeld("AAA", 2), 300);
    // 300 shares of the second lot are left, bought at 3.00 each, and at the close of 330 pence
    // they are worth 990.
    EXPECT_DOUBLE_EQ(p.GetTotalCost(day), 900);
    bool earlier = false;
    EXPECT_DOUBLE_EQ(p.GetTotalValue(day, false, &earlier, nullptr), 990);
    EXPECT_DOUBLE_EQ(p.GetCashTotal(day) / 100, -197.5);
    CPMSRecord dividends;
    p.MakeDividendsTotalRecord(&dividends, &day);
    EXPECT_DOUBLE_EQ(dividends.GetCashAmount(), 45);
    // Both lots in full, sold or not: 1000 at 2.50 and 500 at 3.00 make 2500 + 1500. The 1200 sold
    // at 3.20 make 3840.
    EXPECT_DOUBLE_EQ(p.GetTotalBuyCost(), 4000);
    EXPECT_DOUBLE_EQ(p.GetTotalSellValue(), 3840);

    CPortfolio second;
    ASSERT_EQ(second.Load(m_dir.File("Fund_001.kvp").c_str()), PortfolioLoad::Loaded);
    ASSERT_EQ(second.GetRecordCount(), 2); // the Buy and its cost; no commission, so no charges
    EXPECT_STREQ(second.GetRecord(0)->GetName(), "Beta Mining");
    EXPECT_DOUBLE_EQ(second.GetRecord(1)->GetCashAmount(), -120);
}

TEST_F(QIFImportTest, QIFDatesInTheirForms)
{
    using Date = std::array<int, 3>; // day, month, year
    // The apostrophe before the year is required, and a two-digit year falls in the 2000s, so '99
    // is 2099. A one-digit year, a day or month that does not exist and any text after the year
    // are refused; blanks in front of a number are accepted.
    const struct {
        const char* text;
        std::optional<Date> date;
    } cases[] = {
        { "05/03'2007", Date { 5, 3, 2007 } },
        { " 5/ 3'07", Date { 5, 3, 2007 } },
        { "5/3'2007", Date { 5, 3, 2007 } },
        { "31/12'99", Date { 31, 12, 2099 } },
        { "29/02'2007", std::nullopt },
        { "05/03/2007", std::nullopt },
        { "3/5'7", std::nullopt },
        { "05/13'2007", std::nullopt },
        { "", std::nullopt },
        { "05/03'2007x", std::nullopt },
    };
    for (const auto& c : cases) {
        int day = 0, month = 0, year = 0;
        const bool parsed = ParseQIFDate(c.text, &day, &month, &year);
        // After a refusal only the returned false is compared; day, month and year are not looked
        // at.
        EXPECT_EQ(parsed ? std::optional<Date>(Date { day, month, year }) : std::nullopt, c.date) << c.text;
    }
}

TEST_F(QIFImportTest, UndatedRecordsLeftoversAndLongLinesAreHandledSafely)
{
    // M and 510 letters fill 511 characters. A reader that cut the line there and took the rest as
    // a new line would see NSell and turn this Buy into a Sell, which the IsBuy check below would
    // catch.
    const std::string longMemo = "M" + std::string(510, 'x') + "NSell";
    std::string text = "!Type:Invst\n"
                       "D31/02'2007\nNBuy\nYNo Date\nQ10\nI1\n^\n"
                       "D01/03'2007\nYLeftover\nQ5\n"
                       "!Type:Invst\n"
                       "D02/03'2007\nNBuy\nQ7\nI2\n"
        + longMemo + "\n\n   \n^\n";
    QIFImportResult result = Convert(Write(text), false);
    EXPECT_TRUE(Logged("Line 2: A Buy of No Date has no date that can be read (\"31/02'2007\")"));
    EXPECT_TRUE(Logged("Line 8: A transaction of Leftover has no end"));
    EXPECT_EQ(result.skipped, 2);
    EXPECT_EQ(result.imported, 1);
    // The first section imported nothing and writes no file; the second's goes
    // to the destination and holds the Buy, which kept no name from the first.
    ASSERT_EQ(result.files, std::vector<std::string> { destination });
    CPortfolio p;
    ASSERT_EQ(p.Load(result.files[0].c_str()), PortfolioLoad::Loaded);
    ASSERT_EQ(p.GetRecordCount(), 1);
    EXPECT_TRUE(p.GetRecord(0)->IsBuy());
    EXPECT_STREQ(p.GetRecord(0)->GetName(), "");
    EXPECT_EQ(p.GetRecord(0)->GetNumberOfShares(), 7);
    // The memo of 510 letters and more is cut to the 319 characters a comment keeps.
    EXPECT_EQ(std::string(p.GetRecord(0)->GetComment()), std::string(319, 'x'));
}

TEST_F(QIFImportTest, FurtherFilesAreCheckedBeforeTheyAreReplacedAndFailuresReported)
{
    const std::string twoSections = "!Type:Invst\nD01/03'2007\nNBuy\nYA\nQ1\nI1\n^\n"
                                    "!Type:Invst\nD02/03'2007\nNBuy\nYB\nQ1\nI1\n^\n";
    const std::string existing = m_dir.Write("Fund_001.kvp", "keep me");
    QIFImportResult result = Convert(Write(twoSections));
    EXPECT_EQ(result.files, std::vector<std::string> { destination });
    EXPECT_EQ(result.failed, 1);
    // Permission is asked for the numbered file only, and the answer no leaves its bytes as they
    // were.
    EXPECT_EQ(asked, std::vector<std::string> { existing });
    EXPECT_EQ(FileBytes(existing), "keep me");
    EXPECT_EQ(result.imported, 1);
    // The one Buy of the section whose file was kept moves from the imported to the skipped count,
    // so the counts describe what reached the disk.
    EXPECT_EQ(result.skipped, 1);
    ASSERT_EQ(skips.size(), 1U);
    EXPECT_EQ(skips[0].rfind("The portfolio file " + existing + " already exists and was kept", 0), 0U);

    overwrite = true;
    EXPECT_EQ(Convert(Write(twoSections)).files.size(), 2U);

    // The folder does not exist, so writing fails for both sections; each counts as a failed file
    // and none is listed.
    destination = m_dir.File("missing/Fund.kvp");
    log.clear();
    result = Convert(Write(twoSections));
    EXPECT_TRUE(result.files.empty());
    EXPECT_EQ(result.failed, 2);
    EXPECT_TRUE(Logged("The portfolio file " + destination + " could not be written"));
    EXPECT_TRUE(Convert(m_dir.File("none.qif")).files.empty());
    // A bank section holds no investments and gives no portfolio.
    EXPECT_TRUE(Convert(Write("!Type:Bank\nD01/03'2007\n^\n")).files.empty());
}

TEST(QIFFileNames, FurtherSectionsAreNumbered)
{
    EXPECT_EQ(MakeImportFileName("/p/Fund.kvp", 0), "/p/Fund.kvp");
    EXPECT_EQ(MakeImportFileName("/p/Fund.kvp", 1), "/p/Fund_001.kvp");
    // The dot belongs to the folder and is not taken for an extension, so the number goes after
    // Fund and .kvp is added.
    EXPECT_EQ(MakeImportFileName("/p.d/Fund", 12), "/p.d/Fund_012.kvp");
}

TEST_F(QIFImportTest, MonthFirstDatesAreSkippedAndCountedEachWithItsLine)
{
    // Month-first dates with a "/" before the year, as some programs write them.
    const std::string text = "!Type:Invst\n"
                             "D01/16/95\nNBuy\nYAlpha\nQ10\nI1\n^\n"
                             "D16/01'1995\nNBuy\nYAlpha\nQ10\nI1\n^\n"
                             "D02/20/95\nNSell\nYAlpha\nQ5\nI2\n^\n";
    QIFImportResult result = Convert(Write(text), false);
    EXPECT_EQ(result.imported, 1);
    EXPECT_EQ(result.skipped, 2);
    EXPECT_EQ(skips,
        (std::vector<std::string> {
            "Line 2: A Buy of Alpha has no date that can be read (\"01/16/95\") and was not imported.",
            "Line 14: A Sell of Alpha has no date that can be read (\"02/20/95\") and was not imported." }));
    CPortfolio p;
    ASSERT_EQ(p.Load(destination.c_str()), PortfolioLoad::Loaded);
    ASSERT_EQ(p.GetRecordCount(), 1);
    EXPECT_STREQ(p.GetRecord(0)->GetTransactionDate(), "16/01/1995");
}

TEST_F(QIFImportTest, AStopFromTheProgressFunctionSavesNothingMore)
{
    std::string text = "!Type:Invst\nD01/03'2007\nNBuy\nYA\nQ1\nI1\n^\n!Type:Invst\n";
    for (int i = 0; i < 2000; ++i)
        text += "D02/03'2007\nNBuy\nYB\nQ1\nI1\n^\n";
    const std::string source = Write(text);
    std::vector<std::uint64_t> told;
    // Answers true on the first call and false on the second. Exactly two calls are expected, so
    // the converter must not call again once it was told to stop.
    progress = [&](std::uint64_t read, std::uint64_t size) {
        EXPECT_EQ(size, text.size());
        EXPECT_LE(read, size);
        told.push_back(read);
        return told.size() < 2;
    };
    QIFImportResult result = Convert(source, false);
    EXPECT_TRUE(result.cancelled);
    ASSERT_EQ(told.size(), 2U);
    EXPECT_LT(told[0], told[1]);
    // The first section was saved before the stop; the second, being read, is not.
    EXPECT_EQ(result.files, std::vector<std::string> { destination });
    // Buys already read from the unfinished section are not counted, as they were not saved.
    EXPECT_EQ(result.imported, 1);
    EXPECT_FALSE(std::filesystem::exists(m_dir.File("Fund_001.kvp")));

    // Without a stop the whole file is read.
    progress = [](std::uint64_t, std::uint64_t) { return true; };
    result = Convert(source, false);
    EXPECT_FALSE(result.cancelled);
    // The one Buy of the first section and the 2000 of the second.
    EXPECT_EQ(result.imported, 2001);
}

// First in, first out: a Sell takes from the earliest Buys of its security
// dated on or before it, a Buy of the same day too, one Sell record per Buy.
TEST_F(QIFImportTest, ASaleTakesTheEarliestBuysOnOrBeforeItsDay)
{
    const auto deal = [](const char* action, const char* date, int shares) {
        return std::string("D") + date + "\nN" + action + "\nYAlpha\nQ" + std::to_string(shares) + "\nI1\n^\n";
    };
    struct Case {
        const char* what;
        std::string qif;
        // A 0 in place of the Buy marks shares for which no Buy was left: selling 130 of 100 gives
        // { 1, 100 } and { 0, 30 }.
        std::vector<std::pair<int, int>> sells; // Buy taken from (1 = the first Buy read), shares
    };
    const Case cases[] = {
        { "a Buy and a Sell on one day", deal("Buy", "05/03'2007", 100) + deal("Sell", "05/03'2007", 60),
            { { 1, 60 } } },
        { "an earlier Buy first, then the one of the sale's day",
            deal("Buy", "01/03'2007", 100) + deal("Buy", "05/03'2007", 50) + deal("Sell", "05/03'2007", 120),
            { { 1, 100 }, { 2, 20 } } },
        { "more than the day's Buy holds", deal("Buy", "05/03'2007", 100) + deal("Sell", "05/03'2007", 130),
            { { 1, 100 }, { 0, 30 } } },
        { "a Buy of the next day is not taken",
            deal("Buy", "05/03'2007", 100) + deal("Buy", "06/03'2007", 50) + deal("Sell", "05/03'2007", 120),
            { { 1, 100 }, { 0, 20 } } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        log.clear();
        // Each case replaces the destination written by the one before, although overwrite is
        // false: that answer governs the numbered files, not the destination itself.
        Convert(Write("!Type:Invst\n" + c.qif), false);
        CPortfolio p;
        ASSERT_EQ(p.Load(destination.c_str()), PortfolioLoad::Loaded);
        std::vector<int> buyIds;
        std::vector<std::pair<int, int>> sells;
        for (int i = 0; i < p.GetRecordCount(); ++i) {
            const CPMSRecord* r = p.GetRecord(i);
            if (r->IsBuy())
                buyIds.push_back(r->GetInitialBuyTransactionID());
        }
        // A second pass, so that a Sell finds its Buy wherever the two stand among the records.
        for (int i = 0; i < p.GetRecordCount(); ++i) {
            const CPMSRecord* r = p.GetRecord(i);
            if (!r->IsSell())
                continue;
            const auto taken = std::find(buyIds.begin(), buyIds.end(), r->GetInitialBuyTransactionID());
            // Turns the stored id into the Buy's place in reading order, counted from 1. An id
            // that matches no Buy gives a number past the last one, which no case expects, so the
            // comparison fails.
            const int buy = r->GetInitialBuyTransactionID() == 0 ? 0 : static_cast<int>(taken - buyIds.begin()) + 1;
            sells.emplace_back(buy, r->GetNumberOfShares());
        }
        EXPECT_EQ(sells, c.sells);
    }
}
