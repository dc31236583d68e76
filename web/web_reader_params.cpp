/*
 * Reads, writes and applies a binary parameter file of query keys, date offsets and page markers.
 * VisitFields and VisitPageFields set the field order once, and LoadFromBytes and Serialize both
 * walk them, so reading and writing cannot drift apart. The extras lie between the two walks and
 * the optional texts come last. The Build methods turn the fields into query strings, and the last
 * two methods bring the file from the server.
 */
#include "web/web_reader_params.h"

#include <cstdio>

#include "downloader/files/binary_reader.h"
#include "downloader/files/binary_writer.h"
#include "foundation/atomic_file.h"
#include "foundation/cdate.h"
#include "foundation/file_checks.h"
#include "web/parameter_file.h"
#include "web/web_connection.h"
#include "web/web_helpers.h"
#include "web/web_settings.h"

namespace {

// With its NUL a text then takes at most 255 bytes, the most the length byte can express.
constexpr size_t kMaxText = 254;
constexpr int32_t kMaxPageBufferSize = 100000000;

// A text: a length byte L, then L bytes holding the text and its NUL.
bool ReadText(BinaryReader& in, std::string& out, uint8_t length)
{
    std::string bytes(length, '\0');
    // The last byte must be the NUL, so a wrong length is mostly caught here instead of shifting
    // the fields behind it. "abc" is stored as 4, then its three letters and the NUL; an empty
    // text has length 1, so length 0 is no text.
    if (length == 0 || !in.ReadBytes(bytes.data(), length) || bytes.back() != '\0')
        return false;
    out.assign(bytes.c_str());
    return true;
}

bool ReadRequiredText(BinaryReader& in, std::string& out)
{
    uint8_t length = 0;
    return in.Read(length) && ReadText(in, out, length);
}

bool WriteText(BinaryWriter& out, const std::string& text)
{
    // Tested before anything is written, as a longer text would overflow the length byte.
    if (text.size() > kMaxText)
        return false;
    out.Write(static_cast<uint8_t>(text.size() + 1));
    out.WriteBytes(text.c_str(), text.size() + 1);
    return true;
}

// The fields in file order, for reading and writing alike.
template <typename Fields, typename OnText, typename OnNumber>
bool VisitFields(Fields& f, size_t& extraCount, OnText text, OnNumber number)
{
    // This order is the file format: moving a field makes existing files unreadable. The first
    // callback that returns false ends the walk.
    for (auto* t : { &f.userAgent, &f.browserUrl, &f.userMessage })
        if (!text(*t))
            return false;
    if (!number(f.stopFlag))
        return false;
    for (auto* t : { &f.historyHost, &f.historyPath, &f.codeKey, &f.fromMonthKey, &f.fromDayKey,
             &f.fromYearKey, &f.toMonthKey, &f.toDayKey, &f.toYearKey })
        if (!text(*t))
            return false;
    for (auto* n : { &f.fromMonthOffset, &f.fromDayOffset, &f.fromYearOffset, &f.toMonthOffset,
             &f.toDayOffset, &f.toYearOffset })
        if (!number(*n))
            return false;
    // Works in both directions: writing sends this value out, reading overwrites it. The limit is
    // tested after the call so that it also covers a count that came from a file.
    uint8_t count = static_cast<uint8_t>(extraCount);
    if (!number(count) || count > CWebReaderParams::kMaxExtras)
        return false;
    extraCount = count;
    return true;
}

// Fields is const when Serialize calls and changeable when LoadFromBytes does, which is why the
// lists above and below use auto pointers.
template <typename Fields, typename OnText, typename OnNumber>
bool VisitPageFields(Fields& f, OnText text, OnNumber number)
{
    for (auto* t : { &f.priceMarker, &f.altPriceMarker, &f.priceEndMarker, &f.timeMarker, &f.timeEndMarker,
             &f.valuePrefix, &f.valueSuffix, &f.quoteHost, &f.quotePath, &f.quoteCodeKey, &f.quoteExtra1,
             &f.quoteExtra2, &f.volumeMarker })
        if (!text(*t))
            return false;
    if (!number(f.pageBufferSize))
        return false;
    for (auto* n : { &f.timeShiftMinutes, &f.reserved, &f.closeMinute, &f.openMinute })
        if (!number(*n))
            return false;
    return true;
}

} // namespace

bool CWebReaderParams::LoadFromBytes(const std::string& bytes)
{
    BinaryReader in(bytes.data(), bytes.size());
    uint32_t magic = 0;
    uint16_t version = 0;
    if (!in.Read(magic) || magic != kMagic || !in.Read(version))
        return false;
    // Everything is read into a local first, so a file that fails half way leaves the parameters
    // loaded earlier untouched.
    Fields f;
    auto text = [&](std::string& t) { return ReadRequiredText(in, t); };
    auto number = [&](auto& n) { return in.Read(n); };
    size_t extraCount = 0;
    if (!VisitFields(f, extraCount, text, number))
        return false;
    // VisitFields has already held the count to kMaxExtras, so a damaged file cannot ask for more
    // strings than that.
    f.extras.resize(extraCount);
    for (std::string& extra : f.extras)
        if (!text(extra))
            return false;
    if (!VisitPageFields(f, text, number))
        return false;
    // Optional texts: a zero length byte means absent, and after one, so does the end.
    bool zeroSeen = false;
    for (auto& optional : f.optional) {
        uint8_t length = 0;
        if (!in.Read(length)) {
            // Bytes running out before any zero length means a file cut short. After a zero, the
            // remaining texts simply stay absent.
            if (!zeroSeen)
                return false;
            break;
        }
        // A zero skips one text only; a later one may still be present and is read in its own
        // place.
        if (length == 0) {
            zeroSeen = true;
            continue;
        }
        if (!ReadText(in, optional.emplace(), length))
            return false;
    }
    m_f = std::move(f);
    m_loaded = true;
    return true;
}

bool CWebReaderParams::Load(const char* path)
{
    std::string bytes;
    return BinaryReader::LoadFile(path, bytes) && LoadFromBytes(bytes);
}

bool CWebReaderParams::Serialize(std::string& bytes) const
{
    BinaryWriter out;
    out.Write(kMagic);
    out.Write(uint16_t { 1 });
    auto text = [&](const std::string& t) { return WriteText(out, t); };
    auto number = [&](auto n) {
        out.Write(n);
        return true;
    };
    size_t extraCount = m_f.extras.size();
    // The count is tested before VisitFields narrows it to a byte, where a large one could wrap to
    // a small number that looks valid.
    if (extraCount > kMaxExtras || !VisitFields(m_f, extraCount, text, number))
        return false;
    for (const std::string& extra : m_f.extras)
        if (!text(extra))
            return false;
    if (!VisitPageFields(m_f, text, number))
        return false;
    for (const auto& optional : m_f.optional) {
        // Absent is a lone zero byte, while a present but empty text is length 1 and its NUL, so
        // the two remain different when read back.
        if (!optional)
            out.Write(uint8_t { 0 });
        else if (!text(*optional))
            return false;
    }
    // Assigned only on success, so a refused text leaves the caller's string as it was.
    bytes = out.Bytes();
    return true;
}

bool CWebReaderParams::Save(const char* path) const
{
    std::string bytes;
    // The whole content is built in memory first, so fields that cannot be stored never touch the
    // existing file.
    if (!path || !Serialize(bytes))
        return false;
    return WriteFileAtomically(path, bytes);
}

const char* CWebReaderParams::GetExtra(size_t index) const
{
    // The pointer leads into m_f, so it must not be kept across a later successful load.
    return index < m_f.extras.size() ? m_f.extras[index].c_str() : nullptr;
}

int32_t CWebReaderParams::GetPageBufferSize() const
{
    int32_t size = m_f.pageBufferSize;
    // Zero, negative and anything above 100000000 fall back to the default, so a caller can
    // allocate by the result without testing it.
    return size <= 0 || size > kMaxPageBufferSize ? kDefaultPageBufferSize : size;
}

namespace {

bool StoreIfShorter(const std::string& text, std::string& out, size_t limit)
{
    // A stored text has at most limit - 1 characters, which leaves room for a NUL within the
    // limit; otherwise out is unchanged.
    if (text.size() >= limit)
        return false;
    out = text;
    return true;
}

} // namespace

bool CWebReaderParams::BuildQuoteQuery(const char* symbol, std::string& out, size_t capacity) const
{
    if (!symbol || !*symbol || m_f.quoteCodeKey.empty())
        return false;
    // Only the symbol is encoded: key "s" and symbol "A&B" give "?s=A%26B". Keys and extras go in
    // as the file has them.
    std::string query = "?" + m_f.quoteCodeKey + "=" + PercentEncode(symbol);
    // quoteExtra2 is used only together with quoteExtra1. The limit differs by one between the
    // branches: with capacity 100, a query with both extras may have 99 characters, the others 98.
    if (!m_f.quoteExtra1.empty() && !m_f.quoteExtra2.empty())
        return StoreIfShorter(query + "&" + m_f.quoteExtra1 + "&" + m_f.quoteExtra2, out, capacity);
    if (!m_f.quoteExtra1.empty())
        query += "&" + m_f.quoteExtra1;
    // Capacity is tested first because capacity - 1 would wrap round at 0 and let a text of nearly
    // any length through.
    return capacity > 0 && StoreIfShorter(query, out, capacity - 1);
}

bool CWebReaderParams::BuildCodeQuery(const char* symbol, std::string& out, size_t capacity) const
{
    if (!symbol || !*symbol || capacity == 0)
        return false;
    return StoreIfShorter("?" + m_f.quoteCodeKey + "=" + PercentEncode(symbol), out, capacity - 1);
}

namespace {

std::string TwoDigits(int value, int width)
{
    // The width is a minimum: 3 at width 2 gives "03", and a longer number is not cut. The 16
    // bytes hold any 32-bit int with its sign.
    char text[16];
    std::snprintf(text, sizeof text, "%0*d", width, value);
    return text;
}

} // namespace

std::string CWebReaderParams::ExtrasQuery() const
{
    std::string query;
    // Each extra brings its own '&', so the result can only follow a query that already has its
    // first item.
    for (const std::string& extra : m_f.extras)
        query += "&" + extra;
    return query;
}

bool CWebReaderParams::BuildHistoryQuery(
    const char* symbol, const CDate& from, const CDate& to, std::string& out, size_t capacity) const
{
    if (!symbol || !*symbol)
        return false;
    auto item = [](const std::string& key, int value, int width) {
        return "&" + key + "=" + TwoDigits(value, width);
    };
    // Each offset is added to its own part of the date with no carry into the next: month 3 with
    // offset -1 is sent as "02", and the year stays as it is.
    std::string query = "?" + m_f.codeKey + "=" + PercentEncode(symbol)
        + item(m_f.fromMonthKey, from.Month() + m_f.fromMonthOffset, 2)
        + item(m_f.fromDayKey, from.Day() + m_f.fromDayOffset, 2)
        + item(m_f.fromYearKey, from.Year() + m_f.fromYearOffset, 4)
        + item(m_f.toMonthKey, to.Month() + m_f.toMonthOffset, 2)
        + item(m_f.toDayKey, to.Day() + m_f.toDayOffset, 2)
        + item(m_f.toYearKey, to.Year() + m_f.toYearOffset, 4) + ExtrasQuery();
    return StoreIfShorter(query, out, capacity);
}

bool CWebReaderParams::GetDailyParameterFile(
    const char* fileName, const std::string& folder, std::string* path, bool refetch)
{
    if (!fileName || !*fileName || !path)
        return false;
    *path = folder + "/" + fileName;
    // A file changed today counts as current and saves the connection; refetch skips this test.
    if (!refetch && FileExistsAndModifiedToday(path->c_str()))
        return true;
    std::string agent = GetWebAgentName();
    CWebConnection web(agent.c_str(), GetServerHostName().c_str());
    if (!web.Connect())
        return false;
    std::string object = std::string("params/") + fileName;
    // On failure the path is set all the same, and an older file may still be there, since
    // DownloadToFile replaces it only after a complete reply. Callers must go by the result.
    return web.DownloadToFile(object.c_str(), path->c_str()) && FileExists(path->c_str());
}

bool CWebReaderParams::LoadOrFetchAgain(
    const char* fileName, const std::string& folder, std::vector<std::string>* notes)
{
    if (!fileName || !*fileName)
        return false;
    const std::string path = folder + "/" + fileName;
    return LoadParameterFileOrFetchAgain(
        path, [&] { return Load(path.c_str()); },
        [&] {
            // Needed only because GetDailyParameterFile refuses a null path; it receives the same
            // path as the one built above.
            std::string fetched;
            // The true matters: a file that was changed today but does not load would otherwise
            // pass as current and not be downloaded.
            return GetDailyParameterFile(fileName, folder, &fetched, true);
        },
        notes);
}
