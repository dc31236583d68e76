/*
 * Reads price-history text from the bottom line up, turning each line into a HistoryPriceRecord.
 * Both constructors end in Start, which places the cursor on the last line; each ReadNextRecord
 * call then parses one line and moves the cursor up until the first data line is done. The two
 * derived classes differ only in the number of fields they require and the CDate method that reads
 * their dates. FirstDate and LastDate work apart from the cursor and load the file anew on each
 * call.
 */
#include "web/history_csv.h"

#include <charconv>
#include <vector>

#include "downloader/files/binary_reader.h"
#include "foundation/text_helpers.h"

namespace {

// An exclusive limit: a date field of 11 characters passes and one of 12 is refused.
constexpr size_t kMaxDateText = 12;
constexpr size_t kMaxNumberText = 39;
constexpr size_t kMaxDateLine = 200;
// Counts the fields after the date, so a line needs one more than this: seven here and six for the
// dash form.
constexpr int kSqlFields = 6;
constexpr int kDashFields = 5;
// The largest int32_t value; a larger volume could not be converted to the record's field.
constexpr double kMaxVolume = 2147483647.0;

// The file's lines without their line ends; a last empty line is not a line.
std::vector<std::string> Lines(const std::string& text)
{
    std::vector<std::string> lines;
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string::npos)
            end = text.size();
        std::string line = text.substr(start, end - start);
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        lines.push_back(line);
        start = end + 1;
    }
    return lines;
}

CDate DateOfLine(const std::vector<std::string>& lines, size_t index, CHistoryCsv::DateReader readDate)
{
    CDate date;
    // Index 0 is the title line and holds no date, so a file with nothing below its title gives a
    // CDate that was never set.
    if (index < lines.size() && index > 0) {
        std::string head = lines[index].substr(0, std::min<size_t>(10, kMaxDateLine));
        (date.*readDate)(head.c_str());
    }
    return date;
}

template <typename T> bool ParseField(const std::string& text, T* value)
{
    if (text.empty() || text.size() > kMaxNumberText)
        return false;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), *value);
    // The whole field must be used up: "12.5" passes, but "12.5x" stops early and is refused. A
    // leading space or plus sign is refused as well, since from_chars skips neither.
    return error == std::errc() && end == text.data() + text.size();
}

} // namespace

// Gives one field more than there are commas, so the result is never empty and its first element
// can be used unchecked: "a,,b" gives three fields and an empty line gives one empty field. Quotes
// have no special meaning.
std::vector<std::string> SplitCommaFields(const std::string& line)
{
    std::vector<std::string> fields;
    size_t start = 0;
    for (;;) {
        size_t comma = line.find(',', start);
        fields.push_back(line.substr(start, comma == std::string::npos ? std::string::npos : comma - start));
        if (comma == std::string::npos)
            return fields;
        start = comma + 1;
    }
}

CHistoryCsv::CHistoryCsv(const char* path, int priceFields, DateReader readDate)
    : m_fields(priceFields)
    , m_readDate(readDate)
{
    m_hasText = BinaryReader::LoadFile(path, m_text);
    Start();
}

CHistoryCsv::CHistoryCsv(const std::string& bytes, int priceFields, DateReader readDate)
    : m_text(bytes)
    , m_hasText(true)
    , m_fields(priceFields)
    , m_readDate(readDate)
{
    Start();
}

// Finds the two ends of the cursor's path. For "T\nA\nB" the first line end is at 1 and the last
// at 3, so m_firstDataLine is 2 and m_line starts at 4. Text without a line end after trimming has
// no data line and is treated as no text at all.
void CHistoryCsv::Start()
{
    // Trailing line ends belong to no line.
    while (!m_text.empty() && (m_text.back() == '\n' || m_text.back() == '\r'))
        m_text.pop_back();
    size_t firstEnd = m_text.find('\n');
    if (!m_hasText || firstEnd == std::string::npos) {
        m_hasText = false;
        m_text.clear();
        return;
    }
    m_firstDataLine = firstEnd + 1;
    size_t lastEnd = m_text.rfind('\n');
    m_line = lastEnd + 1;
    m_done = false;
}

// False means either that no line is left or that this line held no usable record. The outputs are
// written only on success.
bool CHistoryCsv::ReadNextRecord(std::string* dateText, HistoryPriceRecord* record)
{
    if (!m_hasText || m_done)
        return false;
    size_t end = m_text.find('\n', m_line);
    std::string line = m_text.substr(m_line, end == std::string::npos ? std::string::npos : end - m_line);
    if (!line.empty() && line.back() == '\r')
        line.pop_back();
    // Move up before parsing: the cursor moves whatever the line holds.
    if (m_line == m_firstDataLine) {
        m_done = true;
        // The date of this line is kept even if its prices are refused below, so GetDate does not
        // depend on a valid record.
        std::string head = line.substr(0, line.find(','));
        (m_date.*m_readDate)(head.c_str());
    } else {
        // m_line - 1 is the line end of the line above, so the search starts one before it, at
        // that line's last character. With "T\nA\nB" and m_line 4 it starts at 2, finds the line
        // end at 1 and sets m_line to 2. The subtraction cannot wrap: here m_line is beyond
        // m_firstDataLine, which is at least 1.
        size_t above = m_text.rfind('\n', m_line - 2);
        m_line = above == std::string::npos ? 0 : above + 1;
    }

    if (line.empty() || !IsDigitChar(line[0]))
        return false;
    std::vector<std::string> fields = SplitCommaFields(line);
    // A seventh field is required of the SQL-date form but its content is not parsed.
    if (fields.size() < static_cast<size_t>(m_fields) + 1 || fields[0].size() >= kMaxDateText)
        return false;
    HistoryPriceRecord parsed;
    double volume = 0;
    if (!ParseField(fields[1], &parsed.open) || !ParseField(fields[2], &parsed.high)
        || !ParseField(fields[3], &parsed.low) || !ParseField(fields[4], &parsed.close)
        || !ParseField(fields[5], &volume) || volume < 0 || volume > kMaxVolume)
        return false;
    // The volume is read as a double, so forms such as "1.2e6" are accepted, and any fraction is
    // dropped here: 1500.7 becomes 1500.
    parsed.volume = static_cast<int32_t>(volume);
    if (dateText)
        *dateText = fields[0];
    if (record)
        *record = parsed;
    return true;
}

CDate CHistoryCsv::FirstDate(const char* path, DateReader readDate)
{
    std::string text;
    BinaryReader::LoadFile(path, text);
    return DateOfLine(Lines(text), 1, readDate);
}

CDate CHistoryCsv::LastDate(const char* path, DateReader readDate)
{
    std::string text;
    BinaryReader::LoadFile(path, text);
    std::vector<std::string> lines = Lines(text);
    // The guard keeps size() - 1 from wrapping round when there are no lines.
    return lines.empty() ? CDate() : DateOfLine(lines, lines.size() - 1, readDate);
}

CSqlDateHistoryCsv::CSqlDateHistoryCsv(const char* path)
    : CHistoryCsv(path, kSqlFields, &CDate::SetFromSQLDate)
{
}

CSqlDateHistoryCsv::CSqlDateHistoryCsv(const std::string& bytes)
    : CHistoryCsv(bytes, kSqlFields, &CDate::SetFromSQLDate)
{
}

CDate CSqlDateHistoryCsv::GetHistoryFileFirstDate(const char* path)
{
    return FirstDate(path, &CDate::SetFromSQLDate);
}

CDate CSqlDateHistoryCsv::GetHistoryFileLastDate(const char* path)
{
    return LastDate(path, &CDate::SetFromSQLDate);
}

CDashDateHistoryCsv::CDashDateHistoryCsv(const char* path)
    : CHistoryCsv(path, kDashFields, &CDate::SetFromDDDashMonthDashYY)
{
}

CDashDateHistoryCsv::CDashDateHistoryCsv(const std::string& bytes)
    : CHistoryCsv(bytes, kDashFields, &CDate::SetFromDDDashMonthDashYY)
{
}

CDate CDashDateHistoryCsv::GetHistoryFileFirstDate(const char* path)
{
    return FirstDate(path, &CDate::SetFromDDDashMonthDashYY);
}

CDate CDashDateHistoryCsv::GetHistoryFileLastDate(const char* path)
{
    return LastDate(path, &CDate::SetFromDDDashMonthDashYY);
}
