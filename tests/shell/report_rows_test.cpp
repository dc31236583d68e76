/*
 * Checks how CReportRows orders its rows: the sorting tests add rows keyed by a long, sort them
 * and compare the whole sequence of keys, so a row lost or doubled shows as clearly as a wrong
 * order.
 */
#include "shell/report_rows.h"

#include <gtest/gtest.h>

namespace {

std::vector<long> Order(const CReportRows& rows)
{
    std::vector<long> order;
    for (long i = 0; i < rows.Count(); ++i)
        order.push_back(rows.At(i).itemData);
    return order;
}

TEST(ReportRowsTest, RowsTheSortLeavesOutKeepTheirPlacesWhileTheOthersSort)
{
    CReportRows rows;
    for (long data : { 3, 1, 0, 2, 0 })
        rows.Add(data, { std::to_string(data) });
    const auto byData = [](long a, long b) { return static_cast<int>(a - b); };
    // The two rows with data 0 stay at indexes 2 and 4 while 3, 1 and 2 are sorted among places 0,
    // 1 and 3.
    const auto holdings = [](long data) { return data != 0; };
    rows.Sort(byData, false, holdings);
    EXPECT_EQ(Order(rows), (std::vector<long> { 1, 2, 0, 3, 0 }));
    rows.Sort(byData, true, holdings);
    EXPECT_EQ(Order(rows), (std::vector<long> { 3, 2, 0, 1, 0 }));
    EXPECT_EQ(rows.Text(0, 0), "3");
    EXPECT_EQ(rows.Text(0, 5), "");
    EXPECT_EQ(rows.Text(9, 0), "");
}

TEST(ReportRowsTest, EqualRowsKeepTheirOrder)
{
    CReportRows rows;
    for (long data : { 12, 11, 22, 21 })
        rows.Add(data, {});
    // Only the tens are compared, so 12 ties with 11. Sorting upwards and reversing the result
    // would give 21, 22, 11, 12 instead.
    rows.Sort([](long a, long b) { return static_cast<int>(a / 10 - b / 10); }, true);
    EXPECT_EQ(Order(rows), (std::vector<long> { 22, 21, 12, 11 }));
}

TEST(ReportRowsTest, ASecondClickOnAColumnSortsDescendingAndAnotherColumnAscending)
{
    CReportRows rows;
    EXPECT_FALSE(rows.NextSortDescending(1));
    EXPECT_TRUE(rows.NextSortDescending(1));
    EXPECT_FALSE(rows.NextSortDescending(1));
    EXPECT_FALSE(rows.NextSortDescending(2));
    EXPECT_TRUE(rows.NextSortDescending(2));
    EXPECT_FALSE(rows.NextSortDescending(1));
}

} // namespace
