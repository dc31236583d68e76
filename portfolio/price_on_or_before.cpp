/*
 * Looks for a price on the day itself first, then for the nearest earlier one in both the database
 * and the manual data, and takes the later of the two. A price of 0 means "none" throughout.
 */
#include "portfolio/price_on_or_before.h"

#include <algorithm>

#include "database/price_access.h"
#include "foundation/cdate.h"
#include "pricedata/cpdcurve.h"
#include "pricedata/manual_input_data.h"
#include "pricedata/price_data_library.h"
#include "pricedata/price_data_list.h"

namespace {

// The manual data's last price above 0 on or before the weekday number.
double ManualPriceAtOrBefore(const char* code, int date, int* day)
{
    const CManualInputData* manual = GetManualInputData();
    const CPDCurve* curve = manual != nullptr ? manual->GetCurveByCode(code) : nullptr;
    if (curve == nullptr)
        return 0.0;
    const int* dates = curve->Dates();
    // upper_bound needs ascending dates and gives the first one after the day, so one less is
    // where the walk back starts. For dates 10, 12, 15 and day 13 it starts at 12 and goes to 10
    // if the price there is 0.
    for (int i = static_cast<int>(std::upper_bound(dates, dates + curve->Size(), date) - dates) - 1; i >= 0; --i)
        if (curve->GetY(i) != 0.0) {
            *day = dates[i];
            return curve->GetY(i);
        }
    return 0.0;
}

} // namespace

double PriceOnOrBefore(const char* code, const CDate& date, bool* usedEarlier, CDate* earlierDate)
{
    *usedEarlier = false;
    double price = GetPriceOnDate(code, date);
    if (price != 0.0)
        return price;
    *usedEarlier = true;
    const CPriceDataList* list = GetPriceDataList();
    if (list == nullptr || list->Size() == 0 || code == nullptr)
        return 0.0;
    // The nearest earlier weekday with a price, from the database or else the
    // manual data, not before the database's first day.
    const int before = date.ToIntValue() - 1;
    int databaseDay = 0;
    int manualDay = 0;
    const double databasePrice = list->PriceAtOrBeforeInt(code, before, &databaseDay);
    const double manualPrice = ManualPriceAtOrBefore(code, before, &manualDay);
    // On the same day the database wins; a manual price counts only when it is later. Database day
    // 100 against manual day 103 gives the manual price.
    const bool fromDatabase = databasePrice != 0.0 && databaseDay >= manualDay;
    const int day = fromDatabase ? databaseDay : manualDay;
    // Leaves *earlierDate untouched when no earlier price is found.
    if (day < list->EarliestDataDayInt() || (fromDatabase ? databasePrice : manualPrice) == 0.0)
        return 0.0;
    earlierDate->FromIntValue(day);
    return fromDatabase ? databasePrice : manualPrice;
}
