/*
 * Chooses the symbol for a code, a stored one first, and takes a page time that holds a month name
 * as a close.
 */
#include "web/share_data_web_reader_yahoo.h"

#include "web/quote_scanners.h"
#include "web/web_helpers.h"

bool HoldsMonthName(const std::string& text)
{
    for (size_t at = 0; at < text.size(); ++at)
        if (quotescan::MonthAt(text.data() + at, text.size() - at) >= 0)
            return true;
    return false;
}

CShareDataWebReaderYahoo::CShareDataWebReaderYahoo(const std::string& dataFolder)
    : CShareDataWebReader(dataFolder)
{
    LoadParameters(kParameterFile, true);
}

std::string CShareDataWebReaderYahoo::SourceSymbol(const char* code, const char* /*name*/)
{
    if (const char* stored = StoredSymbol(code))
        return stored;
    // A code with '^' goes out unchanged even in the UK region; other UK codes are converted by
    // ToLondonDotL.
    if (std::string(code).find('^') != std::string::npos || !IsUKRegion())
        return code;
    return ToLondonDotL(code);
}

bool CShareDataWebReaderYahoo::IsCloseText(const std::string& timeText) const
{
    return HoldsMonthName(timeText);
}
