#pragma once
// The latest-price record of one security ("{code}.lp", 447 bytes) through which a
// price reader hands a fetched price to the latest-price run.

#include <cstdint>
#include <string>

#include "foundation/cdate.h"

class CLatestPriceFile {
public:
    static constexpr uint32_t kMagic = 0x8409FEBA;
    static constexpr size_t kFileSize = 447;
    static constexpr size_t kMaxTimeText = 9;

    explicit CLatestPriceFile(const char* path);

    // The time text is cut to 9 characters; prices are kept as 32-bit floats.
    void Set(const CDate& date, const char* timeText, bool closeFlag, double price, int32_t volume,
        double second, double third);
    // Replaces the file with the whole record; false for no path or a failed write.
    bool Save() const;
    // Reads the record; false (the object unchanged) for a missing or short file or
    // another magic number.
    bool Load();
    bool LoadFromBytes(const std::string& bytes);
    void Get(CDate* date, std::string* timeText, bool* closeFlag, double* price, int32_t* volume) const;

    std::string Serialize() const;

private:
    std::string m_path;
    CDate m_date;
    char m_time[10] = {};
    float m_price = 0;
    float m_second = 0;
    float m_third = 0;
    uint8_t m_closeFlag = 0;
    int32_t m_volume = 0;
};
