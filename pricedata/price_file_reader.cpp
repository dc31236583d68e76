/*
 * Tells price files apart by name and parses the text of histories, day files and name tables.
 * KindOf and DayFileDate look at the file name alone, and ReadDayFile takes its date from the
 * caller because it reads none from the lines. Each reader refuses markup first, then walks the
 * lines, appends good rows to the caller's vector and notes malformed ones in the report without
 * stopping. Rows keep the order of the file, and duplicates are neither merged nor removed here.
 */
#include "pricedata/price_file_reader.h"

#include <cctype>
#include <charconv>
#include <cmath>
#include <fast_float/fast_float.h>

#include "foundation/price_limits.h"
#include "pricedata/weekday_number.h"

namespace price_files {
namespace {

bool EqualsNoCase(std::string_view a, std::string_view b)
{
    if (a.size() != b.size())
        return false;
    // The casts matter: tolower is undefined for negative values, which a plain char above 127 can
    // be.
    for (size_t i = 0; i < a.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    return true;
}

std::string_view Trim(std::string_view text)
{
    // Compared as unsigned, so bytes above 127, as in UTF-8 names, are not taken for control
    // characters and cut off.
    while (!text.empty() && static_cast<unsigned char>(text.front()) <= ' ')
        text.remove_prefix(1);
    while (!text.empty() && static_cast<unsigned char>(text.back()) <= ' ')
        text.remove_suffix(1);
    return text;
}

// Walks the lines of a text, without their line ends, skipping blank lines.
class Lines {
public:
    explicit Lines(std::string_view text)
        : m_rest(text)
    {
    }
    bool Next(std::string_view* line)
    {
        while (!m_rest.empty()) {
            size_t end = m_rest.find('\n');
            std::string_view raw = m_rest.substr(0, end);
            // The last line may lack a line end; npos + 1 would wrap to 0, remove nothing and keep
            // the loop running forever.
            m_rest.remove_prefix(end == std::string_view::npos ? m_rest.size() : end + 1);
            // Blank lines are counted too, so that reported numbers match the line numbers of the
            // file.
            ++m_number;
            if (!raw.empty() && raw.back() == '\r')
                raw.remove_suffix(1);
            if (!Trim(raw).empty()) {
                *line = raw;
                return true;
            }
        }
        return false;
    }
    int Number() const { return m_number; }

private:
    std::string_view m_rest;
    int m_number = 0;
};

// Splits a line at commas into at most `max` fields; returns the count.
size_t SplitFields(std::string_view line, std::string_view* fields, size_t max)
{
    size_t count = 0;
    // Gives at least one field, even for an empty line, and a trailing comma adds an empty one:
    // "A," gives 2. Whatever follows field `max` is dropped, so a count equal to `max` can also
    // mean a longer line.
    while (count < max) {
        size_t comma = line.find(',');
        fields[count++] = Trim(line.substr(0, comma));
        if (comma == std::string_view::npos)
            break;
        line.remove_prefix(comma + 1);
    }
    return count;
}

// The whole text must be a number: "12x" fails, although *value has then already been set to 12.
bool ParseInt(std::string_view text, int* value)
{
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), *value);
    return ec == std::errc() && end == text.data() + text.size();
}

bool ParseVolume(std::string_view text, uint32_t* volume)
{
    if (text.empty()) {
        *volume = 0;
        return true;
    }
    double value = 0;
    auto [end, ec] = fast_float::from_chars(text.data(), text.data() + text.size(), value);
    // Written as !(value >= 0) so that NaN is refused along with negative numbers.
    if (ec != std::errc() || end != text.data() + text.size() || !(value >= 0))
        return false;
    // Index volumes can pass what 32 bits hold; they are kept at the largest.
    *volume = value >= 4294967295.0 ? 4294967295u : static_cast<uint32_t>(std::llround(value));
    return true;
}

int MonthOfAbbreviation(std::string_view text)
{
    static constexpr const char* kMonths[]
        = { "Jan", "Feb", "Mar", "Apr", "May", "Jun", "Jul", "Aug", "Sep", "Oct", "Nov", "Dec" };
    for (int m = 0; m < 12; ++m)
        if (EqualsNoCase(text, kMonths[m]))
            return m + 1;
    return 0;
}

// "yyyy-mm-dd" or "d-Mon-yy" / "dd-Mon-yy" (yy up to 80 is 20yy).
bool ParseHistoryDate(std::string_view text, int* year, int* month, int* day)
{
    if (text.size() == 10 && text[4] == '-' && text[7] == '-')
        return ParseInt(text.substr(0, 4), year) && ParseInt(text.substr(5, 2), month)
            && ParseInt(text.substr(8, 2), day);
    // The second dash must come exactly four places after the first, which leaves three letters
    // for the month. In "5-Jan-81" the dashes are at 1 and 5, and the year becomes 1981;
    // "5-Jan-80" gives 2080. Day ranges are not checked here, so the caller must still test the
    // date.
    size_t dash1 = text.find('-');
    size_t dash2 = text.rfind('-');
    if (dash1 == std::string_view::npos || dash2 != dash1 + 4 || dash1 < 1 || dash1 > 2)
        return false;
    int yy = 0;
    std::string_view yearText = text.substr(dash2 + 1);
    if (yearText.size() != 2 || !ParseInt(yearText, &yy) || !ParseInt(text.substr(0, dash1), day))
        return false;
    *month = MonthOfAbbreviation(text.substr(dash1 + 1, 3));
    *year = yy <= 80 ? 2000 + yy : 1900 + yy;
    return *month != 0;
}

bool IsWeekend(int year, int month, int day)
{
    int calendarDay = weekday::DaysSinceEpoch(year, month, day) + weekday::kEpochCalendarDay;
    return calendarDay % 7 == 6 || calendarDay % 7 == 0;
}

std::string AtLine(const Lines& lines, const char* what)
{
    // A walker that has not read a line yet has number 0, and the message then goes without a line
    // prefix; the markup refusals rely on this by passing a fresh Lines.
    return lines.Number() > 0 ? "line " + std::to_string(lines.Number()) + ": " + what : what;
}

bool Refuse(ReadReport* report, const Lines& lines, const char* what)
{
    report->error = AtLine(lines, what);
    return false;
}

void Skip(ReadReport* report, const Lines& lines, const char* what)
{
    report->skipped.push_back(AtLine(lines, what));
}

bool LooksLikeMarkup(std::string_view text)
{
    // Only the first 256 bytes are examined, so a long file is not scanned for its first visible
    // character.
    std::string_view start = Trim(text.substr(0, 256));
    return !start.empty() && start.front() == '<';
}

} // namespace

FileKind KindOf(std::string_view fileName)
{
    size_t dot = fileName.rfind('.');
    if (dot == std::string_view::npos)
        return FileKind::Other;
    std::string_view stem = fileName.substr(0, dot);
    std::string_view extension = fileName.substr(dot + 1);
    if (EqualsNoCase(extension, "d") && DayFileDate(fileName) != 0)
        return FileKind::LatestDayFile;
    if (EqualsNoCase(extension, "m") && DayFileDate(fileName) != 0)
        return FileKind::CloseDayFile;
    if (!EqualsNoCase(extension, "csv"))
        return FileKind::Other;
    // Tested before the general case, since a name table's stem could otherwise pass as a security
    // code and the file be read as a history.
    if (EqualsNoCase(stem, "nametable") || EqualsNoCase(stem, "kvdefaultnt"))
        return FileKind::NameTable;
    return IsUsableCode(stem) ? FileKind::History : FileKind::Other;
}

int DayFileDate(std::string_view fileName)
{
    // The name is a 1, then yymmdd, a dot and one letter: "1240315.m" is 15 March 2024. Two-digit
    // years from 70 on belong to the 1900s. A result of 0 means that the name holds no date, which
    // is what KindOf tests.
    if (fileName.size() != 9 || fileName[0] != '1' || fileName[7] != '.')
        return 0;
    int yy = 0, month = 0, day = 0;
    if (!ParseInt(fileName.substr(1, 2), &yy) || !ParseInt(fileName.substr(3, 2), &month)
        || !ParseInt(fileName.substr(5, 2), &day))
        return 0;
    return weekday::FromYmd(yy >= 70 ? 1900 + yy : 2000 + yy, month, day);
}

bool ParseHundredths(std::string_view text, int32_t* hundredths)
{
    // The limit is tested before the narrowing to 32 bits, and *hundredths stays untouched on
    // failure.
    double value = 0;
    if (!ReadPlainPrice(text, &value) || value >= kPriceLimit)
        return false;
    *hundredths = static_cast<int32_t>(PriceHundredths(value));
    return true;
}

bool ReadHistory(std::string_view text, std::vector<DayPrice>* days, ReadReport* report)
{
    if (LooksLikeMarkup(text))
        return Refuse(report, Lines(text), "a web page, not a price history");
    Lines lines(text);
    std::string_view line;
    bool first = true;
    // The vector may already hold days from earlier calls; success is judged by what this call
    // adds.
    size_t before = days->size();
    while (lines.Next(&line)) {
        std::string_view f[8];
        size_t count = SplitFields(line, f, 8);
        // A heading is accepted only on the first line that is not blank; further down it counts
        // as a bad date.
        if (first && EqualsNoCase(f[0], "Date")) {
            first = false;
            continue;
        }
        first = false;
        int year = 0, month = 0, day = 0;
        if (!ParseHistoryDate(f[0], &year, &month, &day) || !weekday::IsValid(year, month, day)) {
            Skip(report, lines, "bad date");
            continue;
        }
        DayPrice price;
        // The count test comes first because date, open, high, low and close are required, while a
        // missing or empty volume reads as 0.
        if (count < 5 || !ParseHundredths(f[1], &price.open) || !ParseHundredths(f[2], &price.high)
            || !ParseHundredths(f[3], &price.low) || !ParseHundredths(f[4], &price.close)
            || !ParseVolume(count > 5 ? f[5] : std::string_view {}, &price.volume)) {
            Skip(report, lines, "bad number");
            continue;
        }
        if (const char* problem = DayRangeProblem(price.high, price.low)) {
            Skip(report, lines, problem);
            continue;
        }
        // Dropped without a note in the report: a zero close means no price, and weekday numbers
        // have no place for a Saturday or Sunday.
        if (price.close == 0 || IsWeekend(year, month, day))
            continue;
        price.date = weekday::FromYmd(year, month, day);
        days->push_back(price);
    }
    if (days->size() == before)
        return Refuse(report, lines, "no prices");
    return true;
}

bool ReadDayFile(
    std::string_view text, int date, FileKind kind, std::vector<CodePrice>* prices, ReadReport* report)
{
    if (LooksLikeMarkup(text))
        return Refuse(report, Lines(text), "a web page, not a day file");
    const bool latest = kind == FileKind::LatestDayFile;
    Lines lines(text);
    std::string_view line;
    size_t before = prices->size();
    while (lines.Next(&line)) {
        std::string_view f[6];
        size_t count = SplitFields(line, f, 6);
        if (!IsUsableCode(f[0])) {
            Skip(report, lines, "bad code");
            continue;
        }
        CodePrice entry { std::string(f[0]), {} };
        entry.price.date = date;
        // A latest-price line needs six fields, with the price in the third and the volume in the
        // sixth; the fields between are not checked. A closing line has exactly two, code and
        // price, so a third field makes it bad.
        bool ok = latest ? count == 6 && ParseHundredths(f[2], &entry.price.close)
                && ParseVolume(f[5], &entry.price.volume)
                         : count == 2 && ParseHundredths(f[1], &entry.price.close);
        if (!ok) {
            Skip(report, lines, "bad number");
            continue;
        }
        // A price of 0 is passed over silently, but a file with nothing else is refused below.
        if (entry.price.close > 0)
            prices->push_back(std::move(entry));
    }
    if (prices->size() == before)
        return Refuse(report, lines, "no prices");
    return true;
}

bool ReadNameTable(
    std::string_view text, std::vector<std::pair<std::string, std::string>>* names, ReadReport* report)
{
    if (LooksLikeMarkup(text))
        return Refuse(report, Lines(text), "a web page, not a name table");
    Lines lines(text);
    std::string_view line;
    while (lines.Next(&line)) {
        size_t comma = line.find(',');
        // Lines starting with a semicolon or without a comma are passed over unreported. Calling
        // front() needs no test for emptiness, as Next never hands out a blank line.
        if (line.front() == ';' || comma == std::string_view::npos)
            continue;
        std::string_view code = Trim(line.substr(0, comma));
        // Split at the first comma only, so a name may contain commas: "ABC,Foo, Bar" gives the
        // name "Foo, Bar".
        std::string_view name = Trim(line.substr(comma + 1));
        if (!IsUsableCode(code)) {
            Skip(report, lines, "bad code");
            continue;
        }
        names->emplace_back(code, name.substr(0, kMaxNameLength));
    }
    // Unlike the price readers, a table that yields no names still succeeds.
    return true;
}

} // namespace price_files
