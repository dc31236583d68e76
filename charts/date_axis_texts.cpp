/*
 * Turns weekday numbers into label texts through CDate and compares neighbours as finished texts,
 * so two days of one month are alike when the day is left out.
 */
#include "charts/date_axis_texts.h"

#include <cstddef>
#include <utility>

#include "foundation/cdate.h"

namespace {

std::string DateText(int weekday, bool withDay)
{
    CDate date;
    date.FromIntValue(weekday);
    char text[16] = {};
    if (withDay)
        date.DayMonthAndYearChar(text);
    else
        date.MonthAndYearChar(text);
    return text;
}

} // namespace

bool MonthAndYearRepeat(const std::vector<int>& weekdays)
{
    // Starts at the second day, so an empty or single-day list has no repeat.
    for (size_t i = 1; i < weekdays.size(); ++i)
        if (DateText(weekdays[i], false) == DateText(weekdays[i - 1], false))
            return true;
    return false;
}

std::vector<std::string> DateAxisTexts(const std::vector<int>& weekdays, bool withDay)
{
    std::vector<std::string> texts;
    std::string last;
    for (int weekday : weekdays) {
        std::string text = DateText(weekday, withDay);
        texts.push_back(text == last ? std::string() : text);
        // Keeps the full text even where a blank was stored, so three labels alike give one text
        // and two blanks.
        last = std::move(text);
    }
    return texts;
}
