/*
 * Checks price alerts from three sides: whether a condition is met by a code's latest prices, what
 * an alert is called, and how it is stored in a binary record. The series fixtures load hand-made
 * closes in SetUp; their tests then build alerts with MakeAlert and put a code to IsTriggered. Two
 * of these fixtures work as a pair, one demanding that rounding noise be ignored and the other
 * that tiny real differences still count. The record tests write an alert to a temporary file,
 * inspect or damage its bytes and read them back.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "monitoring/price_alert.h"
#include "tests/monitoring/monitoring_test_helpers.h"
#include "tests/portfolio/price_database_fixture.h"
#include "tests/portfolio/portfolio_test_helpers.h"

namespace {

// Closes 10, 9, 8, 9, 11, 13, 12, 9, 7 on the weekdays from 1 to 13 March 2007.
// Worked by hand at the last day (7.00 on 13 March): simple averages of 2, 3
// and 5 days are 8, 9.33 and 10.4; the linearly weighted 3-day average is 8.5.
class PriceAlertSeriesTest : public PriceDatabaseTest {
protected:
    void SetUp() override
    {
        Load({ { "SER", { { 1, 10 }, { 2, 9 }, { 5, 8 }, { 6, 9 }, { 7, 11 }, { 8, 13 }, { 9, 12 }, { 12, 9 },
                            { 13, 7 } } } });
    }
};

// One table row: the text printed on failure, the condition, and whether it should be met.
struct AlertCase {
    const char* what;
    CPriceAlert alert;
    bool met;
};

// MakeAlert's third argument changes meaning with the kind: a price level for kinds 1 and 2, a
// period in days for 3 and 4, the first average's period for 5. Direction 1 tests below and 2
// above, and for price levels it outweighs the kind. Equality differs too: a price level or a
// second average that is equal meets the condition, but a price equal to its own average does not.
TEST_F(PriceAlertSeriesTest, EachKindAndDirectionOnTheHandMadeSeries)
{
    // The weighted 3-day average counts the newest close three times: (12 + 2 * 9 + 3 * 7) / 6 =
    // 8.5, against 28 / 3 = 9.33 for the simple one. The swapped pairs of kind 5 show that the
    // first average is the one that has to be on top.
    const AlertCase cases[] = {
        { "above price: level below the latest", MakeAlert(1, 2, 6), true },
        { "above price: level above the latest", MakeAlert(1, 2, 8), false },
        { "above price: level equal to the latest", MakeAlert(1, 2, 7), true },
        { "below price: level above the latest", MakeAlert(2, 1, 8), true },
        { "below price: level below the latest", MakeAlert(2, 1, 6), false },
        { "below price: level equal to the latest", MakeAlert(2, 1, 7), true },
        { "kind 1 with direction 1 tests below", MakeAlert(1, 1, 8), true },
        { "price test without a direction", MakeAlert(1, 0, 6), false },
        { "price below its 3-day average", MakeAlert(4, 1, 3), true },
        { "price above its 3-day average", MakeAlert(3, 2, 3), false },
        { "price above its 3-day average, period cut from 3.9", MakeAlert(3, 2, 3.9), false },
        { "price equals its 1-day average: below", MakeAlert(4, 1, 1), false },
        { "price equals its 1-day average: above", MakeAlert(3, 2, 1), false },
        { "average longer than the data", MakeAlert(4, 1, 20), false },
        { "average of no days", MakeAlert(4, 1, 0.5), false },
        { "2-day average above the 5-day one", MakeAlert(5, 0, 2, 0, 5, 0), false },
        { "5-day average above the 2-day one", MakeAlert(5, 0, 5, 0, 2, 0), true },
        { "equal averages meet the crossing", MakeAlert(5, 0, 3, 0, 3, 0), true },
        { "weighted 3-day above simple 3-day", MakeAlert(5, 0, 3, 1, 3, 0), false },
        { "simple 3-day above weighted 3-day", MakeAlert(5, 0, 3, 0, 3, 1), true },
        { "crossing with no second period", MakeAlert(5, 0, 3, 0, 0, 0), false },
        { "just indicate the latest price", MakeAlert(6, 0, 0), true },
        { "no condition", MakeAlert(0, 0, 0), false },
        { "unknown kind", MakeAlert(7, 1, 100), false },
    };
    for (const AlertCase& c : cases)
        EXPECT_EQ(c.alert.IsTriggered("SER"), c.met) << c.what;
}

// NONE is not in the loaded data. Kind 6 makes no comparison, so it is met even there, but a null
// code fails it as well.
TEST_F(PriceAlertSeriesTest, CodesWithoutPricesMeetOnlyTheLatestPriceKind)
{
    // Odd kinds get direction 2 and even ones direction 1, the pairing used in the table above.
    // The second period of 2 keeps kind 5 well formed, so it fails for want of prices and not for
    // want of a period.
    for (int kind : { 1, 2, 3, 4, 5 })
        EXPECT_FALSE(MakeAlert(kind, kind % 2 ? 2 : 1, 1, 0, 2).IsTriggered("NONE")) << kind;
    EXPECT_TRUE(MakeAlert(6, 0, 0).IsTriggered("NONE"));
    EXPECT_FALSE(MakeAlert(6, 0, 0).IsTriggered(nullptr));
}

// Closes that never move: every average of them is the close itself, give or
// take rounding noise, so a price is neither above nor below its average and
// one average meets "above" another both ways round.
class FlatPriceAlertTest : public PriceDatabaseTest {
protected:
    // Skipping days of the week 1 and 7 leaves the 22 weekdays from 1 to 30 March, enough for the
    // 20-day average below. 100.00 is exact in binary and 12.34 is not, so the second series is
    // the one whose sums can pick up rounding noise.
    void SetUp() override
    {
        Closes hundred, twelve;
        for (int day = 1; day <= 30; ++day)
            if (CDate(Date(day).c_str()).DayOfWeek() != 1 && CDate(Date(day).c_str()).DayOfWeek() != 7) {
                hundred[day] = 100.00;
                twelve[day] = 12.34;
            }
        Load({ { "HUNDRED", hundred }, { "TWELVE", twelve } });
    }
};

// Runs the three average types, simple, linearly weighted and exponentially weighted, over four
// periods and both series.
TEST_F(FlatPriceAlertTest, APriceEqualToItsAverageIsNeitherAboveNorBelowIt)
{
    for (const char* code : { "HUNDRED", "TWELVE" })
        for (int type = 0; type < 3; ++type)
            for (int period : { 2, 3, 7, 20 }) {
                const std::string what = std::string(code) + ", average type " + std::to_string(type) + ", "
                    + std::to_string(period) + " days";
                EXPECT_FALSE(
                    MakeAlert(PriceAlertPriceBelowAverage, PriceAlertBelow, period, type).IsTriggered(code))
                    << what << ": below";
                EXPECT_FALSE(
                    MakeAlert(PriceAlertPriceAboveAverage, PriceAlertAbove, period, type).IsTriggered(code))
                    << what << ": above";
                // With equal averages the crossing has to be met here and in the swapped check
                // that follows. A bare comparison of doubles could fail one of the two whenever
                // noise nudges one average past the other.
                EXPECT_TRUE(MakeAlert(PriceAlertAverageAboveAverage, 0, period, type, 3, 1).IsTriggered(code))
                    << what << ": over the weighted 3-day average";
                EXPECT_TRUE(MakeAlert(PriceAlertAverageAboveAverage, 0, 3, 1, period, type).IsTriggered(code))
                    << what << ": under the weighted 3-day average";
            }
}

// Differences of less than half a penny decide. PENNY closes at 1.16 on every
// weekday of March 2007 but 1.25 on the 16th, ten days before the last: its
// 20-day simple average is 1.1645 and its 5-day one 1.16. NEAR closes at 12.34
// on nine weekdays and 12.33 on the tenth: 5-day average 12.338, 10-day 12.339.
class SubPennyAlertTest : public PriceDatabaseTest {
protected:
    // PENNY's 20-day window starts on 5 March and so includes the 16th: 1.16 + 0.09 / 20 = 1.1645.
    // NEAR has exactly ten closes, all of them in its 10-day average, and its two averages are
    // just 0.001 apart. A tolerance wide enough to call those level would break this fixture's
    // test.
    void SetUp() override
    {
        Closes penny, near;
        for (int day = 1; day <= 30; ++day)
            if (CDate(Date(day).c_str()).DayOfWeek() != 1 && CDate(Date(day).c_str()).DayOfWeek() != 7)
                penny[day] = day == 16 ? 1.25 : 1.16;
        for (int day : { 15, 16, 19, 20, 21, 22, 23, 26, 27 })
            near[day] = 12.34;
        near[28] = 12.33;
        Load({ { "PENNY", penny }, { "NEAR", near } });
    }
};

// Rounding to pennies would turn 1.1645 into 1.16 and make the averages equal. The 5-day one would
// then count as above the 20-day one, and the price would no longer be below its average. Each
// crossing is tried both ways round, and exactly one way may be met.
TEST_F(SubPennyAlertTest, AveragesLessThanHalfAPennyApartAreNotLevel)
{
    const struct {
        const char* code;
        AlertCase test;
    } cases[] = {
        { "PENNY", { "price 1.16 below its 20-day average 1.1645", MakeAlert(4, 1, 20), true } },
        { "PENNY", { "price 1.16 above its 20-day average 1.1645", MakeAlert(3, 2, 20), false } },
        { "PENNY", { "5-day average 1.16 above the 20-day 1.1645", MakeAlert(5, 0, 5, 0, 20, 0), false } },
        { "PENNY", { "20-day average 1.1645 above the 5-day 1.16", MakeAlert(5, 0, 20, 0, 5, 0), true } },
        { "NEAR", { "5-day average 12.338 above the 10-day 12.339", MakeAlert(5, 0, 5, 0, 10, 0), false } },
        { "NEAR", { "10-day average 12.339 above the 5-day 12.338", MakeAlert(5, 0, 10, 0, 5, 0), true } },
        { "NEAR", { "price 12.33 below its 5-day average 12.338", MakeAlert(4, 1, 5), true } },
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.test.alert.IsTriggered(c.code), c.test.met) << c.code << ": " << c.test.what;
}

TEST(PriceAlert, DefaultNamesDescribeTheCondition)
{
    const struct {
        CPriceAlert alert;
        const char* name;
    } cases[] = {
        { MakeAlert(1, 2, 12.5), "Price Above 12.50   " },
        { MakeAlert(2, 1, 9), "Price Below 9.00    " },
        { MakeAlert(2, 0, 9), "UnformedDefaultAlertName" },
        { MakeAlert(3, 2, 20, 2), "Price Above Moving Average (20 period,exponentially weighted)" },
        { MakeAlert(4, 1, 20.7, 0), "Price Below Moving Average (20 period,simple)" },
        { MakeAlert(5, 0, 5, 1, 20, 7), "MA1 (5 period,linearly weighted) above MA2 (20 period,)" },
        { MakeAlert(6, 0, 0), "Indicate Latest Price" },
    };
    // GetDefaultName also leaves its text behind as the alert's name, so it has to be called
    // before GetName. The loop takes copies because the table is const.
    for (auto c : cases) {
        EXPECT_EQ(c.alert.GetDefaultName(), c.name);
        EXPECT_STREQ(c.alert.GetName(), c.name);
    }
}

// Clearing the original after Clone shows that the copy owns its text. The cut at 998 characters
// leaves room for the NUL within the 999 bytes a record accepts.
TEST(PriceAlert, NamesAreCopiedEmptyMeansNoneAndLongOnesAreCut)
{
    CPriceAlert alert = MakeAlert(6, 0, 0, 0, 0, 0, "Watch");
    std::unique_ptr<CPriceAlert> copy = alert.Clone();
    alert.SetName("");
    EXPECT_EQ(alert.GetName(), nullptr);
    EXPECT_STREQ(copy->GetName(), "Watch");
    EXPECT_EQ(copy->GetKind(), 6);
    alert.SetName(std::string(1500, 'n').c_str());
    EXPECT_EQ(std::string(alert.GetName()).size(), 998u);
}

class PriceAlertRecordTest : public ::testing::Test {
protected:
    // Writes the alert and returns the file's bytes. A record has 296 fixed bytes plus the name
    // with its NUL, or no name bytes when there is none. The file is closed before it is read
    // back, so buffered output has reached it.
    std::string Written(const CPriceAlert& alert)
    {
        const std::string path = m_dir.File("alert.bin");
        std::FILE* file = std::fopen(path.c_str(), "wb");
        EXPECT_EQ(alert.Write(file), static_cast<long>(296 + (alert.GetName() ? std::strlen(alert.GetName()) + 1 : 0)));
        std::fclose(file);
        return FileBytes(path);
    }
    // Reads the bytes back; the read's byte count.
    long ReadBack(const std::string& bytes, CPriceAlert* alert)
    {
        // The file is opened in binary mode, as for writing, so no byte is translated on the way.
        // A record that cannot be read gives a count of 0.
        std::FILE* file = std::fopen(m_dir.Write("read.bin", bytes).c_str(), "rb");
        const long n = alert->Read(file);
        std::fclose(file);
        return n;
    }
    testsupport::TempDir m_dir;
};

// The name sits inside the record, so the fields after it shift with its length. "A" takes 2 bytes
// with its NUL, which puts the kind at 14 and the first value at 18. The numbers 3, 1, 5 and 2 all
// differ, so two swapped fields would show.
TEST_F(PriceAlertRecordTest, RecordLayoutPutsTheFirstTypeBeforeTheSecondPeriod)
{
    const std::string bytes = Written(MakeAlert(5, 0, 3, 1, 5, 2, "A"));
    ASSERT_EQ(bytes.size(), 298u);
    const char head[] = { 0, 0, 0, 0, 2, 0, 0, 0, 'A', 0, 0, 0, 0, 0, 5, 0, 0, 0 };
    EXPECT_EQ(bytes.substr(0, sizeof head), std::string(head, sizeof head));
    double value = 0, period2 = 0;
    int32_t type1 = 0, type2 = 0;
    // At offset 18 a double is not aligned, so the fields are copied out with memcpy instead of
    // being read through a cast pointer.
    std::memcpy(&value, bytes.data() + 18, 8);
    std::memcpy(&type1, bytes.data() + 26, 4);
    std::memcpy(&period2, bytes.data() + 30, 8);
    std::memcpy(&type2, bytes.data() + 38, 4);
    EXPECT_EQ(value, 3);
    EXPECT_EQ(type1, 1);
    EXPECT_EQ(period2, 5);
    EXPECT_EQ(type2, 2);

    CPriceAlert back;
    EXPECT_EQ(ReadBack(bytes, &back), 298);
    EXPECT_STREQ(back.GetName(), "A");
    EXPECT_EQ(back.GetMA1Type(), 1);
    EXPECT_EQ(back.GetMA2Period(), 5);
    EXPECT_EQ(back.GetMA2Type(), 2);
}

// A length of 0 stands for no name, and no name bytes follow it. The target starts out named "old"
// to show that reading clears an existing name and does not just skip the field.
TEST_F(PriceAlertRecordTest, AnAlertWithoutANameReadsBackWithoutOne)
{
    const std::string bytes = Written(MakeAlert(2, 1, 9));
    EXPECT_EQ(bytes.substr(4, 4), std::string(4, '\0'));
    CPriceAlert back = MakeAlert(0, 0, 0, 0, 0, 0, "old");
    EXPECT_EQ(ReadBack(bytes, &back), 296);
    EXPECT_EQ(back.GetName(), nullptr);
    EXPECT_EQ(back.GetValue(), 9);
}

TEST_F(PriceAlertRecordTest, NameLengthsOutOfRangeOrCutRecordsFailAndChangeNothing)
{
    const std::string good = Written(MakeAlert(1, 2, 4, 0, 0, 0, "Up"));
    // Overwrites only the four length bytes at offset 4, leaving the rest of the record as it was.
    const auto withLength = [&](int32_t length) {
        std::string bytes = good;
        std::memcpy(bytes.data() + 4, &length, 4);
        return bytes;
    };
    // The good record is 299 bytes long. The third case lacks just its last byte; the fourth stops
    // after the "U" of the name.
    const struct {
        const char* what;
        std::string bytes;
    } cases[] = {
        { "length over 999", withLength(1000) },
        { "negative length", withLength(-3) },
        { "cut inside the reserved bytes", good.substr(0, good.size() - 1) },
        { "cut inside the name", good.substr(0, 9) },
    };
    // The target holds a name and a kind of its own, so a reader that stored fields before it had
    // the whole record would be caught.
    for (const auto& c : cases) {
        CPriceAlert back = MakeAlert(6, 0, 0, 0, 0, 0, "Kept");
        EXPECT_EQ(ReadBack(c.bytes, &back), 0) << c.what;
        EXPECT_STREQ(back.GetName(), "Kept") << c.what;
        EXPECT_EQ(back.GetKind(), 6) << c.what;
    }
    // The longest name a file may hold: 998 characters and the NUL.
    CPriceAlert longest = MakeAlert(1, 2, 4, 0, 0, 0, std::string(998, 'x').c_str());
    // A stored length of 999 is the largest accepted, one below the 1000 refused above.
    CPriceAlert back;
    EXPECT_EQ(ReadBack(Written(longest), &back), 296 + 999);
    EXPECT_EQ(std::string(back.GetName()), std::string(998, 'x'));
}

} // namespace
