#pragma once
// A data folder in a temporary directory, set as the library's, holding a copy
// of the fixture update files: AAA (history, newest first), BBB (d-Mon-yy
// history with gaps), the day files of Monday 11 and Tuesday 12 March 2024, a
// name table, and ZZZ.csv, a web page saved under a history file's name.

#include <cstdlib>
#include <filesystem>
#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "pricedata/price_data_library.h"
#include "pricedata/price_data_list.h"
#include "pricedata/weekday_number.h"
#include "tests/support/temp_dir.h"

// Everything a load must give back, as comparable values: each security's
// code, name and every price of every day.
inline std::vector<std::string> Contents(const CPriceDataList& list)
{
    std::vector<std::string> rows;
    for (const SecurityPrices& s : list.Securities()) {
        std::string row = s.code + "|" + s.name;
        for (int i = 0; i < s.Size(); ++i) {
            DayPrice d = s.At(i);
            row += " " + std::to_string(d.date) + ":" + std::to_string(d.open) + "/" + std::to_string(d.high)
                + "/" + std::to_string(d.low) + "/" + std::to_string(d.close) + "/"
                + std::to_string(d.volume);
        }
        rows.push_back(row);
    }
    return rows;
}

class PriceFolderTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        std::filesystem::copy(
            std::filesystem::path(std::getenv("KELVANE_TEST_DATA")) / "pricedata" / "update",
            m_dir.Path() / "update", std::filesystem::copy_options::recursive);
        ASSERT_TRUE(SetDataDirectory(m_dir.Path().c_str()));
        InitializePriceData(nullptr);
    }
    void TearDown() override
    {
        DeletePriceDataList();
        SetLocalUpdateCallbackProgressNotifyFunction(nullptr, nullptr);
    }

    static int Day(int d) { return weekday::FromYmd(2024, 3, d); }
    std::filesystem::path Path(const std::string& name) const { return m_dir.Path() / name; }
    CPriceDataList& List() { return *GetPriceDataList(); }

    testsupport::TempDir m_dir;
};
