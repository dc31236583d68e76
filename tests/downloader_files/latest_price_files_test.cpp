/*
 * Pins the binary layouts of two price files by writing through the classes and reading raw bytes
 * at fixed offsets. The latest price file holds one record that Save writes and Load reads back;
 * the intraday file has a header and grows by one record at each append. Input that does not fit
 * either layout must be refused without changing the object or the file.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "downloader/files/intraday_file.h"
#include "downloader/files/latest_price_file.h"
#include "platform/clock.h"
#include "tests/support/temp_dir.h"

namespace {

// Copies the bytes out because offsets such as 43 are not aligned for the type. The range is not
// checked here, so tests assert the size of the text first.
template <typename T> T At(const std::string& bytes, size_t offset)
{
    T value;
    std::memcpy(&value, bytes.data() + offset, sizeof value);
    return value;
}

} // namespace

TEST(LatestPriceFile, LayoutIsByteExact)
{
    testsupport::TempDir dir;
    std::string path = dir.File("VOD.lp");
    // The filler bytes depend on the time of saving, so the clock must stand still for them to be
    // compared.
    platform::SetFixedNow(std::time_t { 1000000 });
    CLatestPriceFile file(path.c_str());
    file.Set(CDate("14/03/2012"), "16:35 long text", false, 123.45, 987654, 0, 0);
    ASSERT_TRUE(file.Save());
    platform::SetFixedNow(std::nullopt);

    std::string bytes = dir.Read("VOD.lp");
    ASSERT_EQ(bytes.size(), 447u);
    EXPECT_EQ(At<uint32_t>(bytes, 0), 0x8409FEBAu);
    EXPECT_EQ(At<uint32_t>(bytes, 4), 2u);
    // The date is stored as eight digits without slashes, filled with zeros to twelve bytes.
    EXPECT_EQ(bytes.substr(8, 12), std::string("14032012\0\0\0\0", 12));
    EXPECT_EQ(bytes.substr(20, 10), std::string("16:35 lon\0", 10)); // cut to 9 characters
    EXPECT_FLOAT_EQ(At<float>(bytes, 30), 123.45f);
    EXPECT_EQ(At<float>(bytes, 34), 0.0f);
    EXPECT_EQ(At<float>(bytes, 38), 0.0f);
    EXPECT_EQ(bytes[42], 0);
    EXPECT_EQ(At<int32_t>(bytes, 43), 987654);
    // The filler is 20 blocks of 20 bytes after the 47 bytes of data, which makes 447. Each block
    // starts with 1000000 % 255 = 145.
    for (size_t block = 0; block < 20; ++block)
        EXPECT_EQ(static_cast<unsigned char>(bytes[47 + 20 * block]), 1000000 % 255);

    CLatestPriceFile loaded(path.c_str());
    ASSERT_TRUE(loaded.Load());
    CDate date;
    std::string time;
    bool close = true;
    double price = 0;
    int32_t volume = 0;
    loaded.Get(&date, &time, &close, &price, &volume);
    EXPECT_STREQ(date.CharDateInStandardFormat(), "14/03/2012");
    EXPECT_EQ(time, "16:35 lon");
    EXPECT_FALSE(close);
    EXPECT_FLOAT_EQ(price, 123.45);
    EXPECT_EQ(volume, 987654);
}

TEST(LatestPriceFile, RefusesWhatIsNotARecord)
{
    CLatestPriceFile good(nullptr);
    good.Set(CDate("01/02/2011"), "close", true, 5, 1, 0, 0);
    const std::string bytes = good.Serialize();
    EXPECT_FALSE(good.Save()); // no path

    CLatestPriceFile file(nullptr);
    file.Set(CDate("05/05/2005"), "10:00", false, 9, 9, 0, 0);
    // Changes the lowest byte of the leading number from 0xBA to 0xBB, which is enough for a
    // refusal.
    EXPECT_FALSE(file.LoadFromBytes("\xBB" + bytes.substr(1)));
    EXPECT_FALSE(file.LoadFromBytes(bytes.substr(0, 46))); // cut before the end of the volume
    EXPECT_FALSE(file.Load());
    double price = 0;
    file.Get(nullptr, nullptr, nullptr, &price, nullptr);
    EXPECT_EQ(price, 9); // unchanged by the failures
    // The volume starts at 43 and takes four bytes, so 47 bytes are the shortest record that
    // loads.
    EXPECT_TRUE(file.LoadFromBytes(bytes.substr(0, 47))); // the filler is never read
    bool close = false;
    file.Get(nullptr, nullptr, &close, &price, nullptr);
    EXPECT_TRUE(close);
    EXPECT_EQ(price, 5);
}

TEST(IntradayFile, HeaderOnceThenFortyBytesARecord)
{
    testsupport::TempDir dir;
    CIntradayFile file(dir.Path().c_str(), "VOD");
    ASSERT_TRUE(file.AppendRecord("16:35", 101.5, 0, 0, 1200));
    std::string bytes = dir.Read("VOD.idd");
    // A 48-byte header and one 40-byte record make 88; two more records without another header
    // make 168.
    ASSERT_EQ(bytes.size(), 88u);
    EXPECT_EQ(At<uint32_t>(bytes, 0), 0xE782F0AAu);
    EXPECT_EQ(At<uint32_t>(bytes, 4), 1u);
    // 16:35 is stored as numbers, 0x10 and 0x23, not as text.
    EXPECT_EQ(bytes.substr(48, 4), std::string("\x10\x23\x00\x00", 4));
    EXPECT_FLOAT_EQ(At<float>(bytes, 52), 101.5f);
    EXPECT_EQ(At<int32_t>(bytes, 64), 1200);
    EXPECT_EQ(bytes.substr(68, 20), std::string(20, '\0'));

    ASSERT_TRUE(file.AppendRecord("close", 102.0, 0, 0, 1300));
    ASSERT_TRUE(file.AppendRecord("9:05:07", 103.0, 0, 0, 1400));
    EXPECT_EQ(dir.Read("VOD.idd").size(), 168u);

    IntradayPriceRecord last;
    ASSERT_TRUE(file.ReadLastRecord(last));
    EXPECT_EQ(last.hour, 9);
    EXPECT_EQ(last.minute, 5);
    EXPECT_EQ(last.second, 7);
    EXPECT_EQ(last.closeFlag, 0);
    EXPECT_EQ(last.volume, 1400);

    // 48 + 2 * 40 = 128 cuts the text after the "close" record, which has the flag set and no time
    // of day.
    std::string withClose = dir.Read("VOD.idd").substr(0, 128);
    ASSERT_TRUE(CIntradayFile::LastRecordOf(withClose, last));
    EXPECT_EQ(last.closeFlag, 1);
    EXPECT_EQ(last.hour + last.minute + last.second, 0);
}

TEST(IntradayFile, UnsafeCodesAndForeignFilesAreLeftAlone)
{
    testsupport::TempDir dir;
    // The code becomes part of a file name, so one that could lead elsewhere gives an empty path,
    // and appending then fails.
    for (const char* code : { "../VOD", "a/b", "", "..", "x\ny" }) {
        CIntradayFile file(dir.Path().c_str(), code);
        EXPECT_TRUE(file.GetPath().empty()) << code;
        EXPECT_FALSE(file.AppendRecord("10:00", 1, 0, 0, 1));
    }
    // Longer than the 48-byte header, so a short length cannot be the reason for the refusal.
    std::string path = dir.Write("ABC.idd", "not an intraday file at all, longer than a header........");
    CIntradayFile foreign(dir.Path().c_str(), "ABC");
    EXPECT_FALSE(foreign.AppendRecord("10:00", 1, 0, 0, 1));
    EXPECT_EQ(dir.Read("ABC.idd"), "not an intraday file at all, longer than a header........");
    IntradayPriceRecord record;
    EXPECT_FALSE(foreign.ReadLastRecord(record));
}
