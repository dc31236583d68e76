#pragma once
// Reader of the Yahoo quote source: quote pages and yyyy-mm-dd history downloads.

#include "web/share_data_web_reader.h"

class CShareDataWebReaderYahoo : public CShareDataWebReader {
public:
    static constexpr const char* kParameterFile = "wrparamy03.cfg";

    explicit CShareDataWebReaderYahoo(const std::string& dataFolder);

protected:
    std::string SourceSymbol(const char* code, const char* name) override;
    bool IsCloseText(const std::string& timeText) const override;
    HistoryForm GetHistoryForm() const override { return HistoryForm::SqlDates; }
    bool RetriesWithPlainCode() const override { return true; }
    bool UsesAltPriceMarker() const override { return true; }
};

// Whether the text holds a month name (any case): a page time with a date is a close.
bool HoldsMonthName(const std::string& text);
