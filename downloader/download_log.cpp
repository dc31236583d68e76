/*
 * Keeps the text log of a run behind one process-wide object. Open empties the file and then holds
 * it in append mode for WriteLine. Close drops the handle but not the path, which lets
 * WriteToLastFile and LastOrNewPath reach the log after the run.
 */
#include "downloader/download_log.h"

#include <filesystem>

#include "downloader/program_version.h"
#include "foundation/cdate.h"

CDownloadLog::~CDownloadLog()
{
    Close();
}

bool CDownloadLog::Open(const char* path)
{
    Close();
    // Kept even when the opening below fails, so WriteToLastFile still tries this file; a null
    // path forgets the last one.
    m_path = path ? path : "";
    std::FILE* replaced = path ? std::fopen(path, "w") : nullptr;
    if (!replaced)
        return false;
    std::fclose(replaced);
    m_file = std::fopen(path, "a");
    return m_file != nullptr;
}

void CDownloadLog::WriteLine(const char* text)
{
    if (!m_file || !text)
        return;
    std::fputs(text, m_file);
    std::fflush(m_file);
}

void CDownloadLog::WriteToLastFile(const char* text)
{
    if (m_file || m_path.empty() || !text) {
        WriteLine(text);
        return;
    }
    if (std::FILE* file = std::fopen(m_path.c_str(), "a")) {
        std::fputs(text, file);
        std::fclose(file);
    }
}

std::string CDownloadLog::LastOrNewPath(const std::string& tempFolder)
{
    if (m_path.empty() && !tempFolder.empty())
        m_path = PathForNow(tempFolder);
    return m_path;
}

void CDownloadLog::Close()
{
    if (m_file)
        std::fclose(m_file);
    m_file = nullptr;
}

std::string CDownloadLog::PathForNow(const std::string& tempFolder)
{
    CDate today;
    today.SetToday();
    char day[16] = {};
    today.CharDateNS(day);
    std::string time = GetCurrentTimeText();
    // Hour and minute are characters 0-1 and 3-4 of the time text, so 14:05 ends the stem with
    // "_1405".
    const std::string stem = tempFolder + "/pulldockLog" + day + "_" + time.substr(0, 2) + time.substr(3, 2);
    // A run started in the same minute as another keeps that run's log: "_2", "_3", ...
    std::string path = stem + ".txt";
    std::error_code error;
    // With an error code, exists gives false on failure instead of throwing, so an unreadable
    // folder ends the loop.
    for (int run = 2; std::filesystem::exists(path, error); ++run)
        path = stem + "_" + std::to_string(run) + ".txt";
    return path;
}

CDownloadLog& GetDownloadLog()
{
    static CDownloadLog log;
    return log;
}
