/*
 * Turns the clock, dates and price times into text for display. Dates all pass through
 * FormatUserDate, which reads the user's format afresh on each call. Price times are first sorted
 * into close, unknown or a real time of day.
 */
#include "shell/shell_time_helpers.h"

#include <cstring>

#include "foundation/cdate.h"
#include "foundation/text_copy.h"
#include "foundation/time_of_day.h"
#include "pricedata/latest_price_time.h"

std::string GetCurrentTimeText()
{
    CTimeOfDay now;
    now.SetToNow();
    return now.Text();
}

std::string FormatUserDate(const CDate& date)
{
    char text[12] = {};
    date.GetFormattedDate(text, sizeof text, ReadUserDateFormat());
    return text;
}

std::string GetTodayDateText()
{
    CDate today;
    today.SetToday();
    return FormatUserDate(today);
}

std::string GetDateTimeStampText()
{
    return GetTodayDateText() + ":" + CDate::GetTimeString();
}

bool FormatTimeOrClose(long seconds, char* out, std::size_t capacity)
{
    if (!out || capacity == 0)
        return false;
    std::string text = IsClosePrice(seconds) ? "close" : "an unknown time";
    // A value above 0 replaces the words chosen above; they remain for zero and negative values.
    if (seconds > 0) {
        CTimeOfDay time;
        time.SetFromSeconds(seconds);
        text = time.Text();
    }
    // A refused copy leaves an empty text, so the caller cannot show an old one.
    if (!CopyTextIfFits(text, out, capacity)) {
        out[0] = '\0';
        return false;
    }
    return true;
}

std::string LatestPriceDayNote(long latestDataTime, const std::string& day)
{
    // Both special cases must be answered first, because what is left is read as seconds past
    // midnight.
    if (IsClosePrice(latestDataTime))
        return "close on " + day;
    if (latestDataTime == kLatestPriceTimeUnknown)
        return "latest price on " + day;
    CTimeOfDay time;
    time.SetFromSeconds(latestDataTime);
    char hhmm[8] = "";
    time.FormatHoursMinutes(hhmm, sizeof hhmm);
    return day + " " + hhmm;
}
