/*
 * Exercises a list that keeps a last download date and a reader code for each code, largely by
 * comparing serialised bytes. The setters add or update a record, Serialize chooses a narrow or a
 * wider layout by what has to fit, and loading replaces what the list held. The last test fixes
 * the clock, because the default date range and the refusal of later dates depend on today.
 */
#include "downloader/files/requires_update_list.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/clock.h"
#include "tests/support/temp_dir.h"

namespace {

// Builds one 28-byte record: 8 for the code, 12 for the date and 8 for the symbol, filled with
// zeros. Code and symbol must not exceed 8 characters, since the unsigned subtraction would wrap
// to a huge count.
std::string NarrowRecord(const std::string& code, const std::string& date, const std::string& symbol)
{
    return code + std::string(8 - code.size(), '\0') + date + std::string(4, '\0') + symbol
        + std::string(8 - symbol.size(), '\0');
}

} // namespace

TEST(RequiresUpdateList, OldLayoutIsByteExact)
{
    CRequiresUpdateList list;
    EXPECT_EQ(list.Serialize(), std::string(1, '\1'));
    ASSERT_TRUE(list.SetLastDownloadDate("VOD", CDate("14/03/2012")));
    ASSERT_TRUE(list.SetReaderCode("BARC", "BARC.L"));
    ASSERT_TRUE(list.SetReaderCode("VOD", "VOD.L"));
    // Records stay in the order first set, so giving VOD its symbol last does not move it. BARC
    // has no download date and is stored with 01/01/1990.
    const std::string expected
        = "\1" + NarrowRecord("VOD", "14032012", "VOD.L") + NarrowRecord("BARC", "01011990", "BARC.L");
    EXPECT_EQ(list.Serialize(), expected);

    testsupport::TempDir dir;
    std::string path = dir.File("updatesInfo.bin");
    ASSERT_TRUE(list.Save(path.c_str()));
    EXPECT_EQ(dir.Read("updatesInfo.bin"), expected);
    CRequiresUpdateList loaded;
    ASSERT_TRUE(loaded.Load(path.c_str()));
    ASSERT_TRUE(loaded.Load(path.c_str())); // a second load replaces, not doubles
    EXPECT_EQ(loaded.Records().size(), 2u);
    EXPECT_EQ(loaded.Serialize(), expected);
    EXPECT_STREQ(loaded.GetReaderCode("BARC"), "BARC.L");
}

TEST(RequiresUpdateList, LongSymbolsAreNeverCutIntoAnotherEntry)
{
    CRequiresUpdateList list;
    // LON:BARC fills all eight bytes of a narrow field and leaves no closing zero. The two long
    // codes share their first eight characters, so cutting them would merge two entries.
    ASSERT_TRUE(list.SetReaderCode("BARC", "LON:BARC"));
    ASSERT_TRUE(list.SetReaderCode("ABCDEFGH1", "X1"));
    ASSERT_TRUE(list.SetReaderCode("ABCDEFGH2", "X2"));
    EXPECT_STREQ(list.GetReaderCode("BARC"), "LON:BARC");
    EXPECT_STREQ(list.GetReaderCode("ABCDEFGH1"), "X1");
    EXPECT_STREQ(list.GetReaderCode("ABCDEFGH2"), "X2");

    std::string bytes = list.Serialize();
    EXPECT_EQ(bytes[0], 2); // the wider layout
    CRequiresUpdateList loaded;
    ASSERT_TRUE(loaded.LoadFromBytes(bytes));
    EXPECT_STREQ(loaded.GetReaderCode("BARC"), "LON:BARC");
    EXPECT_STREQ(loaded.GetReaderCode("ABCDEFGH2"), "X2");
    EXPECT_EQ(loaded.Records().size(), 3u);
}

TEST(RequiresUpdateList, DamagedFiles)
{
    // The whole text is 1 + 2 * 28 = 57 bytes. Without its last 3 it holds one full record and 25
    // bytes of the next, and that remainder is dropped while the load still succeeds.
    const std::string two
        = "\1" + NarrowRecord("VOD", "14032012", "") + NarrowRecord("BP", "01022011", "BP.L");
    struct Case {
        const char* what;
        std::string bytes;
        bool loads;
        size_t records;
    } cases[] = {
        { "whole", two, true, 2 },
        { "cut inside the second record", two.substr(0, two.size() - 3), true, 1 },
        { "version only", "\1", true, 0 },
        { "other version", "\7" + two.substr(1), false, 0 },
        { "empty", "", false, 0 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CRequiresUpdateList list;
        // An earlier entry shows that LoadFromBytes empties the list even when it returns false,
        // unlike Load on a missing file below.
        list.SetReaderCode("OLD", "OLD.L");
        EXPECT_EQ(list.LoadFromBytes(c.bytes), c.loads);
        EXPECT_EQ(list.Records().size(), c.records);
    }
    CRequiresUpdateList list;
    list.SetReaderCode("OLD", "OLD.L");
    EXPECT_FALSE(list.Load("/no/such/updatesInfo.bin"));
    EXPECT_EQ(list.Records().size(), 1u); // a missing file leaves the list alone
}

TEST(RequiresUpdateList, DigitsThatNameNoDayAreNoDate)
{
    // Only the first is a real day; the others fail on a zero day, 31 February, month 13 and a
    // letter. Their records are still kept.
    const char* fields[] = { "14032012", "00000017", "31022012", "14132012", "1403201x" };
    std::string bytes = "\1";
    for (size_t i = 0; i < 5; ++i)
        bytes += NarrowRecord("C" + std::to_string(i), fields[i], "");
    CRequiresUpdateList list;
    ASSERT_TRUE(list.LoadFromBytes(bytes));
    ASSERT_EQ(list.Records().size(), 5u);
    EXPECT_TRUE(list.Records()[0].lastDate.Valid());
    for (size_t i = 1; i < 5; ++i)
        EXPECT_FALSE(list.Records()[i].lastDate.Valid()) << fields[i];
    // Saving and loading again must give the same bytes, so an unusable date does not change with
    // each save.
    CRequiresUpdateList again;
    ASSERT_TRUE(again.LoadFromBytes(list.Serialize()));
    EXPECT_EQ(again.Serialize(), list.Serialize());
}

TEST(RequiresUpdateList, LastDownloadDates)
{
    // Sunday 15 March 2009, noon.
    std::tm sunday {};
    // tm_year counts from 1900 and tm_mon from 0. The -1 below lets mktime work out summer time
    // itself.
    sunday.tm_year = 109;
    sunday.tm_mon = 2;
    sunday.tm_mday = 15;
    sunday.tm_hour = 12;
    sunday.tm_isdst = -1;
    platform::SetFixedNow(std::mktime(&sunday));
    CRequiresUpdateList list;
    CDate from, to;
    EXPECT_FALSE(list.GetLastDownloadDate("NEW", &from, &to, 5));
    EXPECT_STREQ(to.CharDateInStandardFormat(), "13/03/2009");
    // ToIntValue counts weekdays only, so five years of 52 weeks are 5 * 52 * 5 = 1300. The range
    // ends on Friday the 13th because today is a Sunday.
    EXPECT_EQ(to.ToIntValue() - from.ToIntValue(), 1300);
    EXPECT_FALSE(list.GetLastDownloadDate(nullptr, &from, &to, 5));

    ASSERT_TRUE(list.SetLastDownloadDate("VOD", CDate("10/03/2009")));
    EXPECT_TRUE(list.GetLastDownloadDate("VOD", &from, &to, 5));
    EXPECT_STREQ(from.CharDateInStandardFormat(), "10/03/2009");
    EXPECT_EQ(list.GetReaderCode("VOD"), nullptr); // a date alone gives no symbol
    EXPECT_FALSE(list.SetLastDownloadDate("VOD", CDate()));
    EXPECT_FALSE(list.SetReaderCode("VOD", nullptr));

    // No source has a day after today: such a date is never recorded, and one an
    // earlier version recorded counts as no download.
    EXPECT_TRUE(list.SetLastDownloadDate("VOD", CDate("15/03/2009")));
    EXPECT_FALSE(list.SetLastDownloadDate("VOD", CDate("16/03/2009")));
    EXPECT_FALSE(list.SetLastDownloadDate("VOD", CDate("15/03/2027")));
    // Loading does not pass through the setter's check, so the later date must be refused on
    // reading. The symbol of the same record stays usable.
    ASSERT_TRUE(list.LoadFromBytes("\1" + NarrowRecord("BIH", "15032027", "BIH.L")));
    EXPECT_FALSE(list.GetLastDownloadDate("BIH", &from, &to, 5));
    EXPECT_EQ(to.ToIntValue() - from.ToIntValue(), 1300);
    EXPECT_STREQ(list.GetReaderCode("BIH"), "BIH.L");
    platform::SetFixedNow(std::nullopt);
}
