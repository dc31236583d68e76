#include "portfolio/price_on_or_before.h"

#include "database/price_access.h"
#include "foundation/cdate.h"
#include "pricedata/price_data_library.h"

double PriceOnOrBefore(const char* code, const CDate& date, bool* usedEarlier, CDate* earlierDate)
{
    *usedEarlier = false;
    double price = GetPriceOnDate(code, date);
    if (price != 0.0)
        return price;
    *usedEarlier = true;
    const CDate* earliest = GetPriceDataList() != nullptr ? GetEarliestDataDay() : nullptr;
    if (earliest == nullptr || !earliest->Valid())
        return 0.0;
    const int first = earliest->ToIntValue();
    CDate day = date;
    for (--day; day.Valid() && day.ToIntValue() >= first; --day) {
        price = GetPriceOnDate(code, day);
        if (price != 0.0) {
            *earlierDate = day;
            return price;
        }
    }
    return 0.0;
}
