// The records a Buy or Sell brings with it, the Sell's comment, the refusal of
// a Buy shrunk below its Sells, the Buy a Sell from a holding takes from, and
// the transactions filter.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "foundation/cdate.h"
#include "portfolio/portfolio.h"
#include "portfolio/portfolio_transactions.h"
#include "tests/portfolio/portfolio_test_helpers.h"

namespace {

// Prices are in hundredths of a currency unit, so the default Buy costs 1000 * 250 / 100 =
// 2500.00. Its initial Buy id stays 0, for AddBuyWithCashRecords to fill in. The Sells below start
// from this record too, with their own shares and price and the id of the Buy they take from.
CPMSRecord NewBuy(int shares = 1000, double price = 250)
{
    CPMSRecord r = MakeRecord(PMS_BUY, "ABC", "20/03/2007", shares, price, 0, "Abacus");
    r.SetTransactionTime("10:15");
    return r;
}

TEST(PortfolioTransactionsTest, ABuyWithTheDefaultSettingsStoresCostChargeAndTaxGroupedUnderIt)
{
    CPortfolio p;
    // The returned indices give the Buy first, then its cost, charge and tax. In an empty
    // portfolio these are 0 to 3, and the ASSERT stops the test before GetRecord results are
    // dereferenced for records that were not stored.
    const std::vector<int> stored = AddBuyWithCashRecords(p, NewBuy(), AutoCashRecords {});
    ASSERT_EQ(stored, (std::vector<int> { 0, 1, 2, 3 }));
    const CPMSRecord& buy = *p.GetRecord(0);
    EXPECT_TRUE(buy.IsBuy());
    // The id passed in was 0; the first Buy of an empty portfolio is given 1.
    EXPECT_EQ(buy.GetInitialBuyTransactionID(), 1);
    EXPECT_TRUE(buy.GetHasRelatedCashRecords());
    // Money paid out is negative. The tax is 0.50% of the cost: 2500.00 * 0.005 = 12.50.
    const struct {
        double amount;
        std::string comment;
    } expected[] = {
        { -2500.00, "Cost of buying 1000 at 250.00   of Abacus (ABC) on 20/03/2007 at 10:15" },
        { -15.00, "Charge for buying 1000 of Abacus (ABC) on 20/03/2007 at 10:15" },
        { -12.50, "Tax charge ( 0.50%) for buying 1000 of Abacus (ABC) on 20/03/2007 at 10:15" },
    };
    for (int i = 0; i < 3; ++i) {
        const CPMSRecord& cash = *p.GetRecord(i + 1);
        SCOPED_TRACE(i);
        EXPECT_TRUE(cash.IsCash());
        EXPECT_DOUBLE_EQ(cash.GetCashAmount(), expected[i].amount);
        EXPECT_EQ(cash.GetComment(), expected[i].comment);
        EXPECT_STREQ(cash.GetTransactionDate(), "20/03/2007");
        EXPECT_STREQ(cash.GetTransactionTime(), "10:15");
        // The cash records are tied to the Buy by its record id, which is a different number from
        // the initial Buy id that Sells refer to.
        EXPECT_EQ(cash.GetAutoCashRecordGroupRecordID(), buy.GetRecordID());
    }
    // A second Buy gets an id of its own.
    AddBuyWithCashRecords(p, NewBuy(), AutoCashRecords { false, false, 0, false, 0 });
    // The first Buy and its cash fill indices 0 to 3, so the second Buy is at 4. With its
    // automatic records switched off it must not claim to have related cash.
    EXPECT_EQ(p.GetRecord(4)->GetInitialBuyTransactionID(), 2);
    EXPECT_FALSE(p.GetRecord(4)->GetHasRelatedCashRecords());
}

TEST(PortfolioTransactionsTest, AChargeOfNothingIsNotStoredAndASellBringsItsDepositAndCharge)
{
    CPortfolio p;
    AutoCashRecords noCharge;
    // The charge stays switched on but is worth nothing, so the Buy, its cost and its tax make
    // three records instead of four.
    noCharge.chargeValue = 0;
    EXPECT_EQ(AddBuyWithCashRecords(p, NewBuy(), noCharge).size(), 3u);

    CPMSRecord sell = NewBuy(400, 300);
    sell.SetInitialBuyTransactionID(1);
    // The record still has the type Buy that NewBuy gave it; the IsSell check below holds because
    // AddSellWithCashRecords stores it as a Sell.
    const std::vector<int> stored = AddSellWithCashRecords(p, sell, AutoCashRecords {});
    ASSERT_EQ(stored.size(), 3u);
    EXPECT_TRUE(p.GetRecord(stored[0])->IsSell());
    // 400 * 300 / 100 = 1200.00, positive because it is paid in. The charge is still a debit, and
    // no tax record follows, hence three indices.
    EXPECT_DOUBLE_EQ(p.GetRecord(stored[1])->GetCashAmount(), 1200.00);
    EXPECT_STREQ(p.GetRecord(stored[1])->GetComment(),
        "Deposit as a result of selling 400 of Abacus (ABC) on 20/03/2007 at 10:15");
    EXPECT_DOUBLE_EQ(p.GetRecord(stored[2])->GetCashAmount(), -15.00);
    EXPECT_EQ(p.GetNumberHeld("ABC", 1), 600);
}

TEST(PortfolioTransactionsTest, ASellCommentGetsTheChangeFromItsBuyWhenBothPricesAreKnown)
{
    CPortfolio p;
    AddBuyWithCashRecords(p, NewBuy(), AutoCashRecords { false, false, 0, false, 0 });
    CPMSRecord sell = NewBuy(400, 300);
    sell.SetInitialBuyTransactionID(1);
    sell.SetComment("Sold");
    // The change is measured from the Buy's price: (300 - 250) / 250 = 20%.
    EXPECT_EQ(SellCommentWithChange(p, sell), "Sold, % change 20.00    %");
    // No Buy has id 7, so there is no price to compare with and the comment comes back as it was.
    sell.SetInitialBuyTransactionID(7);
    EXPECT_EQ(SellCommentWithChange(p, sell), "Sold");
}

// A holdings row valued at a date sums its security's lots held then; a Sell
// from it takes from a lot that still holds shares after all its Sells, the
// row's own lots first, so it is never offered a lot a later Sell has emptied.
TEST(PortfolioTransactionsTest, ASellFromAHoldingTakesFromALotThatStillHoldsShares)
{
    struct Trade {
        int type;
        const char* code;
        const char* date;
        int shares;
        int buyId;
    };
    const struct Case {
        const char* what;
        std::vector<Trade> trades;
        // The holdings row is named by the id of one of its Buys. A result of 0 in sellsFrom means
        // that there is no lot to sell from.
        int rowBuyId;
        int sellsFrom;
    } cases[] = {
        { "the first lot sold whole after the date",
            { { PMS_BUY, "ABC", "12/03/2007", 1000, 1 }, { PMS_BUY, "ABC", "14/03/2007", 500, 2 },
                { PMS_SELL, "ABC", "20/03/2007", 1000, 1 } },
            1, 2 },
        { "the first lot sold in part after the date",
            { { PMS_BUY, "ABC", "12/03/2007", 1000, 1 }, { PMS_BUY, "ABC", "14/03/2007", 500, 2 },
                { PMS_SELL, "ABC", "20/03/2007", 400, 1 } },
            1, 1 },
        { "a lot the row counts before a later one listed first",
            { { PMS_BUY, "ABC", "19/03/2007", 300, 2 }, { PMS_BUY, "ABC", "12/03/2007", 1000, 1 } }, 1, 1 },
        { "the row's lots sold, a lot bought after the date holds",
            { { PMS_BUY, "ABC", "12/03/2007", 1000, 1 }, { PMS_SELL, "ABC", "20/03/2007", 1000, 1 },
                { PMS_BUY, "ABC", "19/03/2007", 300, 2 } },
            1, 2 },
        { "every lot sold",
            { { PMS_BUY, "ABC", "12/03/2007", 1000, 1 }, { PMS_SELL, "ABC", "20/03/2007", 1000, 1 },
                { PMS_BUY, "DEF", "12/03/2007", 200, 2 } },
            1, 0 },
        { "a Buy without a code is a security of its own",
            { { PMS_BUY, "", "12/03/2007", 100, 1 }, { PMS_SELL, "", "20/03/2007", 100, 1 },
                { PMS_BUY, "", "12/03/2007", 50, 2 } },
            1, 0 },
        { "the row's Buy gone", { { PMS_BUY, "ABC", "12/03/2007", 1000, 1 } }, 9, 0 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CPortfolio p;
        for (const Trade& t : c.trades)
            ASSERT_GE(p.AddRecord(MakeRecord(t.type, t.code, t.date, t.shares, 250, t.buyId, "Abacus")), 0);
        // The row's date falls after the Buys of 12 and 14 March but before the trades of the 19th
        // and 20th. In the first case the row counts 1500 shares, yet the later Sell empties lot
        // 1, so the answer is 2. In the second case lot 1 keeps 1000 - 400 = 600 shares and is
        // still chosen.
        EXPECT_EQ(BuyToSellFrom(p, c.rowBuyId, CDate("16/03/2007")), c.sellsFrom);
    }
}

TEST(PortfolioTransactionsTest, TheFilterTakesItsTypesAndTheCheckBoxReversesIt)
{
    // The order must match the columns of the table below, just as the table's rows must follow
    // the filter numbers passed as 0 to 5.
    const int types[] = { PMS_BUY, PMS_SELL, PMS_CASH, PMS_DIVIDEND };
    // Rows: the filters "All" .. "Cash"; columns: Buy, Sell, Cash, Dividend.
    const bool passes[6][4] = {
        { true, true, true, true },
        { true, true, false, false },
        { true, false, false, false },
        { false, true, false, false },
        { false, false, false, true },
        { false, false, true, false },
    };
    for (int filter = 0; filter < 6; ++filter) {
        for (int t = 0; t < 4; ++t) {
            CPMSRecord r;
            r.SetTransactionType(types[t]);
            EXPECT_EQ(PassesTransactionFilter(filter, false, r), passes[filter][t]) << filter << " " << t;
            // Reversing gives the exact opposite for each type, so a reversed "All" lets nothing
            // through.
            EXPECT_EQ(PassesTransactionFilter(filter, true, r), !passes[filter][t]) << filter << " " << t;
        }
    }
}

} // namespace
