/*
 * Counts waiting update files and decides whether a fresh history may replace a waiting one. The
 * start days are compared first; only when they raise no objection is the waiting file loaded and
 * searched for days the fresh answer refused. The answer is the log line itself, and empty text
 * means go ahead.
 */
#include "downloader/pending_update_files.h"

#include "downloader/download_run_steps.h"
#include "downloader/downloader_folders.h"
#include "downloader/files/binary_reader.h"
#include "web/history_csv.h"
#include "web/history_screening.h"

namespace {

// The code is filled in first, and the finished text is then passed as an argument, not as a
// format.
constexpr const char* kKeptUntilApplied = "that file is kept and %s is downloaded again once Kelvane has applied it.";

// A day the waiting history holds a sound price for but the fresh one refused:
// replacing the waiting file would lose it. Null when there is none.
const RefusedHistoryRow* DayTheWaitingFileHolds(
    const std::string& waitingPath, std::span<const RefusedHistoryRow> refused)
{
    std::string text;
    if (refused.empty() || !BinaryReader::LoadFile(waitingPath.c_str(), text))
        return nullptr;
    CDate today;
    today.SetToday();
    const ScreenedHistory waiting = ScreenHistory(text, today);
    // The pointer returned points into the caller's span, not into local data, so it stays good
    // after the return.
    for (const RefusedHistoryRow& row : refused)
        if (row.date.Valid() && waiting.Holds(row.date))
            return &row;
    return nullptr;
}

} // namespace

int CountPendingUpdateFiles(const std::string& folder)
{
    int count = 0;
    for (const char* pattern : { "*.csv", "*.d", "*.m" })
        count += CountFilesInFolder(folder.c_str(), pattern);
    return count;
}

CDate PendingHistoryOldestDate(const char* path)
{
    // The second layout is tried only when the first yields no valid date. A file that fits
    // neither gives an invalid date, which the caller treats as nothing waiting.
    CDate oldest = CSqlDateHistoryCsv::GetHistoryFileLastDate(path);
    return oldest.Valid() ? oldest : CDashDateHistoryCsv::GetHistoryFileLastDate(path);
}

std::string WhyTheWaitingHistoryStays(const std::string& waitingPath, const char* code, const std::string& label,
    const CDate& freshOldest, std::span<const RefusedHistoryRow> refused)
{
    const CDate waitingStart = PendingHistoryOldestDate(waitingPath.c_str());
    if (!waitingStart.Valid())
        return {};
    const std::string kept = FormatText(kKeptUntilApplied, code);
    // A waiting file from 03/01/2000 stays when the fresh one starts on 05/06/2010. Equal first
    // days go on to the check of refused rows.
    if (waitingStart < freshOldest)
        return FormatText("The data for %s starts on %s, after the waiting update file's first day %s: %s",
            label.c_str(), UserDateText(freshOldest).c_str(), UserDateText(waitingStart).c_str(), kept.c_str());
    if (const RefusedHistoryRow* lost = DayTheWaitingFileHolds(waitingPath, refused))
        return FormatText("The data for %s has no sound price for %s, which the waiting update file holds: %s",
            label.c_str(), UserDateText(lost->date).c_str(), kept.c_str());
    return {};
}
