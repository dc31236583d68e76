/*
 * Updates the security behind a chart's main curve, either with several days from the web or with
 * a single latest price, and refreshes the views only when that succeeded. Progress and failure
 * are reported through the chart notices.
 */
#include "charts/chart_latest_data.h"

#include <string>

#include "charts/chart_notices.h"
#include "charts/chart_window.h"
#include "charts/kelvane_view.h"
#include "database/price_access.h"
#include "database/update_drivers.h"
#include "database/web_prices.h"
#include "database/web_update.h"
#include "foundation/time_of_day.h"

namespace {
bool FetchLatestPrice(const char* code, const char* name)
{
    CDate date;
    CTimeOfDay time;
    LatestPriceInfo info;
    unsigned char closeFlag = 0;
    // The database is written only if the price was fetched, and the result is true only if both
    // steps succeed.
    return GetLatestPriceInformation(code, name, 0, &date, &time, &info, &closeFlag)
        && UpdateSingleCode(code, name, 0, date, info, closeFlag, time);
}
} // namespace

bool GetLatestDataForChart(CKelvaneView& view)
{
    const CPDCurve* main = view.GetMainCurve();
    // A chart without a price curve is turned down before any message is shown.
    if (!main || main->GetCurveType() != PDCT_PRICE)
        return false;
    // Copies: the refresh below replaces the curve.
    const std::string code = main->GetCode(), name = main->GetName();
    const std::string which = name + " (" + code + ")";
    ChartNotices& notices = GetChartNotices();
    notices.StatusMessage("Getting latest data for " + which);
    const bool obtained = CodeNeedsMultiDayUpdate(code.c_str())
        ? UpdateCodeFromWeb(view.GetChartWindow(), code.c_str(), name.c_str(), 0)
        : FetchLatestPrice(code.c_str(), name.c_str());
    if (obtained)
        RefreshViewsAfterDataUpdate();
    else
        notices.LogLine("Could not obtain data for " + which);
    // Clears the progress text after success and failure alike.
    notices.StatusMessage("");
    return obtained;
}
