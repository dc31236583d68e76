/*
 * Finds the symbol this source knows for a code and builds history queries. A stored symbol is
 * used at once; otherwise a UK code is tried with "LON:" in front and then bare, and a form is
 * stored only when its quote page names the security.
 */
#include "web/share_data_web_reader_google.h"

#include <cstdio>

#include "web/quote_scanners.h"
#include "web/web_helpers.h"

namespace {

// "Jan+05%2C+2009": month, blank, day, comma, blank, year.
std::string WrittenDate(const CDate& date)
{
    const char* month = quotescan::MonthAbbreviation(date.Month() - 1);
    char text[32];
    // The doubled percent sign prints one, so the comma comes out already encoded as "%2C";
    // passing this text through PercentEncode would encode it twice.
    std::snprintf(text, sizeof text, "%s+%02d%%2C+%04d", month ? month : "", date.Day(), date.Year());
    return text;
}

} // namespace

CShareDataWebReaderGoogle::CShareDataWebReaderGoogle(const std::string& dataFolder)
    : CShareDataWebReader(dataFolder)
{
    LoadParameters(kParameterFile, true);
}

std::string CShareDataWebReaderGoogle::SourceSymbol(const char* code, const char* name)
{
    if (const char* stored = StoredSymbol(code))
        return stored;
    std::string candidate = IsUKRegion() ? std::string("LON:") + code : std::string(code);
    if (QuotePageNames(candidate, name)) {
        StoreSymbol(code, candidate);
        return candidate;
    }
    // Outside the UK the candidate was the code itself, so a second check would only fetch the
    // same answer.
    if (!IsUKRegion())
        return code;
    if (QuotePageNames(code, name)) {
        StoreSymbol(code, code);
        return code;
    }
    return candidate;
}

bool CShareDataWebReaderGoogle::IsCloseText(const std::string& timeText) const
{
    return timeText.find("Close") != std::string::npos;
}

bool CShareDataWebReaderGoogle::BuildHistoryQuery(
    const char* symbol, const CDate& from, const CDate& to, std::string* query) const
{
    if (!symbol || !*symbol)
        return false;
    const auto& f = m_params.GetFields();
    std::string text = "?" + f.codeKey + "=" + PercentEncode(symbol) + "&" + f.fromMonthKey + "="
        + WrittenDate(from) + "&" + f.toMonthKey + "=" + WrittenDate(to) + m_params.ExtrasQuery();
    // A query over the limit is refused whole rather than cut, and the caller's string stays
    // unchanged.
    if (text.size() > kMaxHistoryQuery)
        return false;
    *query = text;
    return true;
}

bool CShareDataWebReaderGoogle::FindVolumeInText(const char* text, size_t length, int32_t* volume) const
{
    return quotescan::FindVolume(text, length, volume, quotescan::VolumeStyle::Points);
}
