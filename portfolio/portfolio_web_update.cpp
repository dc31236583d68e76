#include "portfolio/portfolio_web_update.h"

#include <chrono>
#include <functional>
#include <string>
#include <thread>

#include "database/database_host.h"
#include "database/price_access.h"
#include "database/program_functions.h"
#include "database/web_prices.h"
#include "database/web_update.h"
#include "foundation/progress_meter.h"
#include "foundation/time_of_day.h"
#include "portfolio/portfolio.h"
#include "pricedata/price_data_library.h"

namespace {

constexpr std::chrono::milliseconds kFullBarPause { 500 };

std::string NameAndCode(const CPMSRecord& record)
{
    return std::string(record.GetName()) + " (" + record.GetCode() + ")";
}

// The fetches behind the progress window, whose range is the number of securities
// fetched, until the user cancels; the number that obtained prices.
int FetchEach(const CPortfolio& portfolio, DatabaseProgressWindow& progress,
    const std::function<bool(const CPMSRecord&)>& fetch)
{
    CProgressMeter& meter = progress.Meter();
    WebUpdateWaiter waiter(progress);
    const int fetched = portfolio.GetNumberOfBuysWithCode();
    int count = 0;
    int done = 0;
    for (int i = 0; i < portfolio.GetRecordCount(); ++i) {
        const CPMSRecord& record = *portfolio.GetRecord(i);
        if (!record.IsBuyWithCode())
            continue;
        meter.SetMessage(NameAndCode(record));
        meter.PumpWindow();
        if (fetch(record))
            ++count;
        ++done;
        // The bar moves only once something came, so a run that gets nothing shows no
        // progress; then it stands at the securities gone through, those that failed
        // before included, so that it reaches its end.
        if (count > 0) {
            meter.StepTo(done);
            if (done == fetched)
                std::this_thread::sleep_for(kFullBarPause);
        }
        if (meter.IsCancelled())
            break;
    }
    return count;
}

// Runs `fetch` for each Buy with a code, counting those it obtained prices for.
// A portfolio without one asks nothing of the sources, so it has nothing to
// show or say: no failure to obtain prices is told for prices nobody asked for.
int ForEachHeldSecurity(
    wxWindow* owner, const CPortfolio& portfolio, const std::function<bool(const CPMSRecord&)>& fetch)
{
    const int fetched = portfolio.GetNumberOfBuysWithCode();
    if (fetched == 0)
        return 0;
    DatabaseHost& host = GetDatabaseHost();
    auto progress
        = host.OpenProgress(owner, { "Updating Portfolio", "Getting latest data for portfolio", fetched, true });
    SetLocalUpdateCallbackProgressNotifyFunction(nullptr, nullptr);
    const int count = FetchEach(portfolio, *progress, fetch);
    if (count == 0 && !progress->Meter().IsCancelled())
        ReportNothingObtained(owner);
    progress.reset();
    host.ShowNewerVersionNotices();
    return count;
}

} // namespace

int UpdatePortfolioMultiDayPrices(wxWindow* owner, const CPortfolio& portfolio)
{
    return ForEachHeldSecurity(owner, portfolio, [](const CPMSRecord& record) {
        // Closes held up to date are no failure: nothing is asked for them.
        if (!CodeNeedsMultiDayUpdate(record.GetCode())
            || GetMultipleDayClosePriceInformation(record.GetCode(), record.GetName(), 0, 1) != 0)
            return true;
        LogUserMessage(("Could not obtain multiple day EOD price data for " + NameAndCode(record)).c_str());
        return false;
    });
}

int UpdatePortfolioLatestPrices(wxWindow* owner, const CPortfolio& portfolio)
{
    return ForEachHeldSecurity(owner, portfolio, [](const CPMSRecord& record) {
        const char* code = record.GetCode();
        const char* name = record.GetName();
        if (CodeNeedsMultiDayUpdate(code))
            GetMultipleDayClosePriceInformation(code, name, 0, 1);
        // Fresh for each security, so none is stored with another's date or time.
        CDate date;
        CTimeOfDay time;
        LatestPriceInfo info;
        unsigned char closeFlag = 0;
        if (!GetLatestPriceInformation(code, name, 0, &date, &time, &info, &closeFlag)) {
            LogUserMessage(("Could not obtain latest price data for " + NameAndCode(record)).c_str());
            return false;
        }
        if (!UpdateSingleCode(code, name, 0, date, info, closeFlag, time)) {
            LogUserMessage(("Could not update database with data for " + NameAndCode(record)).c_str());
            return false;
        }
        return true;
    });
}

int UpdatePortfolioPrices(wxWindow* owner, const CPortfolio& portfolio)
{
    int count = UpdatePortfolioMultiDayPrices(owner, portfolio);
    if (count > 0)
        UpdatePortfolioLatestPrices(owner, portfolio);
    return count;
}
