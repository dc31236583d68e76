/*
 * Checks the rules a single transaction record keeps by itself, without a portfolio or a file.
 * Text is cut to the size of its field, cash and dividend amounts are held as hundredths in the
 * transaction price, and a record is turned into another kind in place by its Make methods. Most
 * records come from the MakeRecord helper, which takes the type, code, date, number of shares and
 * price in that order.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "portfolio/pms_record.h"
#include "tests/portfolio/portfolio_test_helpers.h"

TEST(PMSRecord, TextSettersCutAndKeepAsTheirFieldsAllow)
{
    CPMSRecord r;
    r.SetName("Old name");
    r.SetName(std::string(100, 'N').c_str());
    EXPECT_EQ(std::string(r.GetName()), std::string(79, 'N'));
    // An empty or null name is ignored and the old one stays, whereas an empty comment, further
    // down, clears the field.
    r.SetName("");
    EXPECT_EQ(std::strlen(r.GetName()), 79U);
    r.SetName(nullptr);
    EXPECT_EQ(std::strlen(r.GetName()), 79U);

    r.SetCode(std::string(40, 'C').c_str());
    EXPECT_EQ(std::strlen(r.GetCode()), 27U);
    // The date field keeps 11 characters, so the blank after the ten of the date survives.
    r.SetTransactionDate("01/02/2003 and more");
    EXPECT_STREQ(r.GetTransactionDate(), "01/02/2003 ");

    r.SetComment("note");
    r.SetComment("");
    EXPECT_STREQ(r.GetComment(), "");
    r.SetComment(std::string(400, 'x').c_str());
    EXPECT_EQ(std::strlen(r.GetComment()), 319U);
}

TEST(PMSRecord, CashAndDividendRecordsFollowTheirRules)
{
    CPMSRecord untouched = MakeRecord(PMS_BUY, "AAA", "01/03/2007", 10, 250);
    CPMSRecord r = untouched;
    // A zero amount is refused unless the last argument forces it, and the record stays a Buy.
    r.MakeCashRecord("02/03/2007", "", 0.0, "nothing", false);
    EXPECT_EQ(r.GetTransactionType(), PMS_BUY);
    // Null texts are refused even when forced.
    r.MakeCashRecord("02/03/2007", nullptr, 1.0, nullptr, true);
    EXPECT_EQ(r.GetTransactionType(), PMS_BUY);

    // The amount of -12.5 is stored as a price of -1250 with one share, and GetCashAmount divides
    // by 100 again.
    r.MakeCashRecord("02/03/2007", "09:15", -12.5, "Stamp duty", false);
    EXPECT_EQ(r.GetTransactionType(), PMS_CASH);
    EXPECT_STREQ(r.GetName(), "Cash");
    EXPECT_DOUBLE_EQ(r.GetTransactionPrice(), -1250);
    EXPECT_DOUBLE_EQ(r.GetCashAmount(), -12.5);
    EXPECT_EQ(r.GetNumberOfShares(), 1);
    EXPECT_STREQ(r.GetTransactionTime(), "09:15");

    CPMSRecord forced;
    forced.MakeCashRecord("02/03/2007", "", 0.0, "zero", true);
    EXPECT_EQ(forced.GetTransactionType(), PMS_CASH);

    CPMSRecord dividend = MakeRecord(PMS_BUY, "AAA", "01/03/2007", 10, 250, 0, "Alpha");
    dividend.SetDividendAmount(999); // not a Dividend yet: ignored
    EXPECT_DOUBLE_EQ(dividend.GetTransactionPrice(), 250);
    dividend.MakeDividendRecord("05/03/2007", "", 45.0, "Dividend Alpha", false);
    EXPECT_STREQ(dividend.GetName(), "Alpha");
    // Takes hundredths, so 4600 reads back as 46.0.
    dividend.SetDividendAmount(4600);
    EXPECT_DOUBLE_EQ(dividend.GetCashAmount(), 46.0);
    EXPECT_DOUBLE_EQ(MakeRecord(PMS_BUY, "A", "", 10, 250).GetCashAmount(), 0.0);
}

TEST(PMSRecord, NamesOfTypesAndMissingCodes)
{
    EXPECT_STREQ(CPMSRecord::TransactionTypeName(9), "Unknown");
    EXPECT_STREQ(CPMSRecord::TransactionTypeName(-1), "Unknown");
    EXPECT_STREQ(CPMSRecord::TransactionTypeName(PMS_DIVIDEND), "Dividend");

    // A code counts as missing when it is empty or starts with a blank or a pound sign (0xA3 in
    // code page 1252). Cash needs none.
    struct Case {
        int type;
        const char* code;
        bool missing;
    } cases[] = {
        { PMS_SELL, " X", true },
        { PMS_BUY, "", true },
        { PMS_DIVIDEND, "\xA3X", true },
        { PMS_BUY, "AAA", false },
        { PMS_CASH, "", false },
    };
    for (const Case& c : cases) {
        CPMSRecord r = MakeRecord(c.type, c.code, "01/01/2007", 1, 1);
        EXPECT_EQ(r.IsMissingCode(), c.missing) << c.type << " '" << c.code << "'";
    }
}

TEST(PMSRecord, CopiesLeaveTheReservedBytesAndProfitNeedsAPrice)
{
    CPMSRecord a = MakeRecord(PMS_BUY, "AAA", "01/03/2007", 10, 0);
    a.SetRecordID(4);
    a.SetHasRelatedCashRecords(true);
    CPMSRecord b;
    b = a;
    EXPECT_STREQ(b.GetCode(), "AAA");
    EXPECT_EQ(b.GetRecordID(), 4);
    EXPECT_TRUE(b.GetHasRelatedCashRecords());
    // Assigning a record to itself must not wipe it.
    b = b;
    EXPECT_STREQ(b.GetCode(), "AAA");
    // The purchase price is 0, so the percentage is given as 0 instead of being divided by it.
    EXPECT_DOUBLE_EQ(a.GetProfitPercentage(), 0.0);
    // Prices are in hundredths: 1000 x 250 / 100 is 2500.
    EXPECT_DOUBLE_EQ(MakeRecord(PMS_BUY, "AAA", "", 1000, 250).GetCost(), 2500.0);
}
