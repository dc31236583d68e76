#pragma once
// Reader of the Bloomberg quote source: latest prices only, with exchange-suffixed
// symbols, four-place prices and times with seconds.

#include "web/share_data_web_reader.h"

class CShareDataWebReaderBloomberg : public CShareDataWebReader {
public:
    static constexpr const char* kParameterFile = "wrparamb03.cfg";

    explicit CShareDataWebReaderBloomberg(const std::string& dataFolder);

    // The source has no histories: these fail at once, before any page is fetched
    // or a symbol looked up and stored for the other readers.
    bool DownloadHistoryToFile(
        const char*, const char*, const char*, const CDate&, const CDate&, CDate*, CDate*) override
    {
        return false;
    }
    bool DownloadHistoryToBuffer(
        CGrowableBuffer&, const char*, const char*, const CDate&, const CDate&) override
    {
        return false;
    }
    bool DownloadHistoryToDayFiles(
        CDayUpdateFileSet&, const char*, const char*, const CDate&, const CDate&, CDate*, CDate*) override
    {
        return false;
    }

    bool FindPriceInText(const char* text, size_t length, double* price) const override;
    long FindTimeInText(const char* text, size_t length, std::string* time, size_t capacity) const override;
    bool FindPriceTimeInText(
        const char* text, size_t length, std::string* time, size_t capacity) const override;

    // "VOD:LN" -> "VOD.L", "BT/A:LN" -> "BT.AL" (UK); "BRK/B:US" -> "BRK.B" (US).
    static std::string SymbolForOtherReaders(const std::string& symbol, bool uk);

protected:
    std::string SourceSymbol(const char* code, const char* name) override;
    bool IsCloseText(const std::string& timeText) const override;
    HistoryForm GetHistoryForm() const override { return HistoryForm::None; }
    bool UsesAltPriceMarker() const override { return true; }
};
