/*
 * Carries one web quote source from request to stored result, leaving the symbol, the close
 * wording and the history format to derived classes. LoadParameters has to come first, as its
 * record supplies the hosts, paths and markers and the connections are made from it. A
 * latest-price call goes through ReadLatest, which has FetchQuote download the page and scan a
 * window at each marker, then settles the close flag and date. A history call gets its request
 * from HistoryObject and then stores a screened file, fills a buffer or spreads closes over day
 * files. The record and the connections are shared by these calls.
 */
#include "web/share_data_web_reader.h"

#include <cstdio>
#include <cstring>
#include <set>
#include <vector>

#include "downloader/files/binary_reader.h"
#include "downloader/files/day_update_file_set.h"
#include "downloader/files/latest_price_file.h"
#include "downloader/files/requires_update_list.h"
#include "foundation/atomic_file.h"
#include "foundation/data_folder_layout.h"
#include "foundation/growable_buffer.h"
#include "foundation/install_region.h"
#include "foundation/time_of_day.h"
#include "web/history_csv.h"
#include "web/history_screening.h"
#include "web/quote_page_check.h"
#include "web/quote_scanners.h"
#include "web/web_helpers.h"
#include "web/web_page_text.h"
#include "web/web_settings.h"

namespace {

// Bounds each search to the text near its marker, so that an unrelated number further down the
// page is not picked up.
constexpr size_t kScanWindow = 512;
constexpr size_t kPageTimeCapacity = 40;
constexpr size_t kMaxCloseTimeText = 39;
constexpr int kHistoryBufferSize = 1000000;
constexpr size_t kMaxHistoryLine = 255;

// The text from the first occurrence of the marker on, the marker included (a
// scanner may need the character before a value), clipped to the window and to
// the bytes received; null when the marker is not in the page.
const char* WindowFrom(const std::string& page, const std::string& marker, size_t* length)
{
    // An empty marker is treated as missing, because find would otherwise match it at offset 0.
    // The length is left unset when null is returned, so callers test the pointer first.
    const size_t at = marker.empty() ? std::string::npos : page.find(marker);
    if (at == std::string::npos)
        return nullptr;
    *length = std::min(kScanWindow, page.size() - at);
    return page.data() + at;
}

// Parameter files fetched in this run, by path: each is fetched at most once per run.
std::set<std::string>& FetchedThisRun()
{
    // One set for the whole process, so readers made one after another for the same data folder
    // share it.
    static std::set<std::string> fetched;
    return fetched;
}

} // namespace

CShareDataWebReader::CShareDataWebReader(const std::string& dataFolder)
    : m_dataFolder(dataFolder)
    , m_tempFolder(DataFolderLayout(dataFolder).TempDir())
    , m_updateFolder(DataFolderLayout(dataFolder).PriceUpdateDir())
    , m_countryCode(GetInstallCountryCode())
{
}

CShareDataWebReader::~CShareDataWebReader() = default;

void CShareDataWebReader::LoadParameters(const char* fileName, bool historyConnection)
{
    std::string path = m_tempFolder + "/" + fileName;
    // Only a successful fetch is recorded; after a failed one the next load tries again. Loading
    // goes ahead either way, since an older copy may be on disk.
    if (!FetchedThisRun().count(path)
        && CWebReaderParams::GetDailyParameterFile(fileName, m_tempFolder, &path))
        FetchedThisRun().insert(path);
    // Without a loaded record there are no hosts to connect to. Both connections then stay as they
    // were, null in a new reader, and the requests below fail on that.
    if (m_params.LoadOrFetchAgain(fileName, m_tempFolder, &m_parameterNotes))
        CreateConnections(historyConnection);
}

void CShareDataWebReader::CreateConnections(bool history)
{
    // A source that stalls every answer would otherwise cost the whole time-out on
    // every security of the run.
    const auto connect = [this](const std::string& host) {
        auto connection = std::make_unique<CWebConnection>(
            m_params.GetUserAgent().c_str(), host.c_str(), nullptr, nullptr, 0, GetQuoteSourceTimeouts());
        connection->SetStallLimit(kStallLimit);
        // The result is not checked here: the connection object is kept even if connecting fails,
        // and a failure shows up in the later requests.
        connection->Connect();
        return connection;
    };
    m_quote = connect(m_params.GetQuoteHost());
    // Dropped first so that a reload without history leaves no connection to an earlier host;
    // HistoryObject takes null as "no history".
    m_history.reset();
    if (history)
        m_history = connect(m_params.GetHistoryHost());
}

std::vector<std::string> CShareDataWebReader::StalledHosts() const
{
    std::vector<std::string> hosts;
    // Either pointer may be null. The two connections are judged separately, so a host used for
    // both quotes and history can appear twice.
    for (const CWebConnection* connection : { m_quote.get(), m_history.get() })
        if (connection && connection->HasStalled())
            hosts.push_back(connection->GetHost());
    return hosts;
}

bool CShareDataWebReader::LastAnswerWasServerError() const
{
    constexpr long kFirstServerError = 500;
    for (const CWebConnection* connection : { m_quote.get(), m_history.get() })
        if (connection && connection->LastStatus() >= kFirstServerError)
            return true;
    return false;
}

const char* CShareDataWebReader::StoredSymbol(const char* code) const
{
    // Null when no code map was set; StoreSymbol then does nothing, so a found symbol is not
    // remembered.
    return m_codeMap ? m_codeMap->GetReaderCode(code) : nullptr;
}

void CShareDataWebReader::StoreSymbol(const char* code, const std::string& symbol)
{
    if (m_codeMap)
        m_codeMap->SetReaderCode(code, symbol.c_str());
}

bool CShareDataWebReader::QuotePageNames(const std::string& symbol, const char* name)
{
    // The null test matters: given no connection, QuotePageMentionsName would open one of its own
    // instead of failing.
    return m_quote && QuotePageMentionsName(symbol.c_str(), name, m_params, m_quote.get());
}

bool CShareDataWebReader::FindPriceInText(const char* text, size_t length, double* price) const
{
    // This and the three finders below are the defaults; FetchQuote calls the price, volume and
    // time-text ones virtually, so a derived reader can replace one for its page layout.
    return quotescan::FindPrice(text, length, price);
}

bool CShareDataWebReader::FindPriceTimeInText(
    const char* text, size_t length, std::string* time, size_t capacity) const
{
    return quotescan::FindPriceTime(text, length, time, capacity, quotescan::FindTime);
}

long CShareDataWebReader::FindTimeInText(
    const char* text, size_t length, std::string* time, size_t capacity) const
{
    return quotescan::FindTime(text, length, time, capacity);
}

bool CShareDataWebReader::FindVolumeInText(const char* text, size_t length, int32_t* volume) const
{
    return quotescan::FindVolume(text, length, volume);
}

// Price and time are required, volume is optional. The quote is filled in step by step, so after a
// false return it may already hold a price and volume that should not be used.
bool CShareDataWebReader::FetchQuote(const std::string& symbol, char* pageBuffer, size_t pageBufferLength,
    QuoteRecord* quote, std::string* timeText)
{
    std::string query;
    if (symbol.empty() || !m_quote || !pageBuffer
        || !m_params.BuildQuoteQuery(symbol.c_str(), query, kMaxQuoteQuery + 1))
        return false;
    std::string path = m_params.GetQuotePagePath() + query;
    // Asks for no more than the caller's buffer holds, even when the record names a larger page
    // size.
    size_t want = std::min(static_cast<size_t>(m_params.GetPageBufferSize()), pageBufferLength);
    size_t received = 0;
    if (!m_quote->DownloadToBuffer(path.c_str(), pageBuffer, want, &received))
        return false;
    // Only the bytes received are the page.
    const std::string page(pageBuffer, received);
    const CWebReaderParams& p = m_params;
    // The price markers and the value prefix and suffix must all be set, even for readers that
    // never use the alternative search below.
    if (p.GetPriceMarker().empty() || p.GetPriceEndMarker().empty() || p.GetValuePrefix().empty()
        || p.GetValueSuffix().empty())
        return false;

    size_t length = 0;
    double price = 0;
    const char* window = WindowFrom(page, p.GetPriceMarker(), &length);
    // The second search runs only if the first gave no price, the symbol has more than five
    // characters and the reader opts in.
    if ((!window || !FindPriceInText(window, length, &price)) && symbol.size() > 5 && UsesAltPriceMarker()) {
        CWebPageText text;
        text.AdoptBuffer(page.data(), page.size());
        price = text.FindValueBetweenMarkers(p.GetAltPriceMarker().c_str(), p.GetPriceEndMarker().c_str(),
            p.GetValuePrefix().c_str(), p.GetValueSuffix().c_str());
    }
    quote->price = static_cast<float>(price);
    // Written as a negated comparison so that a NaN is refused along with zero and negative
    // prices.
    if (!(quote->price > 0))
        return false;

    // A missing volume marker or an unreadable volume leaves 0 and does not fail the quote.
    quote->volume = 0;
    window = WindowFrom(page, p.GetVolumeMarker(), &length);
    if (window)
        FindVolumeInText(window, length, &quote->volume);

    if (p.GetTimeMarker().empty() || p.GetTimeEndMarker().empty())
        return false;
    window = WindowFrom(page, p.GetTimeMarker(), &length);
    return window && FindPriceTimeInText(window, length, timeText, kPageTimeCapacity);
}

// Tells its callers by the hours which kind of time was read: -1 means the page gave a close and
// timeText holds its own words, otherwise timeText is "hh:mm" and hours and minutes match it.
bool CShareDataWebReader::ReadLatest(const char* code, const char* name, bool applyTimeShift, bool retry,
    char* pageBuffer, size_t pageBufferLength, QuoteRecord* quote, bool* closeFlag, CDate* date,
    std::string* timeText, int* hours, int* minutes)
{
    if (!code || !quote || !closeFlag || !date || !timeText)
        return false;
    std::string symbol = SourceSymbol(code, name);
    std::string pageTime;
    if (!FetchQuote(symbol, pageBuffer, pageBufferLength, quote, &pageTime)) {
        // The second attempt uses the caller's own code, and is skipped when that is what was just
        // tried.
        if (!retry || symbol == code || !FetchQuote(code, pageBuffer, pageBufferLength, quote, &pageTime))
            return false;
        symbol = code;
    }
    *hours = *minutes = -1;
    *closeFlag = IsCloseText(pageTime);
    if (*closeFlag) {
        *timeText = pageTime.substr(0, kMaxCloseTimeText);
        // A close may be from an earlier day, so its date is read from the text; a running price
        // below is dated today.
        quotescan::DateFromTimeText(pageTime.c_str(), true, date);
        return true;
    }
    bool saysClose = false;
    int h = 0, m = 0;
    // The close flag it reports is ignored, because IsCloseText has already decided with the
    // source's own wording.
    quotescan::ParseTimeWithAmPm(pageTime.c_str(), &h, &m, &saysClose);
    if (applyTimeShift)
        quotescan::AddMinutesToTime(&h, &m, m_params.GetTimeShiftMinutes());
    bool london = symbol.find(".L") != std::string::npos || symbol.find(".l") != std::string::npos;
    // Compares minutes since midnight after any shift. With a close minute of 990, 16:35 is 995
    // and counts as the close, though timeText keeps the time. Only symbols containing ".L" or
    // ".l" are judged this way.
    if (h * 60 + m >= m_params.GetCloseMinute() && london)
        *closeFlag = true;
    char text[16];
    std::snprintf(text, sizeof text, "%02d:%02d", h, m);
    *timeText = text;
    *hours = h;
    *minutes = m;
    date->SetToday();
    return true;
}

bool CShareDataWebReader::DownloadLatestPrice(const char* path, bool applyTimeShift, const char* code,
    const char* name, char* pageBuffer, size_t pageBufferLength, QuoteRecord* quote, bool* closeFlag,
    CDate* date, std::string* timeText)
{
    int hours, minutes;
    if (!ReadLatest(code, name, applyTimeShift, RetriesWithPlainCode(), pageBuffer, pageBufferLength, quote,
            closeFlag, date, timeText, &hours, &minutes))
        return false;
    CLatestPriceFile file(path);
    // The file gets the word "close" in place of a time, while the caller's timeText keeps what
    // ReadLatest gave.
    file.Set(*date, *closeFlag ? "close" : timeText->c_str(), *closeFlag, quote->price, quote->volume, 0, 0);
    return file.Save();
}

bool CShareDataWebReader::GetLatestPrice(
    const char* code, const char* name, CDate* date, CTimeOfDay* time, QuoteRecord* quote, bool* closeFlag)
{
    std::vector<char> page(static_cast<size_t>(m_params.GetPageBufferSize()));
    std::string timeText;
    int hours, minutes;
    // Unlike DownloadLatestPrice, this applies the time shift in every case and never retries with
    // the plain code.
    if (!ReadLatest(code, name, true, false, page.data(), page.size(), quote, closeFlag, date, &timeText,
            &hours, &minutes))
        return false;
    // Negative hours mark a close, whose time can only come from the first 11 characters of the
    // page's text. A null time means the caller does not want it.
    if (time)
        *time = hours >= 0 ? CTimeOfDay(hours, minutes, 0) : CTimeOfDay(timeText.substr(0, 11).c_str());
    return date->Valid();
}

bool CShareDataWebReader::BuildHistoryQuery(
    const char* symbol, const CDate& from, const CDate& to, std::string* query) const
{
    return m_params.BuildHistoryQuery(symbol, from, to, *query, kMaxHistoryQuery + 1);
}

std::string CShareDataWebReader::HistoryObject(const char* symbol, const CDate& from, const CDate& to) const
{
    std::string query;
    // A non-empty result also guarantees that m_history exists, which is why the callers use it
    // without a test of their own.
    if (GetHistoryForm() == HistoryForm::None || !m_history || m_params.GetHistoryPath().empty()
        || !BuildHistoryQuery(symbol, from, to, &query))
        return {};
    return m_params.GetHistoryPath() + query;
}

bool CShareDataWebReader::HistoryToFile(
    const char* path, const char* symbol, const CDate& from, const CDate& to, CDate* oldest, CDate* newest)
{
    std::string object = HistoryObject(symbol, from, to);
    if (object.empty() || !m_history->DownloadToFile(object.c_str(), path))
        return false;
    // HistoryObject has already ruled out the form None, so anything but SQL dates is dash dates
    // here.
    bool sql = GetHistoryForm() == HistoryForm::SqlDates;
    // The file runs from newest to oldest, so its last date is the oldest day and its first date
    // the newest.
    CDate oldestDay = sql ? CSqlDateHistoryCsv::GetHistoryFileLastDate(path)
                          : CDashDateHistoryCsv::GetHistoryFileLastDate(path);
    CDate newestDay = sql ? CSqlDateHistoryCsv::GetHistoryFileFirstDate(path)
                          : CDashDateHistoryCsv::GetHistoryFileFirstDate(path);
    // A file whose ends cannot be read (empty, an error page, cut short) is no history
    // at all: the caller tells it by its dates.
    if (oldestDay.Valid() && newestDay.Valid() && !KeepSoundRows(path, &oldestDay, &newestDay))
        return false;
    if (oldest)
        *oldest = oldestDay;
    if (newest)
        *newest = newestDay;
    return true;
}

bool CShareDataWebReader::KeepSoundRows(const char* path, CDate* oldest, CDate* newest)
{
    std::string served;
    if (!BinaryReader::LoadFile(path, served))
        return false;
    CDate today;
    today.SetToday();
    ScreenedHistory screened = ScreenHistory(served, today);
    // Added to the list, not put in its place: a retry with the plain code screens a second file,
    // and the refusals of both attempts are kept. They are recorded before the file may be
    // removed, so a failure can still be explained.
    m_refusedRows.insert(m_refusedRows.end(), screened.refused.begin(), screened.refused.end());
    // The file is rewritten only if rows were refused. If no row is left or the rewrite fails, it
    // is removed, so that unscreened rows are not taken for history.
    if (screened.days.empty() || (!screened.refused.empty() && !WriteFileAtomically(path, screened.text))) {
        std::remove(path);
        return false;
    }
    *oldest = screened.Oldest();
    *newest = screened.Newest();
    return true;
}

bool CShareDataWebReader::DownloadHistoryToFile(const char* path, const char* code, const char* name,
    const CDate& from, const CDate& to, CDate* oldest, CDate* newest)
{
    // Cleared before the argument checks, so that even a call that fails at once does not show the
    // refusals of an earlier one.
    m_refusedRows.clear();
    if (!path || !code)
        return false;
    std::string symbol = SourceSymbol(code, name);
    if (HistoryToFile(path, symbol.c_str(), from, to, oldest, newest))
        return true;
    // The retry writes to the same path as the first attempt.
    return RetriesWithPlainCode() && symbol != code && HistoryToFile(path, code, from, to, oldest, newest);
}

bool CShareDataWebReader::DownloadHistoryToBuffer(
    CGrowableBuffer& buffer, const char* code, const char* name, const CDate& from, const CDate& to)
{
    if (!code)
        return false;
    // One attempt with the source's symbol: there is no retry with the plain code here, and the
    // rows are not screened.
    std::string object = HistoryObject(SourceSymbol(code, name).c_str(), from, to);
    return !object.empty() && m_history->DownloadToGrowableBuffer(object.c_str(), buffer);
}

bool CShareDataWebReader::DownloadHistoryToDayFiles(CDayUpdateFileSet& files, const char* code,
    const char* name, const CDate& from, const CDate& to, CDate* oldest, CDate* newest)
{
    // Both dates are reset first, so a failed download cannot leave the caller with dates from an
    // earlier one.
    if (oldest)
        *oldest = CDate();
    if (newest)
        *newest = CDate();
    CGrowableBuffer buffer(kHistoryBufferSize);
    if (GetHistoryForm() == HistoryForm::None || !DownloadHistoryToBuffer(buffer, code, name, from, to))
        return false;
    bool sql = GetHistoryForm() == HistoryForm::SqlDates;
    // The number of columns a row of each form must have; the close is the fifth, index 4, in
    // both.
    const size_t fieldCount = sql ? 7 : 6;
    auto readDate = [sql](const std::string& text) {
        CDate date;
        if (sql)
            date.SetFromSQLDate(text.c_str());
        else
            date.SetFromDDDashMonthDashYY(text.c_str());
        return date;
    };
    CDate today;
    today.SetToday();
    bool first = true;
    bool found = false;
    CDate lastDate;
    char line[kMaxHistoryLine + 1];
    while (!buffer.AtEnd()) {
        unsigned n = buffer.ReadLine(line, sizeof line);
        std::string text(line, n);
        while (!text.empty() && (text.back() == '\r' || text.back() == '\n'))
            text.pop_back();
        // Rows start with the digit of a date, so this passes over column headings and blank
        // lines.
        if (text.empty() || text[0] < '0' || text[0] > '9')
            continue;
        std::vector<std::string> fields = SplitCommaFields(text);
        CDate date = readDate(fields[0]);
        // The first dated row gives the newest day and also vouches for the format: with an
        // unreadable date or a wrong number of columns the loop ends before anything is written.
        if (first) {
            first = false;
            if (date.Valid() && newest)
                *newest = date;
            if (!date.Valid() || fields.size() != fieldCount)
                break;
        }
        // Set before the screening, so the oldest date reported is that of the last row read, even
        // if that row is refused.
        lastDate = date;
        // The rows a history file would refuse give no day file a close either.
        if (HistoryRowProblem(fields, fieldCount, today, nullptr))
            continue;
        // Counts the row as found even if no day file can be had for its date.
        found = true;
        if (CDayUpdateFile* file = files.Get(date, "w"))
            file->WriteCloseLine(code, std::atof(fields[4].c_str()));
    }
    if (oldest)
        *oldest = lastDate;
    return found;
}
