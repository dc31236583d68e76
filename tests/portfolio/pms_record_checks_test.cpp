// The transaction dialog's checks on OK, against a small price database and
// a portfolio, with the questions answered by a script.
#include <gtest/gtest.h>

#include <deque>
#include <string>
#include <vector>

#include "portfolio/pms_record_checks.h"
#include "portfolio/portfolio.h"
#include "portfolio/portfolio_transactions.h"
#include "tests/portfolio/portfolio_test_helpers.h"
#include "tests/portfolio/price_database_fixture.h"

namespace {

// Plays the user for the checks: questions take the prepared answers from the front, and whatever
// was asked, refused or logged is kept for the test to read.
class ScriptedPrompts : public PMSRecordPrompts {
public:
    bool Ask(const std::string& text, PMSField field) override
    {
        asked.push_back(text);
        // An empty queue counts as No and also keeps front() from being called on nothing. A test
        // that prepares no answers therefore sees an unexpected question as a failed check.
        const bool yes = !answers.empty() && answers.front();
        if (!answers.empty())
            answers.pop_front();
        // Only a No moves the focus, to the field the question was about; after a Yes the focus
        // stays as it was.
        if (!yes)
            focus = field;
        return yes;
    }
    void Refuse(const std::string& text, const std::string& caption, PMSField field) override
    {
        refused = text;
        refusalCaption = caption;
        focus = field;
    }
    void Log(const std::string& text) override { logged.push_back(text); }

    std::deque<bool> answers;
    std::vector<std::string> asked;
    std::vector<std::string> logged;
    std::string refused;
    std::string refusalCaption;
    // Also the expected value where a refusal points to no field, as for an unknown security code.
    PMSField focus = PMSField::Unchanged;
};

// ABC closes at 250 from 12 to 16 March 2007 and 300 on 23 March; today is 26 March.
class PMSRecordChecksTest : public PriceDatabaseTest {
protected:
    // Entries that pass as they stand, so a test can spoil one thing and know the cause of a
    // refusal. The table of refusals calls this again between its cases; record and prompts are
    // not reset here.
    void SetUp() override
    {
        Load({ { "ABC", { { 12, 250 }, { 13, 250 }, { 14, 250 }, { 15, 250 }, { 16, 250 }, { 23, 300 } } } });
        mode.type = PMS_BUY;
        mode.portfolio = &portfolio;
        // A fixed day, so the results do not depend on the clock.
        mode.today = CDate("26/03/2007");
        entries.name = "Abacus";
        entries.code = "ABC";
        entries.date = CDate("14/03/2007");
        entries.time = "10:15";
        entries.shares = "1000";
        entries.price = "250";
        entries.stopLoss = "225";
    }

    // The record goes both ways: it carries in the transaction being changed or sold from, and
    // takes the entries when the checks pass.
    bool Check() { return CheckPMSRecordEntries(entries, mode, &record, prompts); }

    CPortfolio portfolio;
    PMSRecordEntries entries;
    PMSRecordMode mode;
    CPMSRecord record;
    ScriptedPrompts prompts;
};

TEST_F(PMSRecordChecksTest, AGoodBuyBecomesTheRecordWithoutAQuestion)
{
    ASSERT_TRUE(Check());
    EXPECT_TRUE(prompts.asked.empty());
    EXPECT_STREQ(record.GetTransactionDate(), "14/03/2007");
    EXPECT_STREQ(record.GetTransactionTime(), "10:15");
    EXPECT_EQ(record.GetNumberOfShares(), 1000);
    EXPECT_DOUBLE_EQ(record.GetTransactionPrice(), 250);
    EXPECT_DOUBLE_EQ(record.GetStopLossValue(), 225);
    EXPECT_EQ(record.GetTransactionType(), PMS_BUY);
}

// Values above zero can be refused too: 0.0005 as a price and 0.04 as a stop loss. Comparing with
// zero alone would let both through.
TEST_F(PMSRecordChecksTest, EntriesThatCannotBeStoredAreRefusedWithTheFieldToCorrect)
{
    const struct Case {
        const char* what;
        void (*spoil)(PMSRecordEntries&, PMSRecordMode&);
        const char* refusal;
        PMSField focus;
    } cases[] = {
        { "no name", [](PMSRecordEntries& e, PMSRecordMode&) { e.name.clear(); },
            "No security name has been specified.", PMSField::Select },
        { "unknown code", [](PMSRecordEntries& e, PMSRecordMode&) { e.code = "ZZZ"; },
            "The security code does not exist", PMSField::Unchanged },
        { "no day", [](PMSRecordEntries& e, PMSRecordMode&) { e.date = CDate(); }, "The date is invalid",
            PMSField::Date },
        { "bad time", [](PMSRecordEntries& e, PMSRecordMode&) { e.time = "25:00"; }, "The time is invalid",
            PMSField::Date },
        { "no shares", [](PMSRecordEntries& e, PMSRecordMode&) { e.shares = "0"; },
            "The number of shares is invalid", PMSField::Shares },
        { "tiny price", [](PMSRecordEntries& e, PMSRecordMode&) { e.price = "0.0005"; }, "The price is invalid",
            PMSField::Price },
        { "tiny stop loss", [](PMSRecordEntries& e, PMSRecordMode&) { e.stopLoss = "0.04"; },
            "The stop loss value is invalid", PMSField::StopLoss },
    };
    for (const Case& c : cases) {
        // Undoes what the previous case spoiled. The record and the prompts need the two lines
        // that follow, or an old refusal could pass for a new one.
        SetUp();
        record = CPMSRecord();
        prompts = ScriptedPrompts();
        c.spoil(entries, mode);
        EXPECT_FALSE(Check()) << c.what;
        EXPECT_EQ(prompts.refused, c.refusal) << c.what;
        EXPECT_EQ(prompts.focus, c.focus) << c.what;
        // A new record has type 0 and a passed check would have made it PMS_BUY, so 0 shows that
        // nothing was written before the refusal.
        EXPECT_EQ(record.GetTransactionType(), 0) << c.what << ": the record is left as it was";
    }
}

TEST_F(PMSRecordChecksTest, APriceMoreThanATenthFromTheCloseAsksAndNoKeepsTheDialogOpen)
{
    // The close on 14 March is 250 and a tenth of it 25, so 275 lies exactly on the limit and
    // 275.03 just past it.
    entries.price = "275";
    ASSERT_TRUE(Check()) << "exactly 10 % passes";
    entries.price = "275.03";
    prompts.answers = { false };
    EXPECT_FALSE(Check());
    ASSERT_EQ(prompts.asked.size(), 1u);
    // Searching backwards from position 0 can match only at the start, so this tests how the text
    // begins and leaves its figures open.
    EXPECT_EQ(prompts.asked[0].rfind("The specified transaction price appears to differ significantly", 0), 0u);
    EXPECT_EQ(prompts.focus, PMSField::Price);
    // A stop loss above the price asks; one equal to it does not.
    entries.price = "250";
    entries.stopLoss = "250";
    // Clears the question kept from the price check, which would otherwise fail the test for an
    // empty list below.
    prompts = ScriptedPrompts();
    EXPECT_TRUE(Check());
    EXPECT_TRUE(prompts.asked.empty());
}

TEST_F(PMSRecordChecksTest, ASaleIsHeldToTheHoldingAndAModifiedSaleToWhatItWouldLeave)
{
    CPMSRecord buy = MakeRecord(PMS_BUY, "ABC", "12/03/2007", 300, 250, 0, "Abacus");
    // No cash records are wanted beside the transactions: the test later takes the Buy as record 0
    // and the Sell as record 1, and extra records could shift those places.
    AddBuyWithCashRecords(portfolio, buy, AutoCashRecords { false, false, 0, false, 0 });
    CPMSRecord sell = MakeRecord(PMS_SELL, "ABC", "14/03/2007", 100, 250, 1, "Abacus");
    AddSellWithCashRecords(portfolio, sell, AutoCashRecords { false, false, 0, false, 0 });
    mode.type = PMS_SELL;
    record = sell;
    // 300 bought less 100 sold leaves 200, so 201 is one too many.
    entries.shares = "201";
    EXPECT_FALSE(Check());
    EXPECT_EQ(prompts.refused, "The number of securities to sell cannot be greater than the current holding (200)");

    // A Sell being modified first gives back its own 100 shares: 200 + 100 = 300 may be sold,
    // which leaves nothing, while 301 would leave -1.
    mode.modifyingSell = true;
    record = *portfolio.GetRecord(1);
    entries.shares = "300";
    EXPECT_TRUE(Check());
    // Fetched again, because the passed check has written 300 shares into the copy and this case
    // must start from the stored Sell of 100.
    record = *portfolio.GetRecord(1);
    entries.shares = "301";
    EXPECT_FALSE(Check());
    EXPECT_EQ(prompts.refused, "The number of securities to sell cannot make the holding less than zero");

    // The Buy may not be modified to fewer shares than its Sell has taken.
    mode.type = PMS_BUY;
    mode.modifying = true;
    record = *portfolio.GetRecord(0);
    const struct {
        const char* shares;
        // The Sell has taken 100, so 99 is refused and 100 is the lowest number that passes.
        bool passes;
    } buys[] = { { "99", false }, { "100", true }, { "500", true } };
    for (const auto& b : buys) {
        entries.shares = b.shares;
        EXPECT_EQ(Check(), b.passes) << b.shares;
    }
    // This text comes from the 99 case; the two passing cases after it leave the last refusal in
    // place.
    EXPECT_EQ(prompts.refused, "The number of shares cannot be less than the 100 that the sells of this purchase "
                               "have already taken");
}

// A Buy and its Sells keep one order both ways: a modified Buy dated after one
// of its Sells is refused, as a Sell dated before its Buy is, naming the
// earliest such Sell; the day of a Sell itself is in order, and so is a Sell
// on its Buy's day. No question is asked, so no Yes can store either.
TEST_F(PMSRecordChecksTest, ABuyCannotComeAfterItsSellsNorASellBeforeItsBuy)
{
    const AutoCashRecords none { false, false, 0, false, 0 };
    AddBuyWithCashRecords(portfolio, MakeRecord(PMS_BUY, "ABC", "12/03/2007", 300, 250, 0, "Abacus"), none);
    // The later Sell is added first, so taking the first one added, not the earliest by date,
    // would name 16/03/2007 in the refusals.
    AddSellWithCashRecords(portfolio, MakeRecord(PMS_SELL, "ABC", "16/03/2007", 100, 250, 1, "Abacus"), none);
    AddSellWithCashRecords(portfolio, MakeRecord(PMS_SELL, "ABC", "14/03/2007", 100, 250, 1, "Abacus"), none);
    // Another purchase's Sell, earlier than all: not this Buy's.
    AddBuyWithCashRecords(portfolio, MakeRecord(PMS_BUY, "ABC", "12/03/2007", 300, 250, 0, "Abacus"), none);
    // Were this Sell counted for the first purchase, the refusals would name 13/03/2007, and
    // moving that Buy to 14/03/2007 would fail as well.
    AddSellWithCashRecords(portfolio, MakeRecord(PMS_SELL, "ABC", "13/03/2007", 100, 250, 2, "Abacus"), none);
    const struct {
        const char* what;
        int type;
        // Place in the portfolio of the record that the case starts from.
        int record;
        bool modifying;
        const char* date;
        // Null where the dates are in order and the check must pass.
        const char* refused;
    } cases[] = {
        { "Buy moved to the day of its first Sell", PMS_BUY, 0, true, "14/03/2007", nullptr },
        { "Buy moved after its first Sell", PMS_BUY, 0, true, "15/03/2007",
            "The specified buy date 15/03/2007 is after the sell date 14/03/2007 of this purchase.\nA buy cannot "
            "be dated after a sell from it." },
        { "Buy moved to the day of its later Sell", PMS_BUY, 0, true, "16/03/2007",
            "The specified buy date 16/03/2007 is after the sell date 14/03/2007 of this purchase.\nA buy cannot "
            "be dated after a sell from it." },
        { "Sell on its Buy's day", PMS_SELL, 2, true, "12/03/2007", nullptr },
        { "Sell moved before its Buy", PMS_SELL, 2, true, "09/03/2007",
            "The specified sell date 09/03/2007 is before the initial buy date 12/03/2007.\nA sell cannot be dated "
            "before the buy it sells from." },
        { "new Sell before its Buy", PMS_SELL, 2, false, "09/03/2007",
            "The specified sell date 09/03/2007 is before the initial buy date 12/03/2007.\nA sell cannot be dated "
            "before the buy it sells from." },
    };
    for (const auto& c : cases) {
        mode.type = c.type;
        mode.modifying = c.modifying;
        mode.modifyingSell = c.modifying && c.type == PMS_SELL;
        // The numbers the records already have. A Buy of 300 covers the 200 its Sells have taken,
        // so only the date can cause a refusal.
        entries.shares = c.type == PMS_BUY ? "300" : "100";
        record = *portfolio.GetRecord(c.record);
        // A copy of the text, since the check may write to the record and the comparison below
        // needs the date from before it.
        const std::string before = record.GetTransactionDate();
        entries.date = CDate(c.date);
        entries.stopLoss = "225";
        prompts = ScriptedPrompts();
        // With a Yes ready for up to three questions, a failed check cannot be the result of a No.
        prompts.answers = { true, true, true };
        EXPECT_EQ(Check(), c.refused == nullptr) << c.what;
        // The front of the list is read only when the expectation fails, and then the list is not
        // empty; gtest does not evaluate the message otherwise.
        EXPECT_TRUE(prompts.asked.empty()) << c.what << ": " << prompts.asked.front();
        EXPECT_EQ(prompts.refused, c.refused ? c.refused : "") << c.what;
        if (c.refused) {
            EXPECT_EQ(prompts.refusalCaption, "Error") << c.what;
            EXPECT_EQ(prompts.focus, PMSField::Date) << c.what;
            EXPECT_EQ(record.GetTransactionDate(), before) << c.what << ": the record is left as it was";
        }
    }
}

TEST_F(PMSRecordChecksTest, AZeroCashAmountConfirmedReplacesTheOldAmountAndDate)
{
    mode.type = PMS_CASH;
    mode.cash = true;
    // The old amount of 500 and the old date both have to be gone after the check.
    record = MakeCash("12/03/2007", 500);
    entries.name = "Cash";
    entries.date = CDate("16/03/2007");
    entries.price = "0";
    prompts.answers = { true };
    ASSERT_TRUE(Check());
    ASSERT_EQ(prompts.asked, (std::vector<std::string> { "The cash amount is zero.\nContinue?" }));
    EXPECT_TRUE(record.IsCash());
    EXPECT_DOUBLE_EQ(record.GetCashAmount(), 0);
    EXPECT_STREQ(record.GetTransactionDate(), "16/03/2007");

    // The one Yes has been used up, so any question here would get a No and fail the check: a
    // negative amount has to pass unasked. It is stored as a price of a hundred times the amount,
    // -250 giving -25000.
    entries.price = "-250";
    ASSERT_TRUE(Check());
    EXPECT_DOUBLE_EQ(record.GetTransactionPrice(), -25000);
}

TEST_F(PMSRecordChecksTest, ADividendOfASecurityNotHeldOnItsDateAsks)
{
    // Bought on 15 March, one day after the dividend date from SetUp, so nothing is held on the
    // 14th. On the 16th the shares are there.
    CPMSRecord buy = MakeRecord(PMS_BUY, "ABC", "15/03/2007", 300, 250, 0, "Abacus");
    AddBuyWithCashRecords(portfolio, buy, AutoCashRecords { false, false, 0, false, 0 });
    mode.type = PMS_DIVIDEND;
    mode.dividend = true;
    entries.price = "12.5";
    prompts.answers = { false };
    EXPECT_FALSE(Check());
    ASSERT_EQ(prompts.asked.size(), 1u);
    EXPECT_EQ(prompts.asked[0],
        "This portfolio does not appear to have any of Abacus (ABC) on 14/03/2007.\nContinue adding dividend?");
    // No answer is left in the queue, so this check passes only if no question comes.
    entries.date = CDate("16/03/2007");
    EXPECT_TRUE(Check());
    EXPECT_TRUE(record.IsDividend());
    // The cash amount comes back as typed, 12.5.
    EXPECT_DOUBLE_EQ(record.GetCashAmount(), 12.5);
}

TEST(ParseTimeOfDayTest, TakesHoursAndMinutesWithOrWithoutSeconds)
{
    // 23:59 is the last minute of the day; 24:00 and 10:60 lie one step outside either range.
    // Seconds may be given but are not returned, so 09:05:59 yields 9 and 5. Minutes may not be
    // left out.
    const struct {
        const char* text;
        bool ok;
        int hours, minutes;
    } cases[] = { { "10:15", true, 10, 15 }, { "09:05:59", true, 9, 5 }, { "23:59", true, 23, 59 },
        { "24:00", false, 0, 0 }, { "10:60", false, 0, 0 }, { "10", false, 0, 0 }, { "", false, 0, 0 } };
    for (const auto& c : cases) {
        int h = 0, m = 0;
        EXPECT_EQ(ParseTimeOfDay(c.text, &h, &m), c.ok) << c.text;
        // After a failure the two outputs are not looked at, so callers should go by the return
        // value alone.
        if (c.ok) {
            EXPECT_EQ(h, c.hours) << c.text;
            EXPECT_EQ(m, c.minutes) << c.text;
        }
    }
}

} // namespace
