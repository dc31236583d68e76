#pragma once
// The parameter record that ties a price reader to one quote source's pages (hosts,
// paths, query keys, markers, page size, market times), loaded from its ".cfg" file.

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

class CDate;

// The longest quote and history query texts the readers send; longer ones are refused.
inline constexpr size_t kMaxQuoteQuery = 79;
inline constexpr size_t kMaxHistoryQuery = 255;

class CWebReaderParams {
public:
    static constexpr uint32_t kMagic = 0x0AFF528D;
    static constexpr size_t kMaxExtras = 16;
    static constexpr int32_t kDefaultPageBufferSize = 160000;

    // Every field of the file, in file order. Required texts are never absent; an
    // empty one counts as missing where a text must be present.
    struct Fields {
        std::string userAgent, browserUrl, userMessage;
        uint8_t stopFlag = 0;
        std::string historyHost, historyPath, codeKey;
        std::string fromMonthKey, fromDayKey, fromYearKey, toMonthKey, toDayKey, toYearKey;
        int8_t fromMonthOffset = 0, fromDayOffset = 0, fromYearOffset = 0;
        int8_t toMonthOffset = 0, toDayOffset = 0, toYearOffset = 0;
        std::vector<std::string> extras;
        std::string priceMarker, altPriceMarker, priceEndMarker, timeMarker, timeEndMarker;
        std::string valuePrefix, valueSuffix;
        std::string quoteHost, quotePath, quoteCodeKey, quoteExtra1, quoteExtra2, volumeMarker;
        int32_t pageBufferSize = 0;
        int16_t timeShiftMinutes = 0, reserved = 0, closeMinute = 0, openMinute = 0;
        std::array<std::optional<std::string>, 6> optional;
    };

    // False (and the record unchanged) for a missing file, another magic number, more than
    // 16 extras, a cut file, or a required text without its terminating NUL.
    bool Load(const char* path);
    bool LoadFromBytes(const std::string& bytes);
    // The file layout of the record; false when a text is longer than 254 characters
    // or there are more than 16 extras.
    bool Serialize(std::string& bytes) const;
    bool Save(const char* path) const;

    const Fields& GetFields() const { return m_f; }
    Fields& MutableFields() { return m_f; }
    bool IsLoaded() const { return m_loaded; }

    const std::string& GetUserAgent() const { return m_f.userAgent; }
    const std::string& GetUserMessage() const { return m_f.userMessage; }
    const std::string& GetBrowserUrl() const { return m_f.browserUrl; }
    bool GetStopFlag() const { return m_f.stopFlag != 0; }
    const std::string& GetHistoryHost() const { return m_f.historyHost; }
    const std::string& GetHistoryPath() const { return m_f.historyPath; }
    const std::string& GetQuoteHost() const { return m_f.quoteHost; }
    const std::string& GetQuotePagePath() const { return m_f.quotePath; }
    const std::string& GetPriceMarker() const { return m_f.priceMarker; }
    const std::string& GetAltPriceMarker() const { return m_f.altPriceMarker; }
    const std::string& GetPriceEndMarker() const { return m_f.priceEndMarker; }
    const std::string& GetTimeMarker() const { return m_f.timeMarker; }
    const std::string& GetTimeEndMarker() const { return m_f.timeEndMarker; }
    const std::string& GetValuePrefix() const { return m_f.valuePrefix; }
    const std::string& GetValueSuffix() const { return m_f.valueSuffix; }
    const std::string& GetVolumeMarker() const { return m_f.volumeMarker; }
    int GetTimeShiftMinutes() const { return m_f.timeShiftMinutes; }
    int GetCloseMinute() const { return m_f.closeMinute; }
    int GetOpenMinute() const { return m_f.openMinute; }
    size_t GetExtraCount() const { return m_f.extras.size(); }
    // Null at or past the count.
    const char* GetExtra(size_t index) const;
    // 160000 when the stored size is not in 1..100000000.
    int32_t GetPageBufferSize() const;

    void SetQuoteHost(const std::string& host) { m_f.quoteHost = host; }
    void SetHistoryHost(const std::string& host) { m_f.historyHost = host; }
    void SetTimeShiftMinutes(int minutes) { m_f.timeShiftMinutes = static_cast<int16_t>(minutes); }

    // Query texts to append to a page path. Each is stored in out only when it is
    // shorter than the capacity (the out text is otherwise left as it was); the
    // symbol is percent-encoded.
    bool BuildHistoryQuery(
        const char* symbol, const CDate& from, const CDate& to, std::string& out, size_t capacity) const;
    // The extras as "&item" each, as history queries end.
    std::string ExtrasQuery() const;
    bool BuildQuoteQuery(const char* symbol, std::string& out, size_t capacity) const;
    bool BuildCodeQuery(const char* symbol, std::string& out, size_t capacity) const;

    // The path of a parameter file in the folder; fetched from the maker's server unless
    // the file there was changed today (always, with refetch). False when the fetch
    // failed (an older copy may still be at the path).
    static bool GetDailyParameterFile(
        const char* fileName, const std::string& folder, std::string* path, bool refetch = false);
    // Loads the parameter file from the folder. A copy there that does not read whole
    // (cut short or damaged) is fetched again once and read again, so that a bad copy
    // of the day is not used or kept until tomorrow; the lines for the log that say
    // so are added to notes. False without a whole record.
    bool LoadOrFetchAgain(const char* fileName, const std::string& folder, std::vector<std::string>* notes);

private:
    Fields m_f;
    bool m_loaded = false;
};
