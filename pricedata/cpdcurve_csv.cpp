// A curve as a text file of dated values:
//   Code,<code>
//   Name,<name>
//   Description,<description>     (only when there is one)
//   Date,Value
//   dd/mm/yyyy,<value>            (one line per point, oldest first)
// The reader also takes a bare list of "date,value" lines, and a file of one
// word alone (no comma, no date): the code of a security with no points yet, as
// manual-data files were first written.
#include <cctype>
#include <cerrno>
#include <cstring>
#include <fast_float/fast_float.h>
#include <string>
#include <string_view>
#include <strings.h>

#include "foundation/atomic_file.h"
#include "foundation/cdate.h"
#include "pricedata/cpdcurve.h"

namespace {

// 64u << 20 is 67,108,864 bytes; ReadCSV reports a longer file as unreadable instead of parsing
// part of it.
constexpr size_t kMaxFileSize = 64u << 20;

// Drops blanks and quotes in whatever mix they stand at the two ends, so ` "BHP"` followed by a
// carriage return becomes BHP. The result is a view into the caller's text and lasts no longer
// than that text.
std::string_view TrimCsvField(std::string_view s)
{
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t' || s.front() == '"'))
        s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '"' || s.back() == '\r'))
        s.remove_suffix(1);
    return s;
}

// The lengths are compared first, so strncasecmp stays inside the view, which has no terminating
// zero, and a shorter key such as "Cod" does not pass for "Code".
bool EqualsNoCase(std::string_view a, const char* b)
{
    return a.size() == std::strlen(b) && strncasecmp(a.data(), b, a.size()) == 0;
}

// A weekday number from "dd/mm/yyyy" (or the forms CDate::Set takes); 0 when not a date.
int ParseDate(std::string_view text)
{
    if (text.empty() || text.size() > 10)
        return 0;
    // The zero fill supplies the terminator that a string_view lacks; the limit of 10 characters
    // above leaves room for it.
    char buffer[11] = {};
    std::memcpy(buffer, text.data(), text.size());
    CDate d;
    d.Set(buffer);
    return d.Valid() ? d.ToIntValue() : 0;
}

// The number must fill the whole field: "12.5x" is refused, and so are infinities and NaN. *value
// may already have been written when the result is false.
bool ParseValue(std::string_view text, double* value)
{
    if (text.empty())
        return false;
    auto r = fast_float::from_chars(text.data(), text.data() + text.size(), *value);
    return r.ec == std::errc() && r.ptr == text.data() + text.size() && std::isfinite(*value);
}

// A line break inside a name would start a new line in the file, which ParseCSV would then try to
// read as a point.
std::string OneLine(const std::string& s)
{
    std::string out = s;
    for (char& c : out)
        if (c == '\n' || c == '\r')
            c = ' ';
    return out;
}

bool IsCodeCharacter(char c)
{
    // isalnum is undefined for negative values, which a plain char can hold for non-ASCII bytes,
    // hence the cast.
    return std::isalnum(static_cast<unsigned char>(c)) || std::strchr(".-_^&+=#$@!~", c) != nullptr;
}

// The code of a one-word file; empty for any other text (a page, a lone date).
std::string_view CodeOnly(std::string_view text)
{
    // Line ends go first because TrimCsvField does not remove '\n' and would stop at it.
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r'))
        text.remove_suffix(1);
    text = TrimCsvField(text);
    // Digits, '.' and '-' are all code characters, so a lone date written with them could pass the
    // loop below; ParseDate rules it out first.
    if (text.empty() || text.size() > static_cast<size_t>(CPDCurve::MaximumCodeLength())
        || ParseDate(text) != 0)
        return {};
    for (char c : text)
        if (!IsCodeCharacter(c))
            return {};
    return text;
}

} // namespace

// Everything is read into a separate curve and handed over only at the end, so a return of 2 for a
// bad line leaves this curve as it was. On success (0) the points, code, name and description are
// replaced; other members, such as the type and colour, are not assigned.
int CPDCurve::ParseCSV(const char* text, size_t length, int flags)
{
    CPDCurve read(m_type);
    std::string_view rest(text ? text : "", text ? length : 0);
    if (std::string_view code = CodeOnly(rest); !code.empty()) {
        read.SetCode(std::string(code).c_str());
        // The word has been used up; left in place, the loop would take it for a dated line and
        // return 2.
        rest = {};
    }
    while (!rest.empty()) {
        size_t eol = rest.find('\n');
        std::string_view line = rest.substr(0, eol);
        // A last line without '\n' gives npos, and then the whole remainder is consumed.
        rest.remove_prefix(eol == std::string_view::npos ? rest.size() : eol + 1);
        line = TrimCsvField(line);
        if (line.empty())
            continue;
        // Only the first comma splits the line, so a name or description may itself contain
        // commas. Without a comma the whole line is the key and the field is empty.
        size_t comma = line.find(',');
        std::string_view key = TrimCsvField(line.substr(0, comma));
        std::string_view field
            = comma == std::string_view::npos ? std::string_view() : TrimCsvField(line.substr(comma + 1));
        if (EqualsNoCase(key, "Code")) {
            read.SetCode(std::string(field).c_str());
        } else if (EqualsNoCase(key, "Name")) {
            read.m_name = field;
        } else if (EqualsNoCase(key, "Description")) {
            // A "Date" key is the column heading and is skipped. Whatever is left must be a dated
            // value, so one unknown key or bad number rejects the whole text.
            read.m_description = field;
        } else if (!EqualsNoCase(key, "Date")) {
            // Further columns are ignored: of "01/02/2020,5.2,100" the value is 5.2.
            size_t next = field.find(',');
            double value = 0.0;
            int date = ParseDate(key);
            if (date == 0 || !ParseValue(TrimCsvField(field.substr(0, next)), &value))
                return 2;
            read.m_dates.push_back(date);
            read.m_values.push_back(value);
        }
    }
    if (!(flags & kCsvKeepAsWritten)) {
        read.SortInDateOrder();
        // Of two lines for one day the later one stands.
        size_t out = 0;
        // Compacts in place, with out never ahead of i. Days 5, 5, 7 with values 1, 2, 3 become 5,
        // 7 with 2, 3: the second 5 steps out back and overwrites the first. Equal days must be
        // adjacent, hence the sort before it.
        for (size_t i = 0; i < read.m_dates.size(); ++i) {
            if (out > 0 && read.m_dates[out - 1] == read.m_dates[i])
                --out;
            read.m_dates[out] = read.m_dates[i];
            read.m_values[out] = read.m_values[i];
            ++out;
        }
        read.m_dates.resize(out);
        read.m_values.resize(out);
    }
    m_dates.swap(read.m_dates);
    m_values.swap(read.m_values);
    m_code = read.m_code;
    m_name = read.m_name;
    m_description = read.m_description;
    return 0;
}

// Returns 1 when the file cannot be opened, read or held within the limit, otherwise what ParseCSV
// returns.
int CPDCurve::ReadCSV(const char* path, int flags)
{
    FILE* fp = path ? std::fopen(path, "rb") : nullptr;
    if (!fp)
        return 1;
    std::string text;
    char buffer[65536];
    size_t got;
    // Reading stops soon after the limit is passed, so text holds at most one buffer more than
    // kMaxFileSize.
    while ((got = std::fread(buffer, 1, sizeof buffer, fp)) > 0 && text.size() <= kMaxFileSize)
        text.append(buffer, got);
    bool failed = std::ferror(fp) != 0 || text.size() > kMaxFileSize;
    std::fclose(fp);
    return failed ? 1 : ParseCSV(text.data(), text.size(), flags);
}

// Commit is reached only when each write succeeded; otherwise the result is 1.
int CPDCurve::CreateCSV(const char* path) const
{
    if (!path || !*path)
        return 1;
    AtomicFile file(path);
    FILE* fp = file.Open("wb");
    if (!fp)
        return 1;
    bool ok = std::fprintf(fp, "Code,%s\nName,%s\n", OneLine(m_code).c_str(), OneLine(m_name).c_str()) > 0;
    if (!m_description.empty())
        ok = ok && std::fprintf(fp, "Description,%s\n", OneLine(m_description).c_str()) > 0;
    ok = ok && std::fputs("Date,Value\n", fp) >= 0;
    // Fifteen significant digits write 0.1 as 0.1, where seventeen would give 0.10000000000000001.
    for (int i = 0; ok && i < Size(); ++i)
        ok = std::fprintf(fp, "%s,%.15g\n", GetDate(i).CharDateInStandardFormat(), m_values[i]) > 0;
    return ok && file.Commit() ? 0 : 1;
}
