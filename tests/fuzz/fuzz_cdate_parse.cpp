// deps: kelvane_foundation
#include "foundation/cdate.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

// Every byte after the text's end must stay zero, and the text must end inside the 12 bytes.
void CheckLayout(const CDate& date)
{
    // Looks at the object's raw bytes: a text of 10 characters must leave bytes 10 and 11 zero,
    // and a length equal to the object's size means that no terminator was found.
    const char* bytes = reinterpret_cast<const char*>(&date);
    size_t length = strnlen(bytes, sizeof(CDate));
    if (length >= sizeof(CDate))
        std::abort();
    for (size_t i = length; i < sizeof(CDate); ++i) {
        if (bytes[i] != '\0')
            std::abort();
    }
}

// Exercises the readers and arithmetic on whatever a parser left.
void Use(CDate& date)
{
    CheckLayout(date);
    char out[16];
    date.NoSlashes(out);
    date.CharDate1YYMMDD(out);
    date.SQLDateFormat(out);
    date.MonthAndYearChar(out);
    date.DayMonthAndYearChar(out);
    date.GetFormattedDate(out, sizeof out, MonthFirstDateFormat);
    date.DayName3(out);
    (void)date.Valid();
    (void)date.IntRepresentation();
    (void)date.NearestMonthStartDate();
    // The weekend and weekday moves work on a copy, so the date itself still holds what the parser
    // left when it is turned into a number and back below.
    CDate copy(date);
    copy.SetToBeforeWeekend();
    CheckLayout(copy);
    copy = date;
    copy.SetAtNextWeekDay(2);
    CheckLayout(copy);
    int weekdayNumber = date.ToIntValue();
    date.FromIntValue(weekdayNumber);
    CheckLayout(date);
    ++date;
    CheckLayout(date);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // The fuzzer's bytes have no terminator; the string's copy adds one, and an input with a zero
    // byte inside is parsed only up to it.
    std::string text(reinterpret_cast<const char*>(data), size);
    const char* input = text.c_str();
    // One object goes through all the parsers, so each after the first starts from the date the
    // previous round left, already moved on by a day.
    CDate date;
    date.Set(input);
    Use(date);
    date = input;
    Use(date);
    date.SetFromYYYMMDD(input);
    Use(date);
    date.SetFromYYYYMMDD(input);
    Use(date);
    date.SetFromSQLDate(input);
    Use(date);
    date.SetFromDDDashMonthDashYY(input);
    Use(date);
    date.SetFromDDMMAYYYY(input);
    Use(date);
    return 0;
}
