/*
 * Converts between stored grid settings and the numbers offered in the grid-line lists. A bound is
 * worked out first, from the chart or from the fallback; it sizes the list and also limits the
 * number shown for a stored value, so both steps need the same bound.
 */
#include "app/pref_axes_rules.h"

#include <algorithm>

namespace {

int Clamped(int choice, int bound)
{
    // A bound below 2 would put the upper limit under the lower one, for which std::clamp is
    // undefined.
    if (bound < 2)
        return 0;
    return std::clamp(choice, 1, bound - 1);
}

} // namespace

int PriceGridBound(const ChartGridRoom* chart)
{
    return chart ? chart->valueLabels : kGridLineBoundWithoutChart;
}

int DateGridBound(const ChartGridRoom* chart, bool everyNDays)
{
    if (!chart)
        return kGridLineBoundWithoutChart;
    // With 90 displayed days the bound is 45, so the list runs from 1 to 44.
    return everyNDays ? chart->displayedDays / 2 : chart->dateLabels;
}

std::vector<int> GridLineChoices(int bound)
{
    std::vector<int> choices;
    for (int n = 1; n < bound; ++n)
        choices.push_back(n);
    return choices;
}

int DateGridChoiceFor(int value, bool everyNDays, int bound)
{
    // A stored count of 5 lines shows as 4 spaces; a stored interval of 5 days shows as 5.
    // DateGridValueFrom reverses this.
    return Clamped(everyNDays ? value : value - 1, bound);
}

int PriceGridChoiceFor(int count, int bound)
{
    return Clamped(count - 1, bound);
}

int DateGridValueFrom(int choice, bool everyNDays)
{
    return everyNDays ? choice : choice + 1;
}

int PriceGridCountFrom(int choice)
{
    return choice + 1;
}

const char* NumericGridDateFormatLabel(int userDateFormat)
{
    return userDateFormat == 1 ? "Dates displayed as MMDDYY e.g. 012413" : "Dates displayed as DDMMYY e.g. 020106";
}
