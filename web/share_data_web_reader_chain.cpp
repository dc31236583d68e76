/*
 * Asks an ordered list of quote readers in turn until one serves the request. Each public download
 * runs its private counterpart to the end and hands the result to ReportStalls, which then looks
 * over the readers for stalled hosts and server errors. Latest prices and file histories stop at
 * the first success, while day-file histories may go on to a later reader to fill the end of the
 * range. Refused rows are kept from one file history to the next, and stalled hosts and the server
 * error flag for the life of the chain.
 */
#include "web/share_data_web_reader_chain.h"

#include "web/share_data_web_reader_bloomberg.h"
#include "web/share_data_web_reader_google.h"
#include "web/share_data_web_reader_yahoo.h"
#include "web/share_data_web_reader_yahoo_uk_server.h"

namespace {

std::vector<std::unique_ptr<CShareDataWebReader>> SourceReaders(const std::string& dataFolder)
{
    std::vector<std::unique_ptr<CShareDataWebReader>> readers;
    readers.push_back(std::make_unique<CShareDataWebReaderYahoo>(dataFolder));
    readers.push_back(std::make_unique<CShareDataWebReaderGoogle>(dataFolder));
    readers.push_back(std::make_unique<CShareDataWebReaderBloomberg>(dataFolder));
    readers.push_back(std::make_unique<CShareDataWebReaderYahooUKServer>(dataFolder));
    return readers;
}

} // namespace

CShareDataWebReaderChain::CShareDataWebReaderChain(
    CRequiresUpdateList* codeMap, const std::string& dataFolder)
    : CShareDataWebReaderChain(SourceReaders(dataFolder), codeMap)
{
}

CShareDataWebReaderChain::CShareDataWebReaderChain(
    std::vector<std::unique_ptr<CShareDataWebReader>> readers, CRequiresUpdateList* codeMap)
    : m_readers(std::move(readers))
{
    for (auto& reader : m_readers)
        if (reader)
            reader->SetCodeMap(codeMap);
}

bool CShareDataWebReaderChain::ReportStalls(bool result)
{
    for (const auto& reader : m_readers) {
        if (!reader)
            continue;
        // The insert comes first in the test, so a host is recorded even when no report is set,
        // and two readers naming the same host lead to one call. A report set later is not told of
        // hosts already recorded.
        for (const std::string& host : reader->StalledHosts())
            if (m_stalledHosts.insert(host).second && m_stallReport)
                m_stallReport(host);
        // The flag is never cleared once set. A request that succeeds does not set it, even if an
        // earlier reader met a server error on the way.
        m_serverErrors = m_serverErrors || (!result && reader->LastAnswerWasServerError());
    }
    return result;
}

bool CShareDataWebReaderChain::DownloadLatestPrice(const char* path, bool applyTimeShift, const char* code,
    const char* name, char* pageBuffer, size_t pageBufferLength, QuoteRecord* quote, bool* closeFlag,
    CDate* date, std::string* timeText)
{
    return ReportStalls(LatestPrice(
        path, applyTimeShift, code, name, pageBuffer, pageBufferLength, quote, closeFlag, date, timeText));
}

bool CShareDataWebReaderChain::DownloadHistoryToFile(const char* path, const char* code, const char* name,
    const CDate& from, const CDate& to, CDate* oldest, CDate* newest, size_t startIndex)
{
    return ReportStalls(HistoryToFile(path, code, name, from, to, oldest, newest, startIndex));
}

bool CShareDataWebReaderChain::DownloadHistoryToDayFiles(CDayUpdateFileSet& files, const char* code,
    const char* name, const CDate& from, const CDate& to, CDate* oldest, CDate* newest)
{
    return ReportStalls(HistoryToDayFiles(files, code, name, from, to, oldest, newest));
}

bool CShareDataWebReaderChain::LatestPrice(const char* path, bool applyTimeShift, const char* code,
    const char* name, char* pageBuffer, size_t pageBufferLength, QuoteRecord* quote, bool* closeFlag,
    CDate* date, std::string* timeText)
{
    for (auto& reader : m_readers)
        if (reader
            && reader->DownloadLatestPrice(path, applyTimeShift, code, name, pageBuffer, pageBufferLength,
                quote, closeFlag, date, timeText))
            return true;
    return false;
}

bool CShareDataWebReaderChain::HistoryToFile(const char* path, const char* code, const char* name,
    const CDate& from, const CDate& to, CDate* oldest, CDate* newest, size_t startIndex)
{
    m_refusedRows.clear();
    m_answerRefusals = 0;
    for (size_t i = startIndex; i < m_readers.size(); ++i) {
        if (!m_readers[i])
            continue;
        const bool fetched = m_readers[i]->DownloadHistoryToFile(path, code, name, from, to, oldest, newest);
        const auto& refused = m_readers[i]->HistoryRefusals();
        // Holds the count for the latest reader asked, whose rows go at the end of m_refusedRows.
        // If the first reader fails with 2 refused rows and the second succeeds with 3, the list
        // holds 5 and AnswerRefusals gives the last 3.
        m_answerRefusals = refused.size();
        m_refusedRows.insert(m_refusedRows.end(), refused.begin(), refused.end());
        if (fetched)
            return true;
    }
    // No history was taken, so AnswerRefusals must be empty; m_refusedRows still holds the rows of
    // the readers that failed.
    m_answerRefusals = 0;
    return false;
}

bool CShareDataWebReaderChain::HistoryToDayFiles(CDayUpdateFileSet& files, const char* code,
    const char* name, const CDate& from, const CDate& to, CDate* oldest, CDate* newest)
{
    CDate first, last;
    size_t answered = 0;
    while (answered < m_readers.size()
        && !(m_readers[answered]
            && m_readers[answered]->DownloadHistoryToDayFiles(files, code, name, from, to, &first, &last)))
        ++answered;
    // The callers' oldest and newest are left untouched when no reader answers, as the dates went
    // into locals.
    if (answered == m_readers.size())
        return false;
    if (oldest)
        *oldest = first;
    if (newest)
        *newest = last;
    // A difference of 1 is accepted as complete: with last at 100, a to date of 101 returns here
    // and 102 goes on to the fill.
    if (!(last < to) || to.ToIntValue() - last.ToIntValue() <= 1)
        return true;
    CDate fillFrom = last;
    fillFrom.SetAtNextNonWeekendDay();
    for (size_t i = answered + 1; i < m_readers.size(); ++i) {
        if (m_readers[i]
            && m_readers[i]->DownloadHistoryToDayFiles(files, code, name, fillFrom, to, &first, &last)) {
            if (oldest)
                *oldest = first;
            if (newest)
                *newest = last;
            break;
        }
    }
    // The first answer stands even if no later reader can fill the gap, so a failed fill is still
    // a success.
    return true;
}
