#pragma once
// The reader of one web quote source: turns a security's code into the source's symbol,
// fetches its quote page or price history, finds price, volume and time by the markers
// of the source's parameter record, and writes the downloader's files.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "foundation/cdate.h"
#include "web/history_screening.h"
#include "web/web_connection.h"
#include "web/web_reader_params.h"

class CDayUpdateFileSet;
class CGrowableBuffer;
class CRequiresUpdateList;
class CTimeOfDay;

struct QuoteRecord {
    float price = 0;
    int32_t volume = 0;
};

class CShareDataWebReader {
public:
    // A host that times out this many requests in a row is not asked again by this reader.
    static constexpr int kStallLimit = 3;

    virtual ~CShareDataWebReader();
    CShareDataWebReader(const CShareDataWebReader&) = delete;
    CShareDataWebReader& operator=(const CShareDataWebReader&) = delete;

    // Fetches the latest price and writes it to the latest-price file at path.
    virtual bool DownloadLatestPrice(const char* path, bool applyTimeShift, const char* code,
        const char* name, char* pageBuffer, size_t pageBufferLength, QuoteRecord* quote, bool* closeFlag,
        CDate* date, std::string* timeText);
    // Stores the source's history file at path, less the rows refused (HistoryRefusals);
    // out: the oldest and newest dates kept. A history left with no row fails.
    virtual bool DownloadHistoryToFile(const char* path, const char* code, const char* name,
        const CDate& from, const CDate& to, CDate* oldest, CDate* newest);
    virtual bool DownloadHistoryToBuffer(
        CGrowableBuffer& buffer, const char* code, const char* name, const CDate& from, const CDate& to);
    // Spreads the history's closes over the day files of their dates.
    virtual bool DownloadHistoryToDayFiles(CDayUpdateFileSet& files, const char* code, const char* name,
        const CDate& from, const CDate& to, CDate* oldest, CDate* newest);
    // The latest price without a file; true when its date is valid.
    virtual bool GetLatestPrice(const char* code, const char* name, CDate* date, CTimeOfDay* time,
        QuoteRecord* quote, bool* closeFlag);

    virtual bool FindPriceInText(const char* text, size_t length, double* price) const;
    virtual bool FindPriceTimeInText(
        const char* text, size_t length, std::string* time, size_t capacity) const;
    // Offset of the time in the text, or -1.
    virtual long FindTimeInText(const char* text, size_t length, std::string* time, size_t capacity) const;
    virtual bool FindVolumeInText(const char* text, size_t length, int32_t* volume) const;

    // The code map is the caller's and must outlive the reader; null for none.
    void SetCodeMap(CRequiresUpdateList* codeMap) { m_codeMap = codeMap; }
    // 44 (UK) or 1 (US); the installation's region unless set.
    void SetCountryCode(int code) { m_countryCode = code; }
    const CWebReaderParams& Params() const { return m_params; }
    // The hosts of this source that stopped answering (see kStallLimit).
    std::vector<std::string> StalledHosts() const;
    // The last request of its quote or history host was answered with a server
    // error (HTTP 500 and above): the source is there but cannot serve.
    bool LastAnswerWasServerError() const;
    const std::string& UpdateFolder() const { return m_updateFolder; }
    // The rows the last DownloadHistoryToFile took out of what the source served.
    const std::vector<RefusedHistoryRow>& HistoryRefusals() const { return m_refusedRows; }
    // What loading the parameter file came to when its copy was damaged, for the log.
    const std::vector<std::string>& ParameterFileNotes() const { return m_parameterNotes; }

protected:
    enum class HistoryForm { None, SqlDates, DashDates };

    // The data folder holds "temp" (parameter files) and "update/pt" (day files).
    explicit CShareDataWebReader(const std::string& dataFolder);

    // Fetches the parameter file at most once a day, loads it (or an older copy; a
    // damaged one is fetched again), and makes the connections; without a record the
    // reader fails every request.
    void LoadParameters(const char* fileName, bool historyConnection);
    void CreateConnections(bool history);
    bool IsUKRegion() const { return m_countryCode == 44; }

    virtual std::string SourceSymbol(const char* code, const char* name) = 0;
    // Whether a page's time text says the price is the day's close.
    virtual bool IsCloseText(const std::string& timeText) const = 0;
    virtual HistoryForm GetHistoryForm() const = 0;
    virtual bool BuildHistoryQuery(
        const char* symbol, const CDate& from, const CDate& to, std::string* query) const;
    virtual bool RetriesWithPlainCode() const { return false; }
    virtual bool UsesAltPriceMarker() const { return false; }

    // Fetches the quote page into the buffer and reads price, volume and time text.
    bool FetchQuote(const std::string& symbol, char* pageBuffer, size_t pageBufferLength, QuoteRecord* quote,
        std::string* timeText);
    // historyPath and the history query of the symbol; empty when there is none.
    std::string HistoryObject(const char* symbol, const CDate& from, const CDate& to) const;

    const char* StoredSymbol(const char* code) const;
    void StoreSymbol(const char* code, const std::string& symbol);
    // Whether the quote page of the symbol names the security.
    bool QuotePageNames(const std::string& symbol, const char* name);

    CWebReaderParams m_params;
    std::unique_ptr<CWebConnection> m_history;
    std::unique_ptr<CWebConnection> m_quote;

private:
    // Steps shared by both latest-price operations: symbol, quote, close flag, date.
    bool ReadLatest(const char* code, const char* name, bool applyTimeShift, bool retry, char* pageBuffer,
        size_t pageBufferLength, QuoteRecord* quote, bool* closeFlag, CDate* date, std::string* timeText,
        int* hours, int* minutes);
    bool HistoryToFile(const char* path, const char* symbol, const CDate& from, const CDate& to,
        CDate* oldest, CDate* newest);
    // Takes the refused rows out of the file; false, and the file removed, when none is left.
    bool KeepSoundRows(const char* path, CDate* oldest, CDate* newest);

    std::string m_dataFolder;
    std::string m_tempFolder;
    std::string m_updateFolder;
    CRequiresUpdateList* m_codeMap = nullptr;
    int m_countryCode;
    std::vector<std::string> m_parameterNotes;
    std::vector<RefusedHistoryRow> m_refusedRows;
};
