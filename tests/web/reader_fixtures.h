#pragma once
// Synthetic quote sources for tests and benchmarks: a parameter record with its
// markers and the quote pages and history files that match it.

#include <string>

#include "web/web_reader_params.h"

namespace webfixtures {

inline CWebReaderParams QuoteSourceParams(const std::string& quoteHost, const std::string& historyHost)
{
    CWebReaderParams params;
    auto& f = params.MutableFields();
    f.userAgent = "KelvaneTest/1.0";
    f.browserUrl = "";
    f.userMessage = "";
    f.historyHost = historyHost;
    f.historyPath = "/table.csv";
    f.codeKey = "s";
    f.fromMonthKey = "a";
    f.fromDayKey = "b";
    f.fromYearKey = "c";
    f.toMonthKey = "d";
    f.toDayKey = "e";
    f.toYearKey = "f";
    f.priceMarker = "<span class=\"price\">";
    f.altPriceMarker = "<td class=\"last\"";
    f.priceEndMarker = "</td>";
    f.timeMarker = "<span class=\"time\">";
    f.timeEndMarker = "</span>";
    f.valuePrefix = ">";
    f.valueSuffix = "<";
    f.quoteHost = quoteHost;
    f.quotePath = "/q";
    f.quoteCodeKey = "s";
    f.volumeMarker = "<span class=\"volume\">";
    f.pageBufferSize = 20000;
    f.closeMinute = 990;
    f.openMinute = 480;
    return params;
}

// A quote page: the security's name, then the price, time and volume after their markers.
inline std::string QuotePage(const CWebReaderParams& params, const std::string& name,
    const std::string& price, const std::string& time, const std::string& volume)
{
    std::string page = "<html><head><title>" + name + " quote</title></head><body>\n<h1>" + name + "</h1>\n";
    page += "<div>" + params.GetPriceMarker() + price + "</span></div>\n";
    page += "<div>" + params.GetTimeMarker() + time + "</span></div>\n";
    page += "<div>" + params.GetVolumeMarker() + volume + "</span></div>\n";
    page += "<p>" + std::string(300, '.') + "</p></body></html>\n";
    return page;
}

} // namespace webfixtures
