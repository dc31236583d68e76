/*
 * Turns a security and a day into one sentence for the user, trying the price by code first and
 * the curve found by name second.
 */
#include "database/price_lookup.h"

#include "database/date_text.h"
#include "database/price_access.h"
#include "pricedata/cpdcurve.h"

namespace {

std::string NotAvailable(const CDate& date, DateFormatSpecifier order)
{
    return std::string("Price data not available on ") + date.DayOfWeekChar() + " " + FormattedDate(date, order);
}

} // namespace

std::string PriceLookupText(const std::string& code, const std::string& name, const CDate& date,
    DateFormatSpecifier order)
{
    if (date.WeekEnd())
        return NotAvailable(date, order);
    if (name.empty())
        return {};
    double price = GetPriceOnDate(code.c_str(), date);
    // No price was found by code, so the name gets a turn; the curve belongs to this function and
    // goes once its one value is read.
    if (price == 0) {
        if (CPDCurve* curve = GetCurveForName(name.c_str())) {
            price = curve->GetY(date);
            CPDCurve::DeletePDCurve(curve);
        }
    }
    return price > 0 ? "Closing price was " + TwoDecimals(price) : NotAvailable(date, order);
}
