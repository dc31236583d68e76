#include "downloader/pending_update_files.h"

#include "downloader/downloader_folders.h"
#include "web/history_csv.h"

int CountPendingUpdateFiles(const std::string& folder)
{
    int count = 0;
    for (const char* pattern : { "*.csv", "*.d", "*.m" })
        count += CountFilesInFolder(folder.c_str(), pattern);
    return count;
}

CDate PendingHistoryOldestDate(const char* path)
{
    CDate oldest = CSqlDateHistoryCsv::GetHistoryFileLastDate(path);
    return oldest.Valid() ? oldest : CDashDateHistoryCsv::GetHistoryFileLastDate(path);
}
