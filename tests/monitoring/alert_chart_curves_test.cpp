/*
 * Checks which curves a price alert adds to a chart of its security. The fixture loads one
 * security, SER, with sixteen weekday closes. Added makes it the main curve of a document, lets
 * AddAlertCurves work on that document and turns the curves that appeared into text. The test
 * compares those texts for a price level, one average, two averages and a kind that draws nothing.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "charts/kelvane_doc.h"
#include "database/price_access.h"
#include "monitoring/alert_chart_curves.h"
#include "tests/monitoring/monitoring_test_helpers.h"
#include "tests/portfolio/price_database_fixture.h"

namespace {

class AlertChartCurvesTest : public PriceDatabaseTest {
protected:
    void SetUp() override
    {
        Closes closes;
        int day = 1;
        for (double close : { 10, 9, 8, 9, 11, 13, 12, 9, 7, 8, 9, 10, 11, 12, 13, 12 }) {
            // The closes are keyed by day of the month, so weekend days are stepped over and each
            // price lands on a weekday.
            while (CDate(Date(day).c_str()).WeekEnd())
                ++day;
            closes[day++] = close;
        }
        Load({ { "SER", closes } });
    }

    // What the alert adds to a chart of the security.
    static std::vector<std::string> Added(const CPriceAlert& alert)
    {
        CKelvaneDoc doc;
        EXPECT_EQ(doc.SetMainCurve(GetDatabaseCurve("SER")), 1);
        // Curves from this index on came from the alert, and the returned count must equal the
        // document's growth.
        const int before = doc.GetCurveCount();
        const int count = AddAlertCurves(doc, alert);
        EXPECT_EQ(count, doc.GetCurveCount() - before);
        std::vector<std::string> added;
        for (int i = before; i < doc.GetCurveCount(); ++i) {
            const CPDCurve* curve = doc.GetCurve(i);
            char text[160];
            std::snprintf(text, sizeof text, "%06X style %d, %d points, last %.2f: %s", curve->GetColour(),
                curve->GetStyle(), curve->Size(), curve->GetY(curve->Size() - 1), curve->GetDescription());
            added.push_back(text);
        }
        return added;
    }
};

} // namespace

TEST_F(AlertChartCurvesTest, EachKindDrawsItsLevelOrAverages)
{
    const std::vector<std::string> level = Added(MakeAlert(PriceAlertBelowPrice, PriceAlertBelow, 8.5));
    ASSERT_EQ(level.size(), 1u);
    EXPECT_EQ(level[0], "0000FF style 2, 2 points, last 8.50: Indicates alert value 8.50   ");

    const std::vector<std::string> average
        = Added(MakeAlert(PriceAlertPriceAboveAverage, PriceAlertAbove, 3));
    ASSERT_EQ(average.size(), 1u);
    // The simple 3-day average ends at (12 + 13 + 12) / 3.
    EXPECT_EQ(average[0].substr(0, 38), "0000FF style 2, 14 points, last 12.33:");

    const std::vector<std::string> both
        = Added(MakeAlert(PriceAlertAverageAboveAverage, PriceAlertUnused, 3, 0, 5, 0));
    ASSERT_EQ(both.size(), 2u);
    EXPECT_EQ(both[0].substr(0, 6), "0000FF");
    // Sixteen closes give 16 - 5 + 1 = 12 five-day averages, and the last is (10 + 11 + 12 + 13 +
    // 12) / 5 = 11.60.
    EXPECT_EQ(both[1].substr(0, 37), "FF6464 style 2, 12 points, last 11.60");

    EXPECT_TRUE(Added(MakeAlert(PriceAlertLatestPrice, PriceAlertUnused, 0)).empty());
}
