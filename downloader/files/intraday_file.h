#pragma once
// The log of one security's latest prices over one day ("{code}.idd"): a 48-byte
// header and a 40-byte record per fetched price, in the order fetched.

#include <cstdint>
#include <string>

struct IntradayPriceRecord {
    uint8_t hour = 0;
    uint8_t minute = 0;
    uint8_t second = 0;
    uint8_t closeFlag = 0;
    float price = 0;
    float secondValue = 0;
    float thirdValue = 0;
    int32_t volume = 0;
    uint8_t reserved[20] = {};
};
static_assert(sizeof(IntradayPriceRecord) == 40, "the record is written as its raw 40 bytes");

class CIntradayFile {
public:
    static constexpr uint32_t kMagic = 0xE782F0AA;
    static constexpr size_t kHeaderSize = 48;

    // No path when either text is empty or the code is not safe as a file name.
    CIntradayFile(const char* folder, const char* code);

    const std::string& GetPath() const { return m_path; }
    // Appends one record ("close" as the time text sets the close flag and leaves the
    // time 0), creating the file with its header first; false when nothing was written.
    bool AppendRecord(const char* timeText, double price, double second, double third, int32_t volume);
    // The last whole record; false when the file has none or another magic number.
    bool ReadLastRecord(IntradayPriceRecord& record) const;
    static bool LastRecordOf(const std::string& bytes, IntradayPriceRecord& record);

private:
    std::string m_path;
};
