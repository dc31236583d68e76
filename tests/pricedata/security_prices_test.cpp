/*
 * Merges small batches of days into a SecurityPrices and reads back the result: the columns, the
 * lookups by date, the days reported as changed and the latest-price mark. Dates are small plain
 * integers, so each case can be traced by hand. Close and Full build the days, with a close alone
 * or with every value. Merge and MergeLatestPrices are the two ways in; the last test shows how
 * they differ in what they do to the mark.
 */
#include <algorithm>

#include <gtest/gtest.h>

#include "pricedata/security_prices.h"

namespace {

// Sets date and close alone; a column no day has filled must stay empty, so such days also test
// that.
DayPrice Close(int date, int close)
{
    DayPrice day;
    day.date = date;
    day.close = close;
    return day;
}

// The other prices follow from the close, so expected values can be worked out: close 30 gives
// open 29, high 32 and low 28.
DayPrice Full(int date, int close, uint32_t volume)
{
    DayPrice day = Close(date, close);
    day.open = close - 1;
    day.high = close + 2;
    day.low = close - 2;
    day.volume = volume;
    return day;
}

} // namespace

TEST(SecurityPrices, MergeKeepsDatesSortedAndLaterValuesWin)
{
    // `second` meets days already held, while a date repeated inside one batch takes its last
    // value: 3:30, 1:10, 3:33 ends as 1:10, 3:33.
    struct Case {
        const char* what;
        std::vector<DayPrice> first, second;
        std::vector<int> dates, closes;
    } cases[] = {
        { "append after the end", { Close(1, 10), Close(2, 20) }, { Close(3, 30) }, { 1, 2, 3 },
            { 10, 20, 30 } },
        { "insert before and between", { Close(5, 50), Close(8, 80) }, { Close(1, 10), Close(6, 60) },
            { 1, 5, 6, 8 }, { 10, 50, 60, 80 } },
        { "replace an existing day", { Close(1, 10), Close(2, 20) }, { Close(2, 25) }, { 1, 2 }, { 10, 25 } },
        { "unsorted batch with a repeated day", {}, { Close(3, 30), Close(1, 10), Close(3, 33) }, { 1, 3 },
            { 10, 33 } },
        { "mixed replace, insert and append", { Close(2, 20), Close(4, 40) },
            { Close(5, 50), Close(4, 44), Close(3, 30), Close(1, 10) }, { 1, 2, 3, 4, 5 },
            { 10, 20, 30, 44, 50 } },
    };
    for (const Case& c : cases) {
        SecurityPrices s;
        s.Merge(c.first);
        s.Merge(c.second);
        EXPECT_EQ(std::vector<int>(s.dates.begin(), s.dates.end()), c.dates) << c.what;
        EXPECT_EQ(std::vector<int>(s.close.begin(), s.close.end()), c.closes) << c.what;
        EXPECT_TRUE(s.open.empty()) << c.what;
    }
}

TEST(SecurityPrices, ColumnsAppearWhenASourceFirstGivesThemAndStayAligned)
{
    // The three merges leave days 1, 2, 3, 4, 6 at indexes 0 to 4, so index 2 is day 3 with its
    // open of 29, and index 4 is day 6.
    SecurityPrices s;
    s.Merge({ Close(2, 20), Close(4, 40) });
    s.Merge({ Full(3, 30, 300), Full(6, 60, 600) });
    s.Merge({ Close(1, 10) });
    ASSERT_EQ(s.Size(), 5);
    for (auto* column : { &s.open, &s.high, &s.low })
        ASSERT_EQ(column->size(), 5u);
    ASSERT_EQ(s.volume.size(), 5u);
    // Days that came without them hold 0 ("none").
    EXPECT_EQ(s.At(0).volume, 0u);
    EXPECT_EQ(s.At(1).open, 0);
    EXPECT_EQ(s.At(2).open, 29);
    EXPECT_EQ(s.At(2).high, 32);
    EXPECT_EQ(s.At(4).volume, 600u);
    EXPECT_EQ(s.At(3).close, 40);
}

TEST(SecurityPrices, LooksUpExactAndEarlierDays)
{
    // Day 11 falls in the gap: the exact lookup gives -1, the other falls back to day 10 at index
    // 0. Before the first day both have nothing to return but -1.
    SecurityPrices s;
    s.Merge({ Close(10, 1), Close(12, 2) });
    EXPECT_EQ(s.IndexOf(10), 0);
    EXPECT_EQ(s.IndexOf(11), -1);
    EXPECT_EQ(s.IndexAtOrBefore(11), 0);
    EXPECT_EQ(s.IndexAtOrBefore(9), -1);
    EXPECT_EQ(s.IndexAtOrBefore(99), 1);
}

TEST(SecurityPrices, DailyUpdatesKeepTheColumnsCloseToTheirSize)
{
    // A long history gaining a day at a time must not double its columns: with
    // thousands of securities that would double the database in memory.
    SecurityPrices s;
    std::vector<DayPrice> history;
    for (int d = 1; d <= 5000; ++d)
        history.push_back(Full(d, 100 + d % 7, 10));
    s.Merge(history);
    // The bound leaves a sixteenth plus 16 entries spare: at day 5001 that is 5001 + 312 + 16 =
    // 5329, which a column doubled from 5000 to 10000 would break at once.
    for (int d = 5001; d <= 5260; ++d) {
        s.Merge({ Full(d, 100, 10) });
        ASSERT_EQ(s.Size(), d);
        for (size_t capacity :
            { s.dates.capacity(), s.close.capacity(), s.open.capacity(), s.volume.capacity() })
            ASSERT_LE(capacity, static_cast<size_t>(d + d / 16 + 16)) << d;
    }
    // A day inserted between others grows them the same way.
    s.Merge({ Full(-5, 90, 1) });
    EXPECT_LE(s.close.capacity(), static_cast<size_t>(s.Size() + s.Size() / 16 + 16));
}

// A day counts as changed when it was not held or any stored value of it
// differs; the same prices merged again change nothing.
TEST(SecurityPrices, MergeTellsTheDaysItAddedOrChanged)
{
    // Day 2 has every value and day 4 only a close, so a case can change, add or drop a single
    // column's value. A day is judged by its final value: 4:44 followed by 4:40 in one batch is no
    // change.
    const std::vector<DayPrice> held = { Full(2, 20, 200), Close(4, 40) };
    DayPrice openChanged = Full(2, 20, 200);
    openChanged.open = 18;
    struct Case {
        const char* what;
        std::vector<DayPrice> merged;
        std::vector<int32_t> changed;
    } cases[] = {
        { "the same days again", held, {} },
        { "one of them again", { Close(4, 40) }, {} },
        { "a close changed", { Close(4, 41), Full(2, 20, 200) }, { 4 } },
        { "an open changed", { openChanged }, { 2 } },
        { "a volume changed", { Full(2, 20, 201) }, { 2 } },
        { "a volume given where none was", { Full(4, 40, 1) }, { 4 } },
        { "open, high, low and volume dropped", { Close(2, 20) }, { 2 } },
        { "days before, between and after", { Close(1, 10), Close(3, 30), Close(5, 50) }, { 1, 3, 5 } },
        { "a day given twice, the later as held", { Close(4, 44), Close(4, 40) }, {} },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SecurityPrices s;
        s.Merge(held);
        std::vector<int32_t> changed;
        s.Merge(c.merged, &changed);
        // The cases fix which days are reported, not their order.
        std::sort(changed.begin(), changed.end());
        EXPECT_EQ(changed, c.changed);
    }
    SecurityPrices fresh;
    std::vector<int32_t> added;
    fresh.Merge(held, &added);
    EXPECT_EQ(added, (std::vector<int32_t> { 2, 4 }));
}

// Whether a security's last day holds a latest price or its close, as each kind
// of file brings prices: held is day 4 at 40 as a close, or as a latest price
// with a time when `heldLatest`.
TEST(SecurityPrices, OnlyALatestPriceFileMakesTheLastDayALatestPrice)
{
    constexpr long kEleven = 11 * 3600;
    using Latest = SecurityPrices::LatestPrice;
    // An expected {} means the last day holds a close. Seconds of 0 mark a latest price that came
    // without a time, while kEleven shows that the held mark was left alone.
    struct Case {
        const char* what;
        bool heldLatest;
        bool latestFile; // else a close-price file or a history
        std::vector<DayPrice> merged;
        Latest expected;
    } cases[] = {
        { "a latest price of a new day", false, true, { Close(5, 50) }, { 5, 0 } },
        { "a latest price changing the held close", false, true, { Close(4, 41) }, { 4, 0 } },
        { "a latest price restating the held close", false, true, { Close(4, 40) }, {} },
        { "a latest price restating the held latest price", true, true, { Close(4, 40) }, { 4, kEleven } },
        { "a new latest price of the same day", true, true, { Close(4, 42) }, { 4, 0 } },
        { "a latest price of an earlier day", true, true, { Close(3, 30) }, { 4, kEleven } },
        { "a close of the day", true, false, { Close(4, 40) }, {} },
        { "a close of a later day", true, false, { Close(5, 50) }, {} },
        { "a close of an earlier day", true, false, { Close(3, 30) }, { 4, kEleven } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SecurityPrices s;
        s.Merge({ Close(2, 20), Close(4, 40) });
        // The mark is set by hand because the latest prices merged here bring no time, and the
        // cases need one to see whether it is kept.
        if (c.heldLatest)
            s.latest = { 4, kEleven };
        if (c.latestFile)
            s.MergeLatestPrices(c.merged);
        else
            s.Merge(c.merged, nullptr, SecurityPrices::Zeros::KeepHeld);
        EXPECT_EQ(s.latest.day, c.expected.day);
        EXPECT_EQ(s.latest.seconds, c.expected.seconds);
    }
}
