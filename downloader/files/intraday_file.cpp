/*
 * Stores intraday prices as a header followed by fixed-size records. Appending loads the whole
 * file, adds one record in memory and replaces the file in one go, so the cost grows with its
 * length. Reading the last record walks through the same layout.
 */
#include "downloader/files/intraday_file.h"

#include <cstdio>
#include <cstring>

#include "downloader/files/binary_reader.h"
#include "downloader/files/binary_writer.h"
#include "downloader/files/safe_code.h"
#include "foundation/atomic_file.h"
#include "foundation/time_of_day.h"

namespace {

constexpr uint32_t kIntradayFileVersion = 1;

} // namespace

CIntradayFile::CIntradayFile(const char* folder, const char* code)
{
    // Without a folder the path stays empty, and both AppendRecord and ReadLastRecord then return
    // false.
    if (folder && *folder)
        m_path = CodeFilePath(folder, code, ".idd");
}

bool CIntradayFile::AppendRecord(
    const char* timeText, double price, double second, double third, int32_t volume)
{
    if (m_path.empty())
        return false;
    IntradayPriceRecord record;
    record.closeFlag = timeText && std::strcmp(timeText, "close") == 0;
    int hour = 0, minute = 0, seconds = 0;
    // A text that is not a time of day, such as "close" or an hour of 24, leaves the record's time
    // fields at their defaults; the record is still written.
    if (ParseTimeText(timeText, &hour, &minute, &seconds) && hour >= 0 && hour <= 23 && minute >= 0
        && minute <= 59 && seconds >= 0 && seconds <= 59) {
        record.hour = static_cast<uint8_t>(hour);
        record.minute = static_cast<uint8_t>(minute);
        record.second = static_cast<uint8_t>(seconds);
    }
    record.price = static_cast<float>(price);
    record.secondValue = static_cast<float>(second);
    record.thirdValue = static_cast<float>(third);
    record.volume = volume;

    std::string bytes;
    uint32_t magic = 0;
    bool existing = BinaryReader::LoadFile(m_path.c_str(), bytes);
    BinaryReader header(bytes.data(), bytes.size());
    // An existing file of 0 bytes is refused too. The size test also keeps the subtraction below
    // from wrapping round.
    if (existing && (!header.Read(magic) || magic != kMagic || bytes.size() < kHeaderSize))
        return false; // not ours: leave it alone
    BinaryWriter out;
    if (existing) {
        // A record cut by an earlier crash is dropped so later records stay aligned.
        size_t whole = kHeaderSize + (bytes.size() - kHeaderSize) / sizeof record * sizeof record;
        out.WriteBytes(bytes.data(), whole);
    } else {
        out.Write(kMagic);
        out.Write(kIntradayFileVersion);
        // Magic and version take the first 8 bytes, and NULs fill the rest of the header.
        out.WriteFixedText("", kHeaderSize - 8);
    }
    // The record goes out as it lies in memory, so changing the fields of IntradayPriceRecord
    // changes the file format.
    out.WriteBytes(&record, sizeof record);
    return WriteFileAtomically(m_path, out.Bytes());
}

bool CIntradayFile::LastRecordOf(const std::string& bytes, IntradayPriceRecord& record)
{
    BinaryReader in(bytes.data(), bytes.size());
    uint32_t magic = 0;
    char skipped[kHeaderSize - 4];
    if (!in.Read(magic) || magic != kMagic || !in.ReadBytes(skipped, sizeof skipped))
        return false;
    bool any = false;
    IntradayPriceRecord next;
    // A cut record at the end fails to read and leaves the last whole one in place. Without any
    // whole record the output is untouched and the result is false.
    while (in.ReadBytes(&next, sizeof next)) {
        record = next;
        any = true;
    }
    return any;
}

bool CIntradayFile::ReadLastRecord(IntradayPriceRecord& record) const
{
    std::string bytes;
    return !m_path.empty() && BinaryReader::LoadFile(m_path.c_str(), bytes) && LastRecordOf(bytes, record);
}
