/*
 * Answers questions about one day by looking that day up in the arrays of the owning list at each
 * call, so nothing here is cached or copied.
 */
#include "pricedata/price_data_on_day.h"

#include "pricedata/price_data_list.h"

int CPriceDataOnDay::NumberOfCompanies() const
{
    return m_list->NumberOfCompanies();
}

bool CPriceDataOnDay::CodeAndNameAndPrice(
    int i, const char** code, const char** name, float* price, unsigned* volume, long* time) const
{
    const SecurityPrices* security = m_list->Security(i);
    if (security == nullptr)
        return false;
    if (code != nullptr)
        *code = security->code.c_str();
    if (name != nullptr)
        *name = security->name.c_str();
    // A negative index means no price on this day; the empty DayPrice then stands in, so the call
    // still succeeds for a security that exists. The code and name pointers refer to the list's
    // own strings.
    int index = security->IndexOf(m_date);
    DayPrice day = index < 0 ? DayPrice {} : security->At(index);
    if (price != nullptr)
        *price = static_cast<float>(day.close / 100.0);
    if (volume != nullptr)
        *volume = day.volume;
    if (time != nullptr)
        *time = 0;
    return true;
}

double CPriceDataOnDay::Price(int i) const
{
    const SecurityPrices* security = m_list->Security(i);
    if (security == nullptr)
        return 0;
    int index = security->IndexOf(m_date);
    return index < 0 ? 0 : security->close[index] / 100.0;
}

CDate CPriceDataOnDay::GetCDate() const
{
    CDate date;
    date.FromIntValue(m_date);
    return date;
}
