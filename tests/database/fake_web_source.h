#pragma once
// Quote sources without a network: canned histories and latest prices, and a
// record of every request.

#include <algorithm>
#include <fstream>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "database/web_prices.h"
#include "foundation/time_of_day.h"

class FakeWebSource : public WebPriceSource {
public:
    FakeWebSource() { SetWebPriceSource(this); }
    ~FakeWebSource() override { SetWebPriceSource(nullptr); }

    bool reachable = true;
    std::map<std::string, std::string> histories;
    std::map<std::string, double> latest; // priced on Wednesday 13 March 2024
    std::vector<std::string> requests;
    // The weekday numbers of the first and last day each history was asked for.
    std::map<std::string, std::pair<int, int>> historyDays;
    std::vector<std::string> undated; // codes whose latest price comes without a date
    std::map<std::string, CTimeOfDay> times; // the time of a code's latest price, when given
    std::vector<std::string> closing; // codes whose latest price is the day's close
    std::function<void()> duringRequest;

    bool Reachable() override { return reachable; }
    bool DownloadHistory(
        const char* code, const char*, const CDate& from, const CDate& to, const std::string& path) override
    {
        requests.push_back(std::string("history ") + code);
        historyDays[code] = { from.ToIntValue(), to.ToIntValue() };
        if (duringRequest)
            duringRequest();
        auto it = histories.find(code);
        if (it == histories.end())
            return false;
        std::ofstream(path) << "Date,Open,High,Low,Close,Volume\n" << it->second;
        return true;
    }
    bool LatestPrice(const char* code, const char*, CDate* date, CTimeOfDay* time, LatestPriceInfo* info,
        bool* close) override
    {
        requests.push_back(std::string("latest ") + code);
        auto it = latest.find(code);
        if (it == latest.end())
            return false;
        if (std::find(undated.begin(), undated.end(), code) == undated.end())
            *date = CDate("13/03/2024");
        info->price = static_cast<float>(it->second);
        info->volume = 700;
        if (auto at = times.find(code); at != times.end())
            *time = at->second;
        *close = std::find(closing.begin(), closing.end(), code) != closing.end();
        return true;
    }
};
