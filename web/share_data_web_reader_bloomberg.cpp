/*
 * Turns a code into an exchange-suffixed symbol, checks it against the security's name, and picks
 * the scanners that read price and time from page text. SourceSymbol tries the suffixed form first
 * and the bare code second. A confirmed suffixed symbol is stored in the spelling that
 * SymbolForOtherReaders makes, while the caller gets the colon form.
 */
#include "web/share_data_web_reader_bloomberg.h"

#include "web/quote_scanners.h"
#include "web/share_data_web_reader_yahoo.h"
#include "web/web_helpers.h"

CShareDataWebReaderBloomberg::CShareDataWebReaderBloomberg(const std::string& dataFolder)
    : CShareDataWebReader(dataFolder)
{
    LoadParameters(kParameterFile, false);
}

std::string CShareDataWebReaderBloomberg::SymbolForOtherReaders(const std::string& symbol, bool uk)
{
    std::string text = symbol;
    size_t slash = text.find('/');
    if (slash != std::string::npos)
        text[slash] = '.';
    if (!uk)
        return text;
    size_t suffix = text.find(":LN");
    if (suffix == std::string::npos)
        suffix = text.find(":ln");
    if (suffix == std::string::npos)
        return text;
    // The slash has already become a point, so "BT/A:LN" is "BT.A:LN" by now and takes only "L";
    // adding ".L" would give "BT.A.L".
    bool hasPoint = text.find('.') != std::string::npos;
    return text.replace(suffix, 3, hasPoint ? "L" : ".L");
}

std::string CShareDataWebReaderBloomberg::SourceSymbol(const char* code, const char* name)
{
    std::string candidate = IsUKRegion() ? ToColonLN(code) : ToColonUS(code);
    if (QuotePageNames(candidate, name)) {
        StoreSymbol(code, SymbolForOtherReaders(candidate, IsUKRegion()));
        return candidate;
    }
    if (QuotePageNames(code, name)) {
        StoreSymbol(code, code);
        return code;
    }
    // Neither page named the security, so the suffixed form is returned as a guess and nothing is
    // stored for it.
    return candidate;
}

bool CShareDataWebReaderBloomberg::IsCloseText(const std::string& timeText) const
{
    return HoldsMonthName(timeText);
}

bool CShareDataWebReaderBloomberg::FindPriceInText(const char* text, size_t length, double* price) const
{
    return quotescan::FindPrice(text, length, price, 2);
}

long CShareDataWebReaderBloomberg::FindTimeInText(
    const char* text, size_t length, std::string* time, size_t capacity) const
{
    return quotescan::FindTimeWithSeconds(text, length, time, capacity);
}

bool CShareDataWebReaderBloomberg::FindPriceTimeInText(
    const char* text, size_t length, std::string* time, size_t capacity) const
{
    return quotescan::FindPriceTime(text, length, time, capacity, quotescan::FindTimeWithSeconds);
}
