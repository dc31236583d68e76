/*
 * Packs one fetched price into a fixed binary record and reads it back. Set fills the members and
 * Save writes them out through Serialize; a later Load passes the file's bytes to LoadFromBytes,
 * after which Get copies the values out. Serialize and LoadFromBytes must go through the fields in
 * the same order, since nothing in the file names them.
 */
#include "downloader/files/latest_price_file.h"

#include <cstring>

#include "downloader/files/binary_reader.h"
#include "downloader/files/binary_writer.h"
#include "downloader/files/record_date.h"
#include "foundation/atomic_file.h"
#include "platform/clock.h"

namespace {

constexpr uint32_t kLatestPriceFileVersion = 2;
constexpr size_t kFillerBlocks = 20;
constexpr size_t kFillerBlockSize = 20;

} // namespace

CLatestPriceFile::CLatestPriceFile(const char* path)
    : m_path(path ? path : "")
{
}

void CLatestPriceFile::Set(const CDate& date, const char* timeText, bool closeFlag, double price,
    int32_t volume, double second, double third)
{
    m_date = date;
    std::memset(m_time, 0, sizeof m_time);
    // The buffer was zeroed and at most 9 of its 10 bytes are filled, so a NUL always remains:
    // "10:15:30 AM" is kept as "10:15:30 ".
    if (timeText)
        std::strncpy(m_time, timeText, kMaxTimeText);
    m_closeFlag = closeFlag ? 1 : 0;
    m_price = static_cast<float>(price);
    m_volume = volume;
    m_second = static_cast<float>(second);
    m_third = static_cast<float>(third);
}

std::string CLatestPriceFile::Serialize() const
{
    BinaryWriter out;
    out.Write(kMagic);
    out.Write(kLatestPriceFileVersion);
    WriteRecordDate(out, m_date);
    out.WriteBytes(m_time, sizeof m_time);
    out.Write(m_price);
    out.Write(m_second);
    out.Write(m_third);
    out.Write(m_closeFlag);
    out.Write(m_volume);
    // The fields above take 4+4+12+10+12+1+4 = 47 bytes and the 20 blocks of 20 bring the file to
    // 447. The stamp follows the clock, so the same price saved at two moments can give different
    // bytes.
    unsigned char stamp = static_cast<unsigned char>(platform::Now() % 255);
    for (size_t block = 0; block < kFillerBlocks; ++block) {
        unsigned char filler[kFillerBlockSize] = { stamp };
        out.WriteBytes(filler, sizeof filler);
    }
    return out.Bytes();
}

bool CLatestPriceFile::Save() const
{
    return !m_path.empty() && WriteFileAtomically(m_path, Serialize());
}

bool CLatestPriceFile::LoadFromBytes(const std::string& bytes)
{
    BinaryReader in(bytes.data(), bytes.size());
    uint32_t magic = 0, version = 0;
    CDate date;
    char time[10];
    float price, second, third;
    uint8_t closeFlag;
    int32_t volume;
    // Everything is read into locals first, so a record cut halfway leaves the members alone. The
    // version is read to step over it but not compared, and the filler is not required.
    if (!in.Read(magic) || magic != kMagic || !in.Read(version) || !ReadRecordDate(in, date)
        || !in.ReadBytes(time, sizeof time) || !in.Read(price) || !in.Read(second) || !in.Read(third)
        || !in.Read(closeFlag) || !in.Read(volume))
        return false;
    m_date = date;
    std::memcpy(m_time, time, sizeof time);
    // The ten bytes come from a file and may hold no NUL, which Get needs to turn them into a
    // string.
    m_time[kMaxTimeText] = '\0';
    m_price = price;
    m_second = second;
    m_third = third;
    m_closeFlag = closeFlag;
    m_volume = volume;
    return true;
}

bool CLatestPriceFile::Load()
{
    std::string bytes;
    return BinaryReader::LoadFile(m_path.empty() ? nullptr : m_path.c_str(), bytes) && LoadFromBytes(bytes);
}

void CLatestPriceFile::Get(
    CDate* date, std::string* timeText, bool* closeFlag, double* price, int32_t* volume) const
{
    if (date)
        *date = m_date;
    if (timeText)
        *timeText = m_time;
    if (closeFlag)
        *closeFlag = m_closeFlag != 0;
    if (price)
        *price = m_price;
    if (volume)
        *volume = m_volume;
}
