#pragma once
// What one QIF import reports. Every line goes to the import's log file; only
// the first few reach the program's message window, so an import of a large
// file that refuses every record cannot flood the window or hold the program.
// The first reasons for skipped records are kept for the box at the end.

#include <functional>
#include <memory>
#include <string>
#include <vector>

class AtomicFile;
struct QIFImportResult;

class QIFImportLog {
public:
    static constexpr int kScreenLines = 20;
    static constexpr int kReasonsKept = 5;

    // The log file of an import to destination: beside it, "<name>_import.log".
    static std::string PathFor(const std::string& destination);

    // screen shows a line in the message window.
    QIFImportLog(std::string path, std::function<void(const std::string&)> screen);
    ~QIFImportLog();

    void Add(const std::string& text, bool skip);
    // Ends the file with the summary line and puts it in place (only when
    // something was written); false when the file could not be written.
    bool Finish(const std::string& summary);

    const std::string& Path() const { return m_path; }
    const std::vector<std::string>& FirstReasons() const { return m_reasons; }
    long long LineCount() const { return m_lines; }
    long long SkipCount() const { return m_skips; }

private:
    void Write(const std::string& text);

    std::string m_path;
    std::function<void(const std::string&)> m_screen;
    std::unique_ptr<AtomicFile> m_file;
    bool m_failed = false;
    long long m_lines = 0;
    long long m_skips = 0;
    std::vector<std::string> m_reasons;
};

// "1 record" or "N records".
std::string CountOfRecords(int count);

// "N records were imported and M skipped." and what the user should know
// besides: a cancel, files not written, the first reasons and the log file.
std::string QIFImportSummary(const QIFImportResult& result, const QIFImportLog& log, bool logWritten);
