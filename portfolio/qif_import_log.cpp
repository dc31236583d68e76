/*
 * Collects the messages of one import, passing the first ones to the screen and all of them to a
 * log file that is opened with the first message. Add counts and distributes them, and Finish must
 * come last, as it writes the summary and commits the file. QIFImportSummary then builds the
 * closing text from the converter's result and the reasons kept here.
 */
#include "portfolio/qif_import_log.h"

#include <cstdio>

#include "foundation/atomic_file.h"
#include "foundation/text_export.h"
#include "portfolio/qif_converter.h"

std::string QIFImportLog::PathFor(const std::string& destination)
{
    // For "trades.kvp" this gives "trades_001.kvp"; without its last 8 characters and with the new
    // ending it becomes "trades_import.log".
    const std::string further = MakeImportFileName(destination, 1); // "<stem>_001.kvp"
    return further.substr(0, further.size() - std::string("_001.kvp").size()) + "_import.log";
}

QIFImportLog::QIFImportLog(std::string path, std::function<void(const std::string&)> screen)
    : m_path(std::move(path))
    , m_screen(std::move(screen))
{
}

// Defined here because the header only declares AtomicFile, and unique_ptr needs the complete type
// to delete it.
QIFImportLog::~QIFImportLog() = default;

void QIFImportLog::Write(const std::string& text)
{
    // A failed opening is final: later lines are dropped without another try, and Finish returns
    // false.
    if (m_failed)
        return;
    if (!m_file) {
        m_file = std::make_unique<AtomicFile>(m_path);
        m_failed = m_file->Open("wb") == nullptr;
        if (m_failed)
            return;
    }
    std::fputs(Cp1252ToUtf8(text).c_str(), m_file->File());
    std::fputc('\n', m_file->File());
}

void QIFImportLog::Add(const std::string& text, bool skip)
{
    ++m_lines;
    m_skips += skip ? 1 : 0;
    if (skip && m_reasons.size() < static_cast<std::size_t>(kReasonsKept))
        m_reasons.push_back(text);
    if (m_lines <= kScreenLines)
        m_screen(text);
    else if (m_lines == kScreenLines + 1)
        m_screen("The further messages of this QIF import are in " + m_path);
    Write(text);
}

bool QIFImportLog::Finish(const std::string& summary)
{
    // No file object means that Add was never called, so no log is created just for a summary.
    if (!m_file)
        return false;
    Write(summary);
    return !m_failed && m_file->Commit();
}

std::string CountOfRecords(int count)
{
    return std::to_string(count) + (count == 1 ? " record" : " records");
}

std::string QIFImportSummary(const QIFImportResult& result, const QIFImportLog& log, bool logWritten)
{
    std::string summary = CountOfRecords(result.imported) + (result.imported == 1 ? " was" : " were")
        + " imported and " + std::to_string(result.skipped) + " skipped.";
    if (result.cancelled)
        summary = "The QIF import was cancelled. " + summary;
    if (result.failed > 0)
        summary += "\n" + std::to_string(result.failed)
            + (result.failed == 1 ? " portfolio file of this import was" : " portfolio files of this import were")
            + " not written.";
    if (!log.FirstReasons().empty()) {
        // With 8 skips and 5 reasons kept the heading says "first"; with 3 skips the list is
        // complete.
        summary += static_cast<long long>(log.FirstReasons().size()) < log.SkipCount()
            ? "\n\nThe first reasons:"
            : "\n\nThe reasons:";
        for (const std::string& reason : log.FirstReasons())
            summary += "\n" + reason;
    }
    if (logWritten)
        summary += "\n\nThe full list is in " + log.Path();
    return summary;
}
