#pragma once
// What the downloader talks to: one reader per quote source, tried in a fixed order
// until one answers, so a source that is down or does not know a security is covered
// by the next.

#include <functional>
#include <memory>
#include <set>
#include <span>
#include <string>
#include <vector>

#include "web/share_data_web_reader.h"

class CShareDataWebReaderChain {
public:
    // Yahoo, Google, Bloomberg, then the Yahoo UK-server reader; each given the code map.
    CShareDataWebReaderChain(CRequiresUpdateList* codeMap, const std::string& dataFolder);
    // The given readers in order (null entries are skipped).
    CShareDataWebReaderChain(
        std::vector<std::unique_ptr<CShareDataWebReader>> readers, CRequiresUpdateList* codeMap);

    bool DownloadLatestPrice(const char* path, bool applyTimeShift, const char* code, const char* name,
        char* pageBuffer, size_t pageBufferLength, QuoteRecord* quote, bool* closeFlag, CDate* date,
        std::string* timeText);
    bool DownloadHistoryToFile(const char* path, const char* code, const char* name, const CDate& from,
        const CDate& to, CDate* oldest, CDate* newest, size_t startIndex = 0);
    // The first reader that answers, then, when its history ends more than one weekday
    // before the to date, the later readers for the missing days.
    bool DownloadHistoryToDayFiles(CDayUpdateFileSet& files, const char* code, const char* name,
        const CDate& from, const CDate& to, CDate* oldest, CDate* newest);

    // Told once of each host that stopped answering and is not asked again by this chain.
    void SetStallReport(std::function<void(const std::string& host)> report) { m_stallReport = std::move(report); }
    bool HasStalledSource() const { return !m_stalledHosts.empty(); }
    // The rows the last DownloadHistoryToFile refused, of every source it asked.
    const std::vector<RefusedHistoryRow>& HistoryRefusals() const { return m_refusedRows; }
    // Those of the source whose history was taken: the days missing from it.
    std::span<const RefusedHistoryRow> AnswerRefusals() const
    {
        return std::span(m_refusedRows).last(m_answerRefusals);
    }
    // A request that no reader could serve met a source answering with a server error.
    bool HasServerErrors() const { return m_serverErrors; }

    size_t Size() const { return m_readers.size(); }
    CShareDataWebReader* Reader(size_t index) const { return m_readers[index].get(); }

private:
    bool LatestPrice(const char* path, bool applyTimeShift, const char* code, const char* name,
        char* pageBuffer, size_t pageBufferLength, QuoteRecord* quote, bool* closeFlag, CDate* date,
        std::string* timeText);
    bool HistoryToFile(const char* path, const char* code, const char* name, const CDate& from,
        const CDate& to, CDate* oldest, CDate* newest, size_t startIndex);
    bool HistoryToDayFiles(CDayUpdateFileSet& files, const char* code, const char* name,
        const CDate& from, const CDate& to, CDate* oldest, CDate* newest);
    // Passes on the hosts that stalled since the last look, and notes a failed
    // request's server errors; the result is unchanged.
    bool ReportStalls(bool result);

    std::vector<std::unique_ptr<CShareDataWebReader>> m_readers;
    std::function<void(const std::string&)> m_stallReport;
    std::set<std::string> m_stalledHosts;
    std::vector<RefusedHistoryRow> m_refusedRows;
    size_t m_answerRefusals = 0;
    bool m_serverErrors = false;
};
