/*
 * Checks how a portfolio takes in, replaces, finds and removes its records. Each test fills its
 * own CPortfolio through AddRecord, which returns the new record's index, or -1 with the reason
 * left in LastRefusal. Records are addressed in three ways that are easy to confuse: by index, by
 * record id, and by the transaction id that ties Sells to their Buy. The look-ups are therefore
 * checked on records added out of date order, where index and date disagree.
 */
#include <gtest/gtest.h>

#include "portfolio/portfolio.h"
#include "tests/portfolio/portfolio_test_helpers.h"

TEST(PortfolioRecords, AddRecordGivesIdsAndRefusesWhatAPortfolioCannotHold)
{
    CPortfolio p;
    EXPECT_EQ(p.GetNextInitialBuyTransactionID(), 1);
    EXPECT_EQ(p.GetNextRecordID(), 1);
    CPMSRecord a = MakeRecord(PMS_BUY, "AAA", "01/03/2007", 100, 250, 1);
    a.SetRecordID(3);
    CPMSRecord b = MakeRecord(PMS_CASH, "", "01/03/2007", 1, 100);
    b.SetRecordID(7);
    ASSERT_EQ(p.AddRecord(a), 0);
    ASSERT_EQ(p.AddRecord(b), 1);

    CPMSRecord fresh = MakeRecord(PMS_SELL, "AAA", "02/03/2007", 10, 260, 1);
    // A record without an id gets one above the highest in use: 7 is taken, so 8, although this is
    // just the third record.
    EXPECT_EQ(p.AddRecord(fresh), 2);
    EXPECT_EQ(p.GetRecord(2)->GetRecordID(), 8);
    // An id the record already carries is kept, even when it is below the highest.
    fresh.SetRecordID(5);
    EXPECT_EQ(p.GetRecord(p.AddRecord(fresh))->GetRecordID(), 5);

    EXPECT_EQ(p.AddRecord(CPMSRecord()), -1);
    EXPECT_EQ(p.LastRefusal(), AddRefusal::NoType);
    // Transaction id 1 belongs to the Buy of AAA, and a second Buy may not share it, whatever its
    // code. The Sell above could use it because it sells from that Buy.
    EXPECT_EQ(p.AddRecord(MakeRecord(PMS_BUY, "BBB", "01/03/2007", 1, 1, 1)), -1);
    EXPECT_EQ(p.LastRefusal(), AddRefusal::BuyIdTaken);
    // Four were accepted; the two refused records leave neither the count nor the next Buy id
    // changed.
    EXPECT_EQ(p.GetRecordCount(), 4);
    EXPECT_EQ(p.GetNextInitialBuyTransactionID(), 2);
}

TEST(PortfolioRecords, TheTenThousandthRecordIsRefusedSoTheFileStaysReadable)
{
    CPortfolio p;
    CPMSRecord cash = MakeCash("01/03/2007", 1.0);
    // Asserting inside the loop stops at the first early refusal, so the check after it really
    // meets a full portfolio.
    for (int i = 0; i < CPortfolio::kMaxRecords; ++i)
        ASSERT_GE(p.AddRecord(cash), 0);
    EXPECT_EQ(p.AddRecord(cash), -1);
    EXPECT_EQ(p.LastRefusal(), AddRefusal::Full);
    EXPECT_EQ(p.GetRecordCount(), CPortfolio::kMaxRecords);
}

TEST(PortfolioRecords, ReplaceReportsARefusal)
{
    CPortfolio p;
    p.AddRecord(MakeRecord(PMS_BUY, "AAA", "01/03/2007", 100, 250, 1));
    p.AddRecord(MakeRecord(PMS_BUY, "BBB", "01/03/2007", 100, 250, 2));
    // Index 1 would take transaction id 1 from the Buy at index 0, so the call fails and the old
    // record keeps its 100 shares.
    EXPECT_FALSE(p.ReplaceRecord(MakeRecord(PMS_BUY, "BBB", "01/03/2007", 5, 250, 1), 1));
    EXPECT_EQ(p.GetRecord(1)->GetNumberOfShares(), 100);
    // A record may keep its own id 2: the one being replaced does not count as a clash.
    EXPECT_TRUE(p.ReplaceRecord(MakeRecord(PMS_BUY, "BBB", "01/03/2007", 5, 250, 2), 1));
    EXPECT_EQ(p.GetRecord(1)->GetNumberOfShares(), 5);
    // Two records have indexes 0 and 1, so 2 is out of range.
    EXPECT_FALSE(p.ReplaceRecord(MakeRecord(PMS_BUY, "BBB", "01/03/2007", 5, 250, 2), 2));
}

TEST(PortfolioRecords, LookUpsCountsAndDeletes)
{
    CPortfolio p;
    p.AddRecord(MakeRecord(PMS_BUY, "AAA", "05/03/2007", 100, 250, 1, "Alpha"));
    p.AddRecord(MakeRecord(PMS_SELL, "AAA", "06/03/2007", 10, 260, 1, "Alpha"));
    p.AddRecord(MakeCash("02/03/2007", 50));
    p.AddRecord(MakeRecord(PMS_BUY, "", "01/03/2007", 7, 100, 2, "Beta"));
    p.AddRecord(MakeRecord(PMS_SELL, "AAA", "07/03/2007", 20, 260, 1, "Alpha"));
    CPMSRecord dividend = MakeCash("04/03/2007", 5, PMS_DIVIDEND);
    dividend.SetCode("AAA");
    p.AddRecord(dividend);

    // The answers are indexes, chosen by date: the Buy of 1 March was added fourth, so it is index
    // 3.
    EXPECT_EQ(p.FindEarliestRecord(), 3);
    EXPECT_EQ(p.FindEarliestBuy(), 3);
    EXPECT_EQ(p.FindEarliestCashOrDividend(), 2);
    // The second Sell of AAA is the one for 20 shares; there is no third, which gives a null
    // pointer.
    EXPECT_EQ(p.FindNthSell("AAA", 2, 1)->GetNumberOfShares(), 20);
    EXPECT_EQ(p.FindNthSell("AAA", 3, 0), nullptr);
    // One Buy and its two Sells share transaction id 1.
    EXPECT_EQ(p.CountRecordsWithTransactionID(1), 3);
    EXPECT_EQ(p.FindRecordIndexByTransactionID(0), -1);
    EXPECT_EQ(p.GetNumberOfBuysWithCode(), 1);
    EXPECT_TRUE(p.HasMissingCodes());
    int id = 0;
    EXPECT_FALSE(p.FindBuyTransactionIDByCode("ZZZ", &id));
    // A failed search overwrites the caller's 0 with -1.
    EXPECT_EQ(id, -1);
    EXPECT_TRUE(p.FindBuyTransactionIDByName("Beta", &id));
    EXPECT_EQ(id, 2);
    long total = 0;
    EXPECT_TRUE(p.GetTotalSharesBoughtForCode("AAA", &total));
    EXPECT_EQ(total, 100);

    // The result is the number of records changed.
    EXPECT_EQ(p.SetCodeForName("Beta", "BET"), 1);
    EXPECT_FALSE(p.HasMissingCodes());
    int count = p.GetRecordCount();
    p.DeleteRecordByRecordID(99);
    EXPECT_EQ(p.GetRecordCount(), count);
    p.DeleteRecordByRecordID(p.GetRecord(0)->GetRecordID());
    EXPECT_EQ(p.GetRecordCount(), count - 1);
    // The Buy with transaction id 1 is gone, yet the count fell by just one, so its Sells stay
    // behind.
    EXPECT_EQ(p.FindBuyByTransactionID(1), nullptr);
}
