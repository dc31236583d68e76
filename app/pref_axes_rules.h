#pragma once
// The grid-line lists of the preferences' axes page. Each list offers the
// numbers 1 up to its bound - 1; the bound is 200, or what the active chart
// has room for. The price list shows the count of lines - 1 (the spaces
// between them); the date list the same, or in every-N-days mode the days.

#include <vector>

// What the active chart reports; without a chart the bounds are 200.
struct ChartGridRoom {
    int valueLabels = 0;
    int dateLabels = 0;
    int displayedDays = 0;
};

inline constexpr int kGridLineBoundWithoutChart = 200;

int PriceGridBound(const ChartGridRoom* chart);
int DateGridBound(const ChartGridRoom* chart, bool everyNDays);

// The numbers the list offers: 1 .. bound - 1 (none for a bound below 2).
std::vector<int> GridLineChoices(int bound);

// The number shown for a stored value, kept to what the list offers so that a
// stored value always selects an item (0 only when the list is empty).
int DateGridChoiceFor(int value, bool everyNDays, int bound);
int PriceGridChoiceFor(int count, int bound);
// The stored value for a chosen number.
int DateGridValueFrom(int choice, bool everyNDays);
int PriceGridCountFrom(int choice);

// The chart date format's second choice, in the user's date order
// (1 = month first).
const char* NumericGridDateFormatLabel(int userDateFormat);
