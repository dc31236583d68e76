#pragma once
// The large generated price database of the benchmarks: 2,500 securities
// "S10000".. over 5,200 weekdays from 2 January 2006, closes on random walks.

#include <cmath>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "pricedata/price_cache.h"
#include "pricedata/price_data_library.h"
#include "pricedata/price_data_list.h"
#include "pricedata/weekday_number.h"

constexpr int kLargeDatabaseSecurities = 2500;
constexpr int kLargeDatabaseDays = 5200;
inline const int kLargeDatabaseFirstDay = weekday::FromYmd(2006, 1, 2);

inline std::string LargeDatabaseCode(int k)
{
    return "S" + std::to_string(10000 + k);
}

// Writes the database as the cache file of the data folder.
inline void WriteLargeDatabase(const std::filesystem::path& dataFolder)
{
    std::vector<SecurityPrices> securities(kLargeDatabaseSecurities);
    std::mt19937 random(7);
    std::normal_distribution<double> step(0.0, 0.015);
    std::vector<int32_t> days;
    for (int d = 0; d < kLargeDatabaseDays; ++d)
        days.push_back(kLargeDatabaseFirstDay + d);
    for (int k = 0; k < kLargeDatabaseSecurities; ++k) {
        SecurityPrices& s = securities[k];
        s.code = LargeDatabaseCode(k);
        s.name = "Security " + s.code;
        s.dates.assign(days.begin(), days.end());
        double price = 100;
        for (int d = 0; d < kLargeDatabaseDays; ++d) {
            price *= std::exp(step(random));
            s.close.push_back(static_cast<int32_t>(price * 100));
        }
    }
    CPriceDataList list;
    list.Adopt(std::move(securities), std::move(days));
    price_cache::Write(list, (dataFolder / price_cache::kFileName).string());
}

// Writes the database into the folder and loads it as the library's database.
inline void LoadLargeDatabase(const std::filesystem::path& dataFolder)
{
    std::filesystem::create_directories(dataFolder);
    WriteLargeDatabase(dataFolder);
    SetDataDirectory(dataFolder.c_str());
    InitializePriceData(nullptr);
}
