#pragma once
// Scanners that find a price, a volume and a price time in a window of a quote page.
// Every scanner reads only the length it is given: callers clip windows to the bytes
// that arrived.

#include <cstddef>
#include <cstdint>
#include <string>

class CDate;

namespace quotescan {

// The first number with two decimals above zero. A number written with a minus sign
// ends the search without a price. loosePlaces: how many places after the point may
// hold anything before the one that must not be a digit: 0 for the usual two-decimal
// price, 2 for prices given to four places.
bool FindPrice(const char* text, size_t length, double* price, int loosePlaces = 0);

enum class VolumeStyle {
    Plain, // digits, commas and M; decimals only with M ("2.5M")
    Points, // also points anywhere, read as a real number and cut
};
bool FindVolume(const char* text, size_t length, int32_t* volume, VolumeStyle style = VolumeStyle::Plain);
// Digits kept, commas skipped, one M or m multiplies by a million; a point is allowed
// when allowPoint. False for anything else, or a value beyond 32 bits.
bool ParseVolumeToken(const char* token, size_t length, int32_t* volume, bool allowPoint);

// The first "h:mm" or "hh:mm"; its offset, or -1.
long FindTime(const char* text, size_t length, std::string* time, size_t capacity);
// The last "hh:mm:ss" or "h:mm:ss", given as its first five characters; offset or -1.
long FindTimeWithSeconds(const char* text, size_t length, std::string* time, size_t capacity);

using TimeFinder = long (*)(const char*, size_t, std::string*, size_t);
// The time with its zone or close word and the month before it, or, without a time, a
// month and day; stored only when shorter than the capacity.
bool FindPriceTime(const char* text, size_t length, std::string* out, size_t capacity, TimeFinder findTime);

// Hours and minutes of a page time ("4:31PM", "16:35", "Close 4:30"); the close flag
// is set when the text says close.
bool ParseTimeWithAmPm(const char* text, int* hours, int* minutes, bool* closeFlag);
// Adds the minutes, wrapping within the day.
void AddMinutesToTime(int* hours, int* minutes, int shift);
// With the close flag, the month and day in the text (this year, or last year for a
// month after the current one); today otherwise or when the text has no valid date.
bool DateFromTimeText(const char* text, bool closeFlag, CDate* date);

// Index 0-11 of a three-letter English month name at text (any case), or -1.
int MonthAt(const char* text, size_t length);
const char* MonthAbbreviation(int index);

} // namespace quotescan
