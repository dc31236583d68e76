/*
 * Copies a chart's text annotation and moves it to and from a chart file. The font is optional and
 * owned by the annotation, so copying duplicates it and a null pointer means there is none. Write
 * and Read go through the same fields in the same order, and a change to one needs the matching
 * change in the other.
 */
#include "charts/chart_text_annotation.h"

#include <cstring>

#include "charts/record_io.h"

using namespace chartio;

namespace {
constexpr int32_t kTextRecordVersion = 1;
// Written as zeros and skipped on reading; another count would shift each field after it.
constexpr size_t kTextReservedBytes = 12;
} // namespace

CChartTextAnnotation::CChartTextAnnotation(const CChartTextAnnotation& other)
{
    *this = other;
}

CChartTextAnnotation& CChartTextAnnotation::operator=(const CChartTextAnnotation& other)
{
    if (this == &other)
        return *this;
    m_text = other.m_text;
    m_position = other.m_position;
    m_colour = other.m_colour;
    m_rect = other.m_rect;
    m_font = other.m_font ? std::make_unique<ChartFont>(*other.m_font) : nullptr;
    return *this;
}

// The face is cut to fit Write's fixed field with its terminating null. The new font is complete
// before the old one is freed, so faceName may point into the current font.
void CChartTextAnnotation::CreateFont(int height, const char* faceName, bool italic, int weight)
{
    ChartFont font;
    font.height = height;
    font.face = std::string(faceName ? faceName : "").substr(0, ChartFont::kFaceSize - 1);
    font.italic = italic;
    font.weight = weight;
    m_font = std::make_unique<ChartFont>(font);
}

void CChartTextAnnotation::SetFont(const ChartFont* font)
{
    if (font)
        CreateFont(font->height, font->face.c_str(), font->italic, font->weight);
}

// An annotation without its own font writes height 0 and an empty face, which
// reads back as "no font of its own".
bool CChartTextAnnotation::Write(FILE* fp) const
{
    // A text of 99999 characters is kept; one of 100000 is stored as length 0, with the rest of
    // the record still written.
    const auto length = static_cast<int32_t>(m_text.size() < kMaxTextLength ? m_text.size() : 0);
    char face[ChartFont::kFaceSize] = {};
    if (m_font)
        std::strncpy(face, m_font->face.c_str(), sizeof face - 1);
    const unsigned char italic = m_font && m_font->italic ? 1 : 0;
    // The chain stops at the first failed write, so a false result can leave part of a record in
    // the file.
    return WriteInt32(fp, kTextRecordVersion) && WriteZeros(fp, kTextReservedBytes) && WriteInt32(fp, length)
        && WriteBytes(fp, m_text.data(), static_cast<size_t>(length)) && WriteInt32(fp, m_position.x)
        && WriteInt32(fp, m_position.y) && WriteInt32(fp, static_cast<int32_t>(m_colour))
        && WriteInt32(fp, m_font ? m_font->height : 0) && WriteBytes(fp, face, sizeof face)
        && WriteInt32(fp, m_font ? m_font->weight : 0) && WriteBytes(fp, &italic, 1)
        && WriteInt32(fp, m_rect.left) && WriteInt32(fp, m_rect.top) && WriteInt32(fp, m_rect.right)
        && WriteInt32(fp, m_rect.bottom);
}

long CChartTextAnnotation::Read(FILE* fp)
{
    long count = 0;
    int32_t version = 0;
    char reserved[kTextReservedBytes];
    count += ReadInt32(fp, &version);
    count += ReadBytes(fp, reserved, sizeof reserved);
    int32_t length = 0;
    count += ReadInt32(fp, &length);
    m_text.clear();
    // With a length outside 1 to 99999 the text stays empty and no text bytes are consumed.
    if (length > 0 && length < kMaxTextLength) {
        m_text.resize(static_cast<size_t>(length));
        const long got = ReadBytes(fp, m_text.data(), m_text.size());
        // A short read keeps just the characters that arrived.
        m_text.resize(static_cast<size_t>(got));
        count += got;
    }
    int32_t x = 0, y = 0, colour = static_cast<int32_t>(m_colour);
    count += ReadInt32(fp, &x);
    count += ReadInt32(fp, &y);
    count += ReadInt32(fp, &colour);
    m_position = { x, y };
    // Only the low 24 bits are kept, so 0x01FFFFFF becomes 0xFFFFFF.
    m_colour = static_cast<ChartColour>(colour) & 0xFFFFFF;

    int32_t height = 0, weight = 0;
    // One byte more than the stored field, so a face that fills it still ends in a null.
    char face[ChartFont::kFaceSize + 1] = {};
    unsigned char italic = 0;
    count += ReadInt32(fp, &height);
    count += ReadBytes(fp, face, ChartFont::kFaceSize);
    count += ReadInt32(fp, &weight);
    count += ReadBytes(fp, &italic, 1);
    // Either a height or a face is enough to make a font; with neither, a font held from before is
    // dropped.
    if (height != 0 || face[0] != '\0')
        CreateFont(height, face, italic != 0, weight);
    else
        m_font.reset();

    int32_t r[4] = {};
    for (int32_t& edge : r)
        count += ReadInt32(fp, &edge);
    m_rect = { r[0], r[1], r[2], r[3] };
    return count;
}
