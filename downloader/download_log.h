#pragma once
// The log file of one end-of-day run ("temp/pulldockLog{ddmmyyyy}_{hhmm}.txt"):
// every line is flushed as it is written, so a run cut short leaves what it did.

#include <cstdio>
#include <string>

class CDownloadLog {
public:
    CDownloadLog() = default;
    ~CDownloadLog();
    CDownloadLog(const CDownloadLog&) = delete;
    CDownloadLog& operator=(const CDownloadLog&) = delete;

    // Opens the file for writing, replacing it, and keeps the path. Lines are
    // appended, so that a main program started meanwhile, writing its output to
    // the same file, and this log do not write over each other.
    bool Open(const char* path);
    // Writes the text as it is (callers end their lines) when open.
    void WriteLine(const char* text);
    // Adds the text to the file of the last run, open or already closed; nothing
    // when no run has opened one.
    void WriteToLastFile(const char* text);
    // The file of the last run; when no run has opened one, the file of a run
    // starting now in the temp folder, which then counts as the last. Empty
    // without a temp folder.
    std::string LastOrNewPath(const std::string& tempFolder);
    // Closing twice does nothing the second time.
    void Close();
    bool IsOpen() const { return m_file != nullptr; }
    const std::string& GetPath() const { return m_path; }

    // The log of a run starting now, in the temp folder; a name an earlier run of the
    // same minute took gets "_2", "_3", ... before ".txt".
    static std::string PathForNow(const std::string& tempFolder);

private:
    std::FILE* m_file = nullptr;
    std::string m_path;
};

// The process's one log.
CDownloadLog& GetDownloadLog();
