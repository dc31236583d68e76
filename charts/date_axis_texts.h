#pragma once
// The texts of the time axis' labels, one per labelled day (weekday numbers).

#include <string>
#include <vector>

// Whether two of the days would read alike as month and year ("Apr21").
bool MonthAndYearRepeat(const std::vector<int>& weekdays);
// Month and year at each day, or with `withDay` day, month and year ("28Apr21").
// A text that reads as the one before it is empty: each is drawn once.
std::vector<std::string> DateAxisTexts(const std::vector<int>& weekdays, bool withDay);
