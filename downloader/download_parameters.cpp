/*
 * Caches one parsed parameter record with the day it was loaded, and fetches a new one when the
 * day has changed or the cache was reset. Records go out as shared pointers to const, so a reset
 * or replacement drops only the cache's own reference. IsMarketShut sets the local time against a
 * record's opening and closing minutes.
 */
#include "downloader/download_parameters.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "downloader/download_run_steps.h"
#include "downloader/program_version.h"
#include "downloader/text_hooks.h"
#include "foundation/time_of_day.h"
#include "platform/clock.h"
#include "web/web_reader_params.h"

namespace {

constexpr const char* kParameterFile = "dlparams06.cfg";
constexpr int kMinutesAfterClose = 40;

std::shared_ptr<const CWebReaderParams> g_params;
int g_loadedDay = -1; // year * 1000 + day of the year

int Today()
{
    std::tm now = platform::LocalNow();
    // tm_year counts from 1900 and tm_yday from 0, so 1 February 2024 gives 124 * 1000 + 31 =
    // 124031. tm_yday stays below 1000, so no two days share a number.
    return now.tm_year * 1000 + now.tm_yday;
}

} // namespace

std::shared_ptr<const CWebReaderParams> GetDownloadParameters(const char* folder)
{
    if (g_params && g_loadedDay == Today())
        return g_params;
    // Dropped before the fetch, so a failure leaves the cache empty and the next call tries again.
    g_params.reset();
    std::string path;
    if (!CWebReaderParams::GetDailyParameterFile(kParameterFile, folder ? folder : "", &path)) {
        // Stop, the close box or the system's end cut the fetch short: the
        // server is not to blame.
        if (StopRequested())
            return nullptr;
        LogRunLine("Problem connecting to remote server.");
        LogRunLine("The remote server may be down or your internet connection may not be working.");
        LogRunLine("A functioning internet connection is required to run this program.");
        return nullptr;
    }
    auto params = std::make_shared<CWebReaderParams>();
    std::vector<std::string> notes;
    const bool loaded = params->LoadOrFetchAgain(kParameterFile, folder ? folder : "", &notes);
    // Logged before the result is tested, so a failed load still leaves its notes.
    for (const std::string& note : notes)
        LogRunLine(note);
    if (!loaded)
        return nullptr;
    g_params = std::move(params);
    g_loadedDay = Today();
    return g_params;
}

void ResetDownloadParameters()
{
    g_params.reset();
}

bool IsMarketShut(const CWebReaderParams& params)
{
    int hours = 0, minutes = 0, seconds = 0;
    ParseTimeText(GetCurrentTimeText().c_str(), &hours, &minutes, &seconds);
    auto now = static_cast<int16_t>(hours * 60 + minutes);
    int weekday = platform::LocalNow().tm_wday;
    // With a close minute of 990 (16:30) the limit is 1030: 17:10 still counts as open, 17:11 as
    // shut. The opening minute itself is open. Weekdays 0 and 6 are Sunday and Saturday.
    return now > static_cast<int16_t>(params.GetCloseMinute() + kMinutesAfterClose)
        || now < static_cast<int16_t>(params.GetOpenMinute()) || weekday == 0 || weekday == 6;
}
