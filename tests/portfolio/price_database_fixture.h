/*
 * Gives tests a small price database: Load turns closes by day into SecurityPrices, writes them as
 * a cache file in a temporary folder and has the library load that file, so writing and reading
 * are both used. It then fixes the clock at 26 March 2007. TearDown deletes the library's list and
 * frees the clock, since both outlive the fixture object and would reach into the next test.
 */
#pragma once
// A price database made for one test: securities with closes on given days of
// March 2007, written as the data folder's cache and loaded as the library's.

#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "foundation/cdate.h"
#include "platform/clock.h"
#include "pricedata/price_cache.h"
#include "pricedata/price_data_library.h"
#include "pricedata/price_data_list.h"
#include "tests/support/temp_dir.h"

class PriceDatabaseTest : public ::testing::Test {
protected:
    // Closes by day of March 2007.
    using Closes = std::map<int, double>;

    void TearDown() override
    {
        DeletePriceDataList();
        platform::SetFixedNow(std::nullopt);
    }

    static int March(int day) { return CDate(Date(day).c_str()).ToIntValue(); }
    static std::string Date(int day)
    {
        char text[12];
        std::snprintf(text, sizeof text, "%02d/03/2007", day);
        return text;
    }

    void Load(const std::map<std::string, Closes>& prices)
    {
        std::vector<SecurityPrices> securities;
        // Keyed by day, so a day shared by several securities counts once and the list comes out
        // in ascending order.
        std::map<int32_t, bool> days;
        for (const auto& [code, closes] : prices) {
            SecurityPrices s;
            s.code = code;
            s.name = "Name of " + code;
            for (auto [day, close] : closes) {
                s.dates.push_back(March(day));
                // Closes are held as whole hundredths; adding 0.5 before the cast rounds instead
                // of cutting, so 330 becomes 33000.
                s.close.push_back(static_cast<int32_t>(close * 100 + 0.5));
                days[March(day)] = true;
            }
            securities.push_back(std::move(s));
        }
        std::vector<int32_t> dayList;
        for (auto [day, unused] : days)
            dayList.push_back(day);
        CPriceDataList list;
        list.Adopt(std::move(securities), std::move(dayList));
        // A failed ASSERT leaves Load only; the calling test goes on.
        ASSERT_TRUE(price_cache::Write(list, m_dir.File(price_cache::kFileName)));
        ASSERT_TRUE(SetDataDirectory(m_dir.Path().c_str()));
        InitializePriceData(nullptr);
        ASSERT_NE(GetPriceDataList(), nullptr);
        platform::SetFixedNow(1174910400); // Monday 26 March 2007
    }

    testsupport::TempDir m_dir;
};
