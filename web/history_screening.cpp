/*
 * Splits a served price history into rows, tests each one and copies those that pass, byte for
 * byte, into a new text. ScreenHistory walks the bytes once, takes the field count from the title
 * line and passes every later row that is not blank to HistoryRowProblem, whose null result means
 * keep. Kept rows add their day to days; the others go to refused with a reason. Newest, Oldest
 * and Holds then answer from days alone.
 */
#include "web/history_screening.h"

#include <algorithm>
#include <fast_float/fast_float.h>

#include "foundation/price_limits.h"
#include "web/history_csv.h"

namespace {

// The date is counted too, so the price indexes run from 1 to 4.
constexpr size_t kPriceFields = 5; // Date,Open,High,Low,Close
constexpr size_t kHighField = 2;
constexpr size_t kLowField = 3;
constexpr size_t kCloseField = 4;
constexpr size_t kVolumeField = 5;

bool ReadVolume(const std::string& text)
{
    double value = 0;
    auto [end, ec] = fast_float::from_chars(text.data(), text.data() + text.size(), value);
    return ec == std::errc() && end == text.data() + text.size() && value >= 0;
}

// Serves only to choose the wording for a price that has already failed to read: "-1.5" is
// reported as negative, while "-abc" is reported as unreadable.
bool IsNegativePrice(std::string_view text)
{
    double ignored = 0;
    return text.starts_with('-') && ReadPlainPrice(text.substr(1), &ignored);
}

// The yyyy-mm-dd form is tried first and the month-name form only if that leaves the date invalid.
// If neither fits, the invalid date is returned for the caller to test.
CDate ReadRowDate(const std::string& text)
{
    CDate date;
    date.SetFromSQLDate(text.c_str());
    if (!date.Valid())
        date.SetFromDDDashMonthDashYY(text.c_str());
    return date;
}

bool IsBlank(std::string_view line)
{
    return line.find_first_not_of(" \t\r") == std::string_view::npos;
}

} // namespace

const char* HistoryRowProblem(
    const std::vector<std::string>& fields, size_t titleFields, const CDate& today, CDate* day)
{
    const CDate date = ReadRowDate(fields.empty() ? std::string() : fields[0]);
    // Set before the first test, so the caller has the date even for a row that is refused.
    if (day)
        *day = date;
    if (!date.Valid())
        return "its date cannot be read";
    if (date.ToIntValueNWA() > today.ToIntValueNWA())
        return "it is dated after today";
    // The second test matters when the title line itself is short: without it, a three-field title
    // and a matching row would let the loop below read past the fields.
    if (fields.size() != titleFields || fields.size() < kPriceFields)
        return "its prices cannot be read (not the fields of the title line)";
    // Element 0 stays unused so that prices and fields share the same indexes.
    double prices[kPriceFields] = {};
    for (size_t i = 1; i < kPriceFields; ++i) {
        if (!ReadPlainPrice(fields[i], &prices[i]))
            return IsNegativePrice(fields[i]) ? "a price is negative" : "a price cannot be read";
        if (prices[i] >= kPriceLimit)
            return "a price is too large";
    }
    // The test is made on the converted value, so a close that PriceHundredths turns into 0 is
    // refused even if its text is not zero.
    if (PriceHundredths(prices[kCloseField]) == 0)
        return "its close is zero";
    if (const char* problem
        = DayRangeProblem(PriceHundredths(prices[kHighField]), PriceHundredths(prices[kLowField])))
        return problem;
    // The volume is optional: a five-field row has none, and an empty one is accepted.
    if (fields.size() > kVolumeField && !fields[kVolumeField].empty() && !ReadVolume(fields[kVolumeField]))
        return "its volume cannot be read";
    return nullptr;
}

CDate ScreenedHistory::Newest() const
{
    return days.empty() ? CDate() : *std::max_element(days.begin(), days.end());
}

CDate ScreenedHistory::Oldest() const
{
    return days.empty() ? CDate() : *std::min_element(days.begin(), days.end());
}

bool ScreenedHistory::Holds(const CDate& day) const
{
    // Days are compared by the same integer value that the after-today test uses.
    return std::any_of(days.begin(), days.end(), [&](const CDate& d) { return d.ToIntValueNWA() == day.ToIntValueNWA(); });
}

ScreenedHistory ScreenHistory(std::string_view served, const CDate& today)
{
    ScreenedHistory screened;
    size_t titleFields = 0;
    size_t start = 0;
    while (start < served.size()) {
        // The end includes the line end, so every byte belongs to exactly one row. If no line end
        // is left, find gives npos, min picks the last index and adding 1 gives the size: for
        // "T\nA" the rows end at 2 and 3.
        const size_t end = std::min(served.find('\n', start), served.size() - 1) + 1;
        const std::string_view whole = served.substr(start, end - start);
        // The trimmed copy is for parsing only; the output takes the untouched bytes in whole.
        std::string line(whole);
        while (!line.empty() && (line.back() == '\n' || line.back() == '\r'))
            line.pop_back();
        // Must be worked out before start moves on, as the offset is all that marks the title
        // line.
        const bool title = start == 0;
        start = end;
        const std::vector<std::string> fields = SplitCommaFields(line);
        if (title)
            titleFields = fields.size();
        // The title and blank rows go through unchecked and appear in neither days nor refused.
        if (title || IsBlank(line)) {
            screened.text += whole;
            continue;
        }
        CDate date;
        if (const char* problem = HistoryRowProblem(fields, titleFields, today, &date)) {
            screened.refused.push_back(RefusedHistoryRow { fields[0], date, problem });
            continue;
        }
        screened.text += whole;
        screened.days.push_back(date);
    }
    return screened;
}
