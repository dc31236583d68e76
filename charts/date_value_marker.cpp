/*
 * Holds a dated value with its text, colour and offset, and carries them to and from one binary
 * chart file record. Write and Read go through the fields in the same order and sizes, so a change
 * to one needs the same change in the other. The text comes last, behind its length in bytes,
 * because its size varies.
 */
#include "charts/date_value_marker.h"

#include <cstring>

#include "charts/record_io.h"

using namespace chartio;

namespace {
constexpr int32_t kMarkerRecordVersion = 1;
constexpr size_t kMarkerReservedBytes = 12;
constexpr size_t kDateBytes = 12;
} // namespace

void CDateValueMarker::SetText(const char* text)
{
    if (text && *text)
        m_text.assign(text, strnlen(text, kMaxTextLength));
}

bool CDateValueMarker::Write(FILE* fp) const
{
    const unsigned char show = m_showText ? 1 : 0;
    // The chain keeps the field order and stops at the first write that fails.
    return WriteInt32(fp, kMarkerRecordVersion) && WriteBytes(fp, m_date.CharDateInStandardFormat(), kDateBytes)
        && WriteDouble(fp, m_value) && WriteBytes(fp, &show, 1)
        && WriteInt32(fp, static_cast<int32_t>(m_colour)) && WriteInt32(fp, m_textOffset)
        && WriteZeros(fp, kMarkerReservedBytes) && WriteInt32(fp, static_cast<int32_t>(m_text.size()))
        && WriteBytes(fp, m_text.data(), m_text.size());
}

long CDateValueMarker::Read(FILE* fp)
{
    long count = 0;
    int32_t version = 0;
    count += ReadInt32(fp, &version);
    // The extra zeroed byte ends the string even when the 12 stored bytes hold no NUL.
    char date[kDateBytes + 1] = {};
    count += ReadBytes(fp, date, kDateBytes);
    m_date.Set(date);
    count += ReadDouble(fp, &m_value);
    unsigned char show = m_showText ? 1 : 0;
    count += ReadBytes(fp, &show, 1);
    m_showText = show != 0;
    int32_t colour = static_cast<int32_t>(m_colour);
    count += ReadInt32(fp, &colour);
    // Keeps the low 24 bits: a stored 0x010000FF becomes 0x0000FF.
    m_colour = static_cast<ChartColour>(colour) & 0xFFFFFF;
    int32_t offset = m_textOffset;
    count += ReadInt32(fp, &offset);
    m_textOffset = offset;
    char reserved[kMarkerReservedBytes];
    count += ReadBytes(fp, reserved, sizeof reserved);
    int32_t length = 0;
    count += ReadInt32(fp, &length);
    m_text.clear();
    // A length of zero, below zero or above the limit is not used to size the buffer, and the text
    // stays empty.
    if (length > 0 && length <= kMaxTextLength) {
        m_text.resize(static_cast<size_t>(length));
        const long got = ReadBytes(fp, m_text.data(), m_text.size());
        // After a short read, just the bytes that arrived are kept.
        m_text.resize(static_cast<size_t>(got));
        count += got;
        // A NUL inside the stored bytes ends the text.
        m_text.resize(std::string(m_text.c_str()).size());
    }
    return count;
}
