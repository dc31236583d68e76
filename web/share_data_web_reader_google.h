#pragma once
// Reader of the Google quote source: quote pages, dd-Mon-yy history downloads with
// written-out dates, and a symbol search checked against the security's name.

#include "web/share_data_web_reader.h"

class CShareDataWebReaderGoogle : public CShareDataWebReader {
public:
    static constexpr const char* kParameterFile = "wrparamg03.cfg";

    explicit CShareDataWebReaderGoogle(const std::string& dataFolder);

    bool FindVolumeInText(const char* text, size_t length, int32_t* volume) const override;

protected:
    std::string SourceSymbol(const char* code, const char* name) override;
    bool IsCloseText(const std::string& timeText) const override;
    HistoryForm GetHistoryForm() const override { return HistoryForm::DashDates; }
    bool BuildHistoryQuery(
        const char* symbol, const CDate& from, const CDate& to, std::string* query) const override;
};
