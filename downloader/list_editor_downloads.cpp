/*
 * Fetches one security's history or latest price for the list editor. Each download builds its
 * path from the code, gives up before creating a folder when folder or path is empty, and runs a
 * reader chain of its own. A history lands beside its final name and takes that name only once its
 * dates pass and the waiting file may go. A latest price goes straight to its file and the
 * caller's record; moving it into the update files is a separate call.
 */
#include "downloader/list_editor_downloads.h"

#include <cstdio>
#include <vector>

#include "downloader/download_run_steps.h"
#include "downloader/downloader_folders.h"
#include "downloader/files/safe_code.h"
#include "downloader/latest_price_run.h"
#include "downloader/pending_update_files.h"
#include "foundation/cdate.h"
#include "foundation/folders.h"
#include "web/share_data_web_reader_chain.h"

namespace {

constexpr const char* kHistoryStart = "02/01/2000";
constexpr size_t kPageBufferBytes = 100000;

} // namespace

bool IsUsableTestHistory(const CDate& oldest, const CDate& newest)
{
    // The same day at both ends gives 0 and fails, as do dates in reverse order, which give a
    // negative difference. Validity comes first, so an unset date is never subtracted.
    return oldest.Valid() && newest.Valid() && newest.ToIntValue() - oldest.ToIntValue() >= 1;
}

bool CWebListEditorDownloads::TestHistory(const std::string& code, const std::string& name)
{
    const std::string folder = GetDataFolderLayout().PriceUpdateDir();
    const std::string path = CodeFilePath(folder, code.c_str(), ".csv");
    if (folder.empty() || path.empty())
        return false;
    MakeDirectory(folder.c_str());
    CShareDataWebReaderChain chain(nullptr, GetKelvaneDataDirectory());
    CDate today;
    today.SetToday();
    // Beside a file still waiting for the main program, which gives way only as the
    // end-of-day run's does.
    const std::string fresh = path + ".new";
    CDate oldest, newest;
    bool usable = chain.DownloadHistoryToFile(
                      fresh.c_str(), code.c_str(), name.c_str(), CDate(kHistoryStart), today, &oldest, &newest)
        && IsUsableTestHistory(oldest, newest);
    LogRefusedRows(code + " " + name, chain.HistoryRefusals());
    const std::string stays
        = usable ? WhyTheWaitingHistoryStays(path, code.c_str(), code + " " + name, oldest, chain.AnswerRefusals())
                 : std::string();
    // A waiting file that stays is logged, but the result remains true, because the download
    // itself was usable. A failed rename does turn it to false.
    if (!stays.empty())
        LogRunLine(stays);
    else if (usable && std::rename(fresh.c_str(), path.c_str()) != 0)
        usable = false;
    // After a successful rename nothing is left under this name; on the other ways out this clears
    // the download that was not put in place.
    std::remove(fresh.c_str());
    return usable;
}

bool CWebListEditorDownloads::FetchLatest(const std::string& code, const std::string& name, QuoteRecord* quote)
{
    const std::string folder = GetDataTempDirectory();
    const std::string path = CodeFilePath(folder, code.c_str(), ".lp");
    if (folder.empty() || path.empty())
        return false;
    MakeDirectory(folder.c_str());
    CShareDataWebReaderChain chain(nullptr, GetKelvaneDataDirectory());
    std::vector<char> page(kPageBufferBytes);
    // The chain fills these three as well, but the caller gets only the quote and the result.
    bool closeFlag = false;
    CDate date;
    std::string time;
    return chain.DownloadLatestPrice(
        path.c_str(), true, code.c_str(), name.c_str(), page.data(), page.size(), quote, &closeFlag, &date, &time);
}

void CWebListEditorDownloads::WriteLatestFiles()
{
    CLatestPriceRun(m_host).WriteLatestPriceUpdateFiles(false, false);
}
