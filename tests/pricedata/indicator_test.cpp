/*
 * Checks the indicator curves that a CPDCurve computes from its points against values worked out
 * by hand or recomputed independently here. Most tests build a source curve with Series or
 * RandomWalk, call an indicator on it and compare dates, length and values, often through a table
 * of lambdas so that one loop covers many indicators. The indicator calls return raw pointers that
 * the caller owns, so results are handed to a CurvePtr, and a null result means the request was
 * refused. The source of highs and lows is shared state outside the curves: a test that installs
 * one has to remove it again. The last test rebuilds curves from the settings they were made with
 * after the source has grown.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "pricedata/cpdcurve.h"

namespace {

using CurvePtr = std::unique_ptr<CPDCurve>;
using Maker = std::function<CPDCurve*(const CPDCurve&)>;

// Dates are consecutive day numbers, so values[i] falls on day firstDate + i. With the default
// start, index 0 is day 1, which is why the tests below pair index 23 with day 24. An empty list
// gives a curve without points.
CurvePtr Series(const std::vector<double>& values, int firstDate = 1)
{
    auto c = std::make_unique<CPDCurve>(PDCT_PRICE);
    for (size_t i = 0; i < values.size(); ++i)
        c->AddPoint(firstDate + static_cast<int>(i), values[i]);
    // The name and code give derived curves something to carry over: the zigzag test expects "ZIG"
    // on its results.
    c->SetName("Zig plc");
    c->SetCode("ZIG");
    return c;
}

// Up four days, down four, up one: dates 1..10.
const std::vector<double> kZigZag = { 1, 2, 3, 4, 5, 4, 3, 2, 1, 2 };

// Compares a whole curve, not a prefix: expected must list every point. Only the first date is
// checked, so tests with gaps between dates check later ones themselves. The curve stays owned by
// the caller.
void ExpectPoints(
    const CPDCurve* c, int firstDate, const std::vector<double>& expected, const std::string& what)
{
    ASSERT_NE(c, nullptr) << what;
    // The length is settled before the loop indexes the curve. A failed ASSERT returns from this
    // helper only, so the calling test carries on after it.
    ASSERT_EQ(c->Size(), static_cast<int>(expected.size())) << what;
    EXPECT_EQ(c->GetDateInt(0), firstDate) << what;
    for (size_t i = 0; i < expected.size(); ++i)
        EXPECT_NEAR(c->GetY(static_cast<int>(i)), expected[i], 1e-4) << what << " point " << i;
}

// One table row: how to make a curve and what it must look like.
struct Expected {
    const char* what;
    // Returns a new curve that the loop must take ownership of.
    Maker make;
    // Shows the warm-up: a 3-day average starts on day 3, but RSI(3) starts on day 4 because it
    // needs three changes and so four closes.
    int firstDate;
    // Length of the whole result, which may be longer than the list of leading values.
    int size;
    std::vector<double> leading; // the first values, computed by hand
};

// The EMA rows are seeded with the simple average of the first period and then move by a fraction
// of the gap to each close. For EMA(3) the fraction is 2/(3+1): seed 2, then 2 + (4-2)/2 = 3 on
// day 4. The Wilder variant uses 1/3 instead: 2 + (4-2)/3 = 2.667.
TEST(Indicators, HandComputedValuesOnAZigZag)
{
    CurvePtr zig = Series(kZigZag);
    const double third = 1.0 / 3.0;
    // RSI(3) smooths rises and falls by thirds: on day 6 the average rise is 2/3 and the average
    // fall 1/3, giving 66.67. SD(3) divides by the number of values, so 1, 2, 3 gives the root of
    // 2/3. TRIX(2) is the percentage change of a triple EMA(2), which is 2.5 on day 4 and 3.5 on
    // day 5, hence 40. MACD subtracts the slower EMA from the faster: 2.5 - 2 on day 3.
    const Expected cases[] = {
        { "SMA(3)", [](const CPDCurve& c) { return c.MovingAverage(3, 0); }, 3, 8,
            { 2, 3, 4, 4 + third, 4, 3, 2, 1 + 2 * third } },
        { "centred SMA(3)", [](const CPDCurve& c) { return c.MovingAverage(3, 1); }, 2, 8, { 2, 3, 4 } },
        { "LWMA(3)", [](const CPDCurve& c) { return c.LinWtdMovingAverage(3, 0); }, 3, 8,
            { 14.0 / 6, 20.0 / 6, 26.0 / 6, 26.0 / 6, 22.0 / 6, 16.0 / 6, 10.0 / 6, 10.0 / 6 } },
        { "EMA(3)", [](const CPDCurve& c) { return c.ExpWtdMovingAverage(3, 0); }, 3, 8,
            { 2, 3, 4, 4, 3.5, 2.75, 1.875, 1.9375 } },
        { "Wilder EMA(3)", [](const CPDCurve& c) { return c.ExpWtdMovingAverage(3, 0, 0, 0, true); }, 3, 8,
            { 2, 2 + 2 * third, 31.0 / 9, 98.0 / 27 } },
        { "RSI(3)", [](const CPDCurve& c) { return c.RSICurve(3); }, 4, 7,
            { 100, 100, 200 * third, 100 - 100 / 1.8 } },
        { "momentum(2)", [](const CPDCurve& c) { return c.MomentumCurve(2); }, 3, 8,
            { 2, 2, 2, 0, -2, -2, -2, 0 } },
        { "ROC(2)", [](const CPDCurve& c) { return c.ROCCurve(2); }, 3, 8,
            { 200, 100, 200 * third, 0, -40, -50, -200 * third, 0 } },
        { "ROC(2) ratio", [](const CPDCurve& c) { return c.ROCCurve(2, 0, 0, true); }, 3, 8,
            { 3, 2, 5 * third, 1, 0.6, 0.5, third, 1 } },
        { "Meisels(3)", [](const CPDCurve& c) { return c.MeiselsCurve(3); }, 4, 7,
            { 3, 3, 1, -1, -3, -3, -1 } },
        { "Williams %R(3)", [](const CPDCurve& c) { return c.WilliamsPercentR(3); }, 3, 8,
            { 0, 0, 0, -100, -100, -100, -100, 0 } },
        { "SD(3)", [](const CPDCurve& c) { return c.StdDeviation(3); }, 3, 8,
            { std::sqrt(2.0 / 3), std::sqrt(2.0 / 3), std::sqrt(2.0 / 3), std::sqrt(2.0 / 9),
                std::sqrt(2.0 / 3), std::sqrt(2.0 / 3), std::sqrt(2.0 / 3), std::sqrt(2.0 / 9) } },
        { "OBOS(3)", [](const CPDCurve& c) { return c.OBOSCurve(3, PDCT_MOVING_AVERAGE); }, 3, 8,
            { 50, 100 * third, 25, -100.0 / 13, -25, -100 * third, -50, 20 } },
        { "ticks", [](const CPDCurve& c) { return c.Ticks(); }, 1, 10, { 0, 1, 2, 3, 4, 3, 2, 1, 0, 1 } },
        { "MACD(2,3)", [](const CPDCurve& c) { return c.MACD(2, 3, 0, 0, 0); }, 3, 8,
            { 0.5, 0.5, 0.5, 1.0 / 6 } },
        { "gap(2,3)", [](const CPDCurve& c) { return c.GapCurve(2, 3); }, 3, 8,
            { 0.5, 0.5, 0.5, 0.5 - third } },
        { "gap(3,2)", [](const CPDCurve& c) { return c.GapCurve(3, 2); }, 3, 8,
            { -0.5, -0.5, -0.5, third - 0.5 } },
        { "TRIX(2)", [](const CPDCurve& c) { return c.Trix(2, 0); }, 5, 6, { 40 } },
    };
    for (const Expected& k : cases) {
        CurvePtr c(k.make(*zig));
        ASSERT_NE(c, nullptr) << k.what;
        // Checked before the values, so that the loop below stays inside the curve.
        ASSERT_EQ(c->Size(), k.size) << k.what;
        EXPECT_EQ(c->GetDateInt(0), k.firstDate) << k.what;
        for (size_t i = 0; i < k.leading.size(); ++i)
            EXPECT_NEAR(c->GetY(static_cast<int>(i)), k.leading[i], 1e-9) << k.what << " point " << i;
        EXPECT_STREQ(c->GetCode(), "ZIG") << k.what;
        EXPECT_STRNE(c->GetDescription(), "") << k.what;
    }
}

// A close of 0 (a suspended or newly listed security) has no rate of change
// after it: 0, never an infinity or a NaN that would wreck the pane's scale.
TEST(Indicators, ChangesFromAZeroCloseAreZero)
{
    CurvePtr withZeros = Series({ 0, 2, 0, 4, 0, 0 });
    // In the ROC(2) row day 3 compares 0 with 0 and gives 0, day 4 compares 4 with 2 and gives
    // 100, and day 6 falls from 4 to 0 and gives -100. Only a zero in the earlier close is
    // special; a zero in the later one is an ordinary fall. The ratio form also gives 0 after a
    // zero close, not 1.
    const Expected cases[] = {
        { "ROC(2)", [](const CPDCurve& c) { return c.ROCCurve(2); }, 3, 4, { 0, 100, 0, -100 } },
        { "ROC(2) ratio", [](const CPDCurve& c) { return c.ROCCurve(2, 0, 0, true); }, 3, 4, { 0, 2, 0, 0 } },
        { "ROC(3)", [](const CPDCurve& c) { return c.ROCCurve(3); }, 4, 3, { 0, -100, 0 } },
    };
    // ExpectPoints takes its length from the leading values, so these rows list complete results.
    // The temporary CurvePtr lives until the end of the statement, which keeps the pointer from
    // get() valid during the call.
    for (const Expected& k : cases)
        ExpectPoints(CurvePtr(k.make(*withZeros)).get(), k.firstDate, k.leading, k.what);
}

// A request that cannot be met gives a null pointer, not an empty curve. Callers therefore test
// for null before they use an indicator; only the point and figure chart differs, as its own tests
// show.
TEST(Indicators, BadParametersAndShortCurvesGiveNothing)
{
    CurvePtr zig = Series(kZigZag);
    CurvePtr one = Series({ 5 });
    CPDCurve empty;
    // Each lambda feeds p into one period of its indicator and keeps the other arguments valid, so
    // a null result can only come from p or from the length of the curve.
    const std::pair<const char*, std::function<CPDCurve*(const CPDCurve&, int)>> members[] = {
        { "SMA", [](const CPDCurve& c, int p) { return c.MovingAverage(p, 0); } },
        { "LWMA", [](const CPDCurve& c, int p) { return c.LinWtdMovingAverage(p, 1); } },
        { "EMA", [](const CPDCurve& c, int p) { return c.ExpWtdMovingAverage(p, 0); } },
        { "RSI", [](const CPDCurve& c, int p) { return c.RSICurve(p); } },
        { "momentum", [](const CPDCurve& c, int p) { return c.MomentumCurve(p); } },
        { "Meisels", [](const CPDCurve& c, int p) { return c.MeiselsCurve(p); } },
        { "ROC", [](const CPDCurve& c, int p) { return c.ROCCurve(p); } },
        { "Williams", [](const CPDCurve& c, int p) { return c.WilliamsPercentR(p); } },
        { "volatility", [](const CPDCurve& c, int p) { return c.Volatility(p); } },
        { "SD", [](const CPDCurve& c, int p) { return c.StdDeviation(p); } },
        { "OBOS", [](const CPDCurve& c, int p) { return c.OBOSCurve(p, PDCT_EXPWTD_MOVING_AVERAGE); } },
        { "MACD", [](const CPDCurve& c, int p) { return c.MACD(2, p, 2, 0, 0); } },
        { "stochastic",
            [](const CPDCurve& c, int p) { return c.StochasticCurve(p, 2, 1, PDCT_MOVING_AVERAGE, 0, 0); } },
        { "TRIX", [](const CPDCurve& c, int p) { return c.Trix(p, 2); } },
        { "Bollinger", [](const CPDCurve& c, int p) { return c.BollingerBands(0, p, 2.0, 0, false); } },
        { "envelope", [](const CPDCurve& c, int p) { return c.PriceEnvelopeBands(1, p, 3.0, 1, false); } },
        { "gap", [](const CPDCurve& c, int p) { return c.GapCurve(2, p); } },
    };
    for (const auto& [what, make] : members) {
        // The zigzag has 10 points, so 11 is the first period too long for it, and 1 is refused as
        // well as 0 and negative periods. Period 10 is left out because the indicators differ
        // there: an average still has one value, while RSI(10) would need 11 closes.
        for (int period : { -1, 0, 1, 11, 1000 })
            EXPECT_EQ(CurvePtr(make(*zig, period)), nullptr) << what << " period " << period;
        // These periods are valid in themselves, so here it is the single point that causes the
        // refusal.
        for (int period : { 2, 3 })
            EXPECT_EQ(CurvePtr(make(*one, period)), nullptr) << what << " on one point";
        EXPECT_EQ(CurvePtr(make(empty, 2)), nullptr) << what << " on no points";
    }
    // A period equal to the number of points leaves one average.
    EXPECT_EQ(CurvePtr(zig->MovingAverage(10, 0))->Size(), 1);
    // Average kinds outside 0..2 and averaging types outside 2..4.
    EXPECT_EQ(CurvePtr(zig->GetMovingAverageCurve(3, 3, 0)), nullptr);
    // The averaging method is passed as a curve type, and a type that is no moving average is
    // refused.
    EXPECT_EQ(CurvePtr(zig->OBOSCurve(3, PDCT_PRICE)), nullptr);
    EXPECT_EQ(CurvePtr(zig->StochasticCurve(3, 2, 0, PDCT_RSI, 0, 0)), nullptr);
    // Bands of zero width are refused even though the period is valid.
    EXPECT_EQ(CurvePtr(zig->BollingerBands(0, 3, 0.0, 0, false)), nullptr);
    // A signal period of 1 is refused, while 0, used in the zigzag table, gives a MACD.
    EXPECT_EQ(CurvePtr(zig->MACD(2, 3, 1, 0, 0)), nullptr);
    // Ticks takes no period, but it counts changes and so needs two points.
    EXPECT_EQ(CurvePtr(one->Ticks()), nullptr);
    // The 14-day change first exists on day 15, and the weighted average over ten such values
    // pushes the first result to day 24.
    EXPECT_EQ(CurvePtr(zig->CoppockCurve()), nullptr); // needs 24 days
    EXPECT_EQ(CurvePtr(one->LeastSquaresCurve()), nullptr);
}

TEST(Indicators, DateLimitsCutTheSourceFirst)
{
    CurvePtr zig = Series(kZigZag);
    // Days 4..8 are 4, 5, 4, 3, 2.
    CurvePtr ma(zig->MovingAverage(2, 0, 4, 8));
    ExpectPoints(ma.get(), 5, { 4.5, 4.5, 3.5, 2.5 }, "SMA(2) over days 4..8");
    // Ten points would be enough for a period of 6, but the limits leave only five, so the length
    // check has to come after the cut.
    EXPECT_EQ(CurvePtr(zig->MovingAverage(6, 0, 4, 8)), nullptr);
}

TEST(Indicators, MacdCarriesItsSignalLine)
{
    CurvePtr zig = Series(kZigZag);
    // The arguments are the two EMA periods, the signal period and the colours of the MACD and
    // signal lines.
    CurvePtr macd(zig->MACD(2, 3, 2, 0x00FF00, 0x0000FF));
    ASSERT_TRUE(macd);
    EXPECT_EQ(macd->GetCurveType(), PDCT_MACD);
    EXPECT_EQ(macd->GetColour(), 0x00FF00u);
    // The signal line hangs off the MACD curve and is reached through it, so it is not given a
    // CurvePtr of its own.
    const CPDCurve* signal = macd->GetRelatedCurve();
    ASSERT_NE(signal, nullptr);
    EXPECT_EQ(signal->GetCurveType(), PDCT_SIGNAL);
    EXPECT_EQ(signal->GetColour(), 0x0000FFu);
    // The signal is an EMA(2) of the MACD, which starts on day 3, so its seed needs days 3 and 4.
    EXPECT_EQ(signal->GetDateInt(0), 4);
    EXPECT_NEAR(signal->GetY(0), 0.5, 1e-9);
    EXPECT_NEAR(signal->GetY(1), 0.5, 1e-9);
    // The fourth MACD value is 1/6, and an EMA(2) moves 2/3 of the way to it: 0.5 - 2/3 * 1/3 =
    // 0.278.
    EXPECT_NEAR(signal->GetY(2), 0.5 + 2.0 / 3 * (1.0 / 6 - 0.5), 1e-9);
}

TEST(Indicators, StochasticSlowAndFast)
{
    CurvePtr zig = Series(kZigZag);
    // The third argument chooses slow (1) or fast (0). Fast %K is the close's place in the 3-day
    // range: 100 on days 3 to 5, 0 on days 6 to 9 and 100 on day 10. Slow %K is its 2-day average,
    // so day 6 gives (100 + 0) / 2 = 50, and slow %D averages once more. Each averaging step
    // starts the curve a day later.
    CurvePtr slow(zig->StochasticCurve(3, 2, 1, PDCT_MOVING_AVERAGE, 1, 2));
    ExpectPoints(slow.get(), 4, { 100, 100, 50, 0, 0, 0, 50 }, "slow %K");
    ExpectPoints(slow->GetRelatedCurve(), 5, { 100, 75, 25, 0, 0, 25 }, "slow %D");
    EXPECT_EQ(slow->GetRelatedCurve()->GetColour(), 2u);
    CurvePtr fast(zig->StochasticCurve(3, 2, 0, PDCT_MOVING_AVERAGE, 1, 2));
    ExpectPoints(fast.get(), 3, { 100, 100, 100, 0, 0, 0, 0, 100 }, "fast %K");
    ExpectPoints(fast->GetRelatedCurve(), 4, { 100, 100, 50, 0, 0, 0, 50 }, "fast %D");
}

// Highs and lows come from the database through a hook; without one, closes stand in.
bool WideRange(const CPDCurve& closes, std::vector<double>* highs, std::vector<double>* lows)
{
    // The lists are filled from scratch, one entry per close and in the same order, so that index
    // i means the same day in all three.
    highs->clear();
    lows->clear();
    for (int i = 0; i < closes.Size(); ++i) {
        highs->push_back(closes.GetY(i) + 1);
        // A low of 0 stands for a missing one.
        lows->push_back(i == 0 ? 0.0 : closes.GetY(i) - 1); // day 1 has no low
    }
    return true;
}

TEST(Indicators, HighsAndLowsComeThroughTheHook)
{
    CurvePtr zig = Series(kZigZag);
    // The hook applies to every curve from here on, so both indicators are computed while it is
    // set and the assertions wait until it is cleared. A failed ASSERT between the two calls would
    // leave the wide range in place for later tests.
    SetPDHighLowSource(WideRange);
    CurvePtr w(zig->WilliamsPercentR(3));
    CurvePtr k(zig->StochasticCurve(3, 2, 0, PDCT_MOVING_AVERAGE, 0, 0));
    SetPDHighLowSource(nullptr);
    // Day 3: highest high 4, lowest low 1 (day 1's missing low counts at its close), close 3.
    ASSERT_TRUE(w && k);
    EXPECT_NEAR(w->GetY(0), -100.0 * (4 - 3) / (4 - 1), 1e-9);
    EXPECT_NEAR(k->GetY(0), 100.0 * (3 - 1) / (4 - 1), 1e-9);
}

// A close at the highest high gives 0 itself: a -0 would be listed and labelled "-0.00".
TEST(Indicators, WilliamsRAtTheHighestHighIsAZeroWithoutASign)
{
    CurvePtr zig = Series(kZigZag);
    CurvePtr w(zig->WilliamsPercentR(3));
    ASSERT_TRUE(w);
    // This comparison alone would also pass for -0.0, since the two zeros compare equal; the sign
    // needs the signbit check.
    EXPECT_EQ(w->GetY(0), 0.0);
    EXPECT_FALSE(std::signbit(w->GetY(0)));
}

// The head curve is the average, followed by the upper and then the lower band as related curves.
// When the fourth argument is 1 the average is left out and the upper band becomes the head.
TEST(Indicators, BandsHangOffTheirAverage)
{
    CurvePtr zig = Series(kZigZag);
    const double sd = std::sqrt(2.0 / 3);
    struct Case {
        const char* what;
        // A raw pointer made while the table is built; the loop hands it to a CurvePtr, which then
        // owns it.
        CPDCurve* curve;
        PDCurveType type;
        // For closes 1, 2, 3 the average is 2. The sample deviation is exactly 1, so that row
        // gives 3 and 1. An envelope takes its width as a percentage, 2 ± 10% being 2.2 and 1.8,
        // or, with the last argument true, as an amount, 2 ± 0.5.
        std::vector<double> firstValues; // head, then each related curve, on day 3
    } cases[] = {
        { "Bollinger", zig->BollingerBands(0, 3, 2.0, 0, false), PDCT_BOLLINGER_BANDS,
            { 2, 2 + 2 * sd, 2 - 2 * sd } },
        { "Bollinger bands only", zig->BollingerBands(0, 3, 2.0, 1, false), PDCT_BOLLINGER_BANDS,
            { 2 + 2 * sd, 2 - 2 * sd } },
        { "Bollinger sample", zig->BollingerBands(0, 3, 1.0, 0, true), PDCT_BOLLINGER_BANDS, { 2, 3, 1 } },
        { "envelope 10%", zig->PriceEnvelopeBands(0, 3, 10.0, 0, false), PDCT_ENVELOPE_BANDS,
            { 2, 2.2, 1.8 } },
        { "envelope 0.5", zig->PriceEnvelopeBands(0, 3, 0.5, 1, true), PDCT_ENVELOPE_BANDS, { 2.5, 1.5 } },
    };
    for (const Case& k : cases) {
        CurvePtr head(k.curve);
        ASSERT_TRUE(head) << k.what;
        EXPECT_EQ(head->GetCurveType(), k.type) << k.what;
        // The count leaves out the head, hence the + 1.
        EXPECT_EQ(head->NumberOfRelatedCurves() + 1, static_cast<int>(k.firstValues.size())) << k.what;
        const CPDCurve* c = head.get();
        for (double v : k.firstValues) {
            ASSERT_NE(c, nullptr) << k.what;
            EXPECT_EQ(c->GetDateInt(0), 3) << k.what;
            EXPECT_NEAR(c->GetY(0), v, 1e-9) << k.what;
            c = c->GetRelatedCurve();
        }
    }
}

TEST(Indicators, LongerFormulas)
{
    // Closes rising 1% a day: every rate of change is constant.
    std::vector<double> growth;
    for (int i = 0; i < 30; ++i)
        growth.push_back(100 * std::pow(1.01, i));
    CurvePtr up = Series(growth);
    CurvePtr coppock(up->CoppockCurve());
    ASSERT_TRUE(coppock);
    // The first 23 of the 30 days go to the warm-up, leaving 7 values.
    EXPECT_EQ(coppock->Size(), 30 - 23);
    EXPECT_EQ(coppock->GetDateInt(0), 24);
    // With constant changes the weighted average equals the plain sum of the 14-day and 11-day
    // changes, so any index would serve. Such a series cannot show whether the weights are right,
    // which the swinging one below does.
    EXPECT_NEAR(coppock->GetY(3), 100 * (std::pow(1.01, 14) - 1) + 100 * (std::pow(1.01, 11) - 1), 1e-9);

    // Changes that differ from day to day: the latest of the ten days weighs
    // ten times the earliest.
    std::vector<double> swings;
    for (int i = 0; i < 40; ++i)
        swings.push_back(100 + 10 * std::sin(i / 3.0) + i * (i % 4));
    CurvePtr swinging(Series(swings)->CoppockCurve());
    ASSERT_TRUE(swinging);
    ASSERT_EQ(swinging->Size(), 40 - 23);
    const auto rocs = [&swings](int i) {
        return 100 * (swings[i] / swings[i - 14] - 1) + 100 * (swings[i] / swings[i - 11] - 1);
    };
    // The first day with a result is index 23. Its earliest change is rocs(14), which reads back
    // to swings[0], so starting any sooner would index before the series.
    for (int day = 23; day < 40; ++day) {
        double weighted = 0;
        for (int weight = 1; weight <= 10; ++weight)
            weighted += weight * rocs(day - 10 + weight);
        // 55 is the sum of the weights 1 to 10.
        EXPECT_NEAR(swinging->GetY(day - 23), weighted / 55, 1e-9) << "day " << day;
    }

    CurvePtr flat = Series(std::vector<double>(30, 7.0));
    CurvePtr vol(flat->Volatility(5));
    ASSERT_TRUE(vol);
    // A constant price has no deviation in its returns, and the largest value must be exactly 0,
    // with no rounding left over.
    EXPECT_EQ(vol->MaxPrice(), 0.0);
    // Two returns ln 2 and ln 1.5: sample deviation 0.2034, annualised in per cent.
    CurvePtr v2(Series({ 1, 2, 3 })->Volatility(2));
    ASSERT_TRUE(v2);
    // For two values the sample deviation is their distance divided by the root of 2: 0.2877 /
    // 1.4142 = 0.2034. Three closes give two returns and therefore a single result.
    EXPECT_NEAR(v2->GetY(0),
        std::fabs(std::log(2.0) - std::log(1.5)) / std::sqrt(2.0) * 100 * std::sqrt(260.0), 1e-9);

    // y = 2x + 1 gives its own line back as two end points.
    CurvePtr line = Series({ 3, 5, 7, 9, 11 });
    CurvePtr fit(line->LeastSquaresCurve());
    ASSERT_TRUE(fit);
    EXPECT_EQ(fit->GetCurveType(), PDCT_LEAST_SQUARES);
    ExpectPoints(fit.get(), 1, { 3, 11 }, "best fit");
    EXPECT_EQ(fit->GetDateInt(1), 5);
    // The fit uses only the points within the limits, and its end points take those limits as
    // dates.
    CurvePtr part(line->LeastSquaresCurveInt(2, 4));
    ExpectPoints(part.get(), 2, { 5, 9 }, "best fit of days 2..4");
}

// Prices far from zero with small moves: running sums of squares lose the
// deviation unless they are kept about a shift and compensated.
TEST(Indicators, DeviationStaysAccurateOnLongHighPricedSeries)
{
    std::vector<double> values;
    // The values stay above 1e7, so their squares are around 1e14, where neighbouring doubles lie
    // about 0.016 apart. The steady climb of 100 a day also moves the level far from where it
    // started.
    for (int i = 0; i < 20000; ++i)
        values.push_back(1e7 + (i * 37 % 11) * 0.01 + i * 100.0);
    CurvePtr c = Series(values);
    CurvePtr sd(c->StdDeviation(5));
    ASSERT_TRUE(sd);
    // The first window, one in the middle and the last: an error that builds up along the series
    // would show most in the later ones. A window ending at index end is result end - 4.
    for (int end : { 4, 10000, 19999 }) {
        double mean = 0, sq = 0;
        for (int i = end - 4; i <= end; ++i)
            mean += values[i] / 5;
        for (int i = end - 4; i <= end; ++i)
            sq += (values[i] - mean) * (values[i] - mean);
        EXPECT_NEAR(sd->GetY(end - 4), std::sqrt(sq / 5), 1e-6) << end;
    }
}

// A random walk of closes in whole hundredths, as the indicator benchmark makes
// it: over a million days it drifts from 100 down to a few pence.
CurvePtr RandomWalk(int n)
{
    // The fixed seed repeats the same walk on every run. The standard does not fix how
    // normal_distribution uses the engine, so another standard library may produce a different
    // walk.
    auto c = std::make_unique<CPDCurve>(PDCT_PRICE, n);
    std::mt19937_64 random(12345);
    std::normal_distribution<double> step(0.0, 0.01);
    double price = 100.0;
    for (int i = 0; i < n; ++i) {
        price *= std::exp(step(random));
        // Only the stored close is rounded; the walk itself goes on from the unrounded price.
        c->AddPoint(i + 1, std::round(price * 100.0) / 100.0);
    }
    return c;
}

// Sums carried along a long series keep every step's rounding, and once the
// price has fallen far the error left by its higher days outweighs the window.
TEST(Indicators, AveragesOfALongSeriesStayWithinRoundingOfTheirWindows)
{
    CurvePtr walk = RandomWalk(1000000);
    // Points into the walk's own storage, so walk must outlive its use.
    const double* x = walk->Values();
    struct Case {
        int kind;
        int period;
    };
    // Kind 1 is the linearly weighted average and kind 0 the simple one.
    for (const Case k : { Case { 1, 20 }, Case { 1, 2 }, Case { 1, 150 }, Case { 0, 20 } }) {
        CurvePtr average(walk->GetMovingAverageCurve(k.kind, k.period, 0));
        ASSERT_TRUE(average);
        ASSERT_EQ(average->Size(), walk->Size() - k.period + 1);
        double worst = 0.0;
        int worstAt = 0;
        for (int i = 0; i < average->Size(); ++i) {
            // Each window is summed from nothing, so the reference carries no error from earlier
            // days. Result i covers x[i] to x[i + period - 1], and for kind 1 the newest close has
            // the greatest weight.
            long double sum = 0, weights = 0;
            for (int j = 0; j < k.period; ++j) {
                const long double w = k.kind == 1 ? j + 1 : 1;
                sum += w * x[i + j];
                weights += w;
            }
            const long double exact = sum / weights;
            // The error is relative to the average, so the same limit is fair at 100 and at a few
            // pence.
            const double error = static_cast<double>(std::fabs((average->GetY(i) - exact) / exact));
            if (error > worst) {
                worst = error;
                worstAt = i;
            }
        }
        // One check on the worst window keeps a failure to a single message that says where it
        // was.
        EXPECT_LE(worst, 1e-12) << "kind " << k.kind << " period " << k.period << " at " << worstAt;
    }
}

// A price that stops moving after a volatile spell: sums carried over from the
// spell must not leave a trace in the flat windows.
TEST(Indicators, FlatWindowsGiveExactlyNoChange)
{
    CurvePtr walk = RandomWalk(300);
    std::vector<double> values(walk->Values(), walk->Values() + walk->Size());
    const double level = 10.38;
    // Inserts 60 equal closes before index 200, leaving volatile days on both sides.
    values.insert(values.begin() + 200, 60, level);
    CurvePtr c = Series(values);
    const int flatFrom = 200, flatTo = 259; // indices of the flat closes
    struct Case {
        const char* what;
        Maker make;
        // Volatility(20) needs 21 closes for its 20 returns and ROC(12) compares closes 12 days
        // apart, so both look back one day further than their period.
        int window; // values each result looks back over
        double flat; // the result of a flat window
    };
    // In a flat window the deviation is 0, so both Bollinger bands fall on the average and all
    // three curves must equal the level.
    const Case cases[] = {
        { "SD(20)", [](const CPDCurve& x) { return x.StdDeviation(20); }, 20, 0.0 },
        { "volatility(20)", [](const CPDCurve& x) { return x.Volatility(20); }, 21, 0.0 },
        { "ROC(12)", [](const CPDCurve& x) { return x.ROCCurve(12); }, 13, 0.0 },
        { "ROC(12) ratio", [](const CPDCurve& x) { return x.ROCCurve(12, 0, 0, true); }, 13, 1.0 },
        { "momentum(12)", [](const CPDCurve& x) { return x.MomentumCurve(12); }, 13, 0.0 },
        { "Bollinger(20)", [](const CPDCurve& x) { return x.BollingerBands(0, 20, 2.0, 0, false); }, 20,
            level },
    };
    for (const Case& k : cases) {
        CurvePtr result(k.make(*c));
        ASSERT_TRUE(result) << k.what;
        for (const CPDCurve* part = result.get(); part; part = part->GetRelatedCurve()) {
            // The number of source days before the first result, which turns a source index into a
            // result index.
            const int lead = c->Size() - part->Size();
            ASSERT_EQ(lead, k.window - 1) << k.what;
            // Starts at the first window wholly inside the flat stretch: for SD(20) that is index
            // 219, which covers 200 to 219. EXPECT_EQ compares exactly, so even the smallest trace
            // of the earlier spell fails.
            for (int end = flatFrom + k.window - 1; end <= flatTo; ++end)
                EXPECT_EQ(part->GetY(end - lead), k.flat) << k.what << " window ending at " << end;
        }
    }
}

TEST(Indicators, PriceRelativeOnSharedDays)
{
    CurvePtr a = Series({ 2, 4, 6, 8 });
    // Day 1 is missing here and day 9 is missing from the other curve, so with the zero on day 3
    // only days 2 and 4 are left: 4/2 and 8/4.
    CPDCurve b;
    b.AddPoint(2, 2.0);
    b.AddPoint(3, 0.0); // no ratio on a zero
    b.AddPoint(4, 4.0);
    b.AddPoint(9, 1.0);
    b.SetName("Index");
    CurvePtr rel(a->PriceRelativeCurve(&b, false, 0));
    ExpectPoints(rel.get(), 2, { 2, 2 }, "relative");
    EXPECT_EQ(rel->GetDateInt(1), 4);
    // Rebasing scales the curve so that its first value is 100.
    CurvePtr rebased(a->PriceRelativeCurve(&b, true, 0));
    ExpectPoints(rebased.get(), 2, { 100, 100 }, "rebased relative");
    CurvePtr averaged(a->PriceRelativeCurve(&b, false, 2));
    ExpectPoints(averaged.get(), 4, { 2 }, "averaged relative");
    EXPECT_EQ(CurvePtr(a->PriceRelativeCurve(nullptr, false, 0)), nullptr);
    // Only two ratios survive, too few for an average over three, although each source has four
    // points.
    EXPECT_EQ(CurvePtr(a->PriceRelativeCurve(&b, false, 3)), nullptr);
}

// 10 up to 14, back down to 9, up to 15: with box 1 and reversal 3, columns of
// X 10..14, O 13..9 and X 10..15.
const std::vector<double> kColumns = { 10, 11, 12, 13, 14, 13, 12, 11, 10, 9, 10, 11, 12, 15 };

TEST(PointAndFigure, ColumnsOfAKnownZigZag)
{
    CurvePtr prices = Series(kColumns);
    CurvePtr pf(prices->PointAndFigure(1.0, 3));
    ASSERT_TRUE(pf);
    EXPECT_EQ(pf->GetCurveType(), PDCT_POINT_AND_FIGURE);
    ASSERT_EQ(pf->Size(), 3);
    // The sign gives the direction, positive for X and negative for O, and the size is the number
    // of boxes.
    const double boxes[] = { 5, -5, 6 };
    // The first column begins on day 2, with the first move of a box. The O column begins on day
    // 8, when 11 is three boxes below 14, and the last on day 13, when 12 is three above 9.
    const int dates[] = { 2, 8, 13 }; // the day each column began
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(pf->GetY(i), boxes[i]) << i;
        EXPECT_EQ(pf->GetDateInt(i), dates[i]) << i;
    }
    int n = 0;
    const double* params = pf->GetCurveDefinitionParameters(&n);
    ASSERT_GE(n, 2);
    EXPECT_EQ(params[0], 1.0);
    EXPECT_EQ(params[1], 3.0);

    char info[64];
    // Columns and boxes count from 0, and boxes count in the direction of the column: box 0 of the
    // O column is its top one, while box 5 of the last X column is its highest. Box 6 and column 3
    // do not exist and give false.
    ASSERT_TRUE(pf->GetElementInformation(1, 0, info, sizeof info));
    EXPECT_STREQ(info, "Box price range 13.00 to 14.00");
    ASSERT_TRUE(pf->GetElementInformation(2, 5, info, sizeof info));
    EXPECT_STREQ(info, "Box price range 15.00 to 16.00");
    EXPECT_FALSE(pf->GetElementInformation(2, 6, info, sizeof info));
    EXPECT_FALSE(pf->GetElementInformation(3, 0, info, sizeof info));

    // A bigger reversal keeps the first column running.
    CurvePtr stiff(prices->PointAndFigure(1.0, 6));
    ASSERT_TRUE(stiff);
    ASSERT_EQ(stiff->Size(), 1);
    // The fall from 14 to 9 is only five boxes, so the X column survives it and reaches 15: 10 to
    // 15 is six boxes.
    EXPECT_EQ(stiff->GetY(0), 6);
}

TEST(PointAndFigure, BadParametersAndShortCurves)
{
    CurvePtr prices = Series(kColumns);
    EXPECT_EQ(CurvePtr(prices->PointAndFigure(0.0, 3)), nullptr);
    EXPECT_EQ(CurvePtr(prices->PointAndFigure(-1.0, 3)), nullptr);
    // NaN fails every ordered comparison, so a test such as box <= 0 would not catch it.
    EXPECT_EQ(CurvePtr(prices->PointAndFigure(NAN, 3)), nullptr);
    EXPECT_EQ(CurvePtr(prices->PointAndFigure(1.0, 0)), nullptr);
    // Too few prices give an empty chart here, not a null pointer, and a box size of 0.
    for (const std::vector<double>& few : { std::vector<double> {}, std::vector<double> { 5 } }) {
        CurvePtr pf(Series(few)->PointAndFigure(1.0, 3));
        ASSERT_TRUE(pf);
        EXPECT_EQ(pf->Size(), 0);
        EXPECT_EQ(Series(few)->PointAndFigureBoxSizeToGiveColumns(3, 10), 0.0);
    }
    EXPECT_EQ(prices->PointAndFigureBoxSizeToGiveColumns(0, 10), 0.0);
}

TEST(PointAndFigure, ValuesThatAreNoNumberArePassedOver)
{
    // Leading, inner and trailing gaps: X 11..14, O 13..9 and X 10..12.
    std::vector<double> gapped = kColumns;
    gapped[0] = gapped[6] = gapped.back() = NAN;
    CurvePtr pf(Series(gapped)->PointAndFigure(1.0, 3));
    ASSERT_TRUE(pf);
    ASSERT_EQ(pf->Size(), 3);
    const double boxes[] = { 4, -5, 3 };
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(pf->GetY(i), boxes[i]) << i;
    // With no usable value at all the result is the same empty chart as for an empty series.
    EXPECT_EQ(CurvePtr(Series({ NAN, NAN })->PointAndFigure(1.0, 3))->Size(), 0);
}

TEST(PointAndFigure, BoxSizeForAColumnCount)
{
    CurvePtr prices = Series(kColumns);
    double box = prices->PointAndFigureBoxSizeToGiveColumns(3, 3);
    // Box 1 already gives three columns, so the search must not settle for a smaller one.
    EXPECT_GE(box, 1.0);
    EXPECT_GE(CurvePtr(prices->PointAndFigure(box, 3))->Size(), 3);
    // More columns than any box size gives: the smallest box.
    EXPECT_EQ(prices->PointAndFigureBoxSizeToGiveColumns(3, 1000), 0.01);
}

TEST(PointAndFigure, AverageOfColumnMiddles)
{
    CurvePtr pf(Series(kColumns)->PointAndFigure(1.0, 3));
    // Column middles in boxes above the base: 2.5, 1.5 and 3.
    CurvePtr ma(pf->PointAndFigureMovingAverage(2, 0, 0));
    // The last column fills 10 to 16, so its middle is 3 above the base of 10. The averages are
    // (2.5 + 1.5) / 2 = 2 and (1.5 + 3) / 2 = 2.25, the first dated on day 8, when the second
    // column begins.
    ExpectPoints(ma.get(), 8, { 2.0, 2.25 }, "P&F MA(2)");
    EXPECT_EQ(ma->GetCurveType(), PDCT_PF_MOVING_AVERAGE);
    int n = 0;
    EXPECT_EQ(ma->GetCurveDefinitionParameters(&n)[0], 2.0);
    // Only a point and figure curve has columns to average, so a price curve is refused.
    EXPECT_EQ(CurvePtr(Series(kColumns)->PointAndFigureMovingAverage(2, 0, 0)), nullptr);
    EXPECT_EQ(CurvePtr(pf->PointAndFigureMovingAverage(4, 0, 0)), nullptr);
}

// After new prices arrive every indicator is rebuilt from its recipe: the same
// values as computing it afresh, in the colours and style the user gave it.
TEST(Recipes, RebuiltAfterPointsAreAppended)
{
    std::vector<double> values = kColumns;
    // 14 + 10 gives 24 closes, just enough for the Coppock curve to have a value before the
    // append.
    values.insert(values.end(), kZigZag.begin(), kZigZag.end());
    CurvePtr before = Series(values);
    values.insert(values.end(), { 3, 8, 6, 9, 14, 12 });
    CurvePtr after = Series(values);
    const std::pair<const char*, Maker> makers[] = {
        { "SMA", [](const CPDCurve& c) { return c.MovingAverage(4, 1); } },
        { "LWMA", [](const CPDCurve& c) { return c.LinWtdMovingAverage(4, 0); } },
        { "EMA", [](const CPDCurve& c) { return c.ExpWtdMovingAverage(4, 0, 0, 0, true); } },
        { "OBOS", [](const CPDCurve& c) { return c.OBOSCurve(5, PDCT_LINWTD_MOVING_AVERAGE); } },
        { "gap", [](const CPDCurve& c) { return c.GapCurve(3, 6); } },
        { "RSI", [](const CPDCurve& c) { return c.RSICurve(5); } },
        { "momentum", [](const CPDCurve& c) { return c.MomentumCurve(5); } },
        { "ROC", [](const CPDCurve& c) { return c.ROCCurve(5, 0, 0, true); } },
        { "Meisels", [](const CPDCurve& c) { return c.MeiselsCurve(5); } },
        { "Williams", [](const CPDCurve& c) { return c.WilliamsPercentR(5); } },
        { "SD", [](const CPDCurve& c) { return c.StdDeviation(5); } },
        { "volatility", [](const CPDCurve& c) { return c.Volatility(5); } },
        { "Coppock", [](const CPDCurve& c) { return c.CoppockCurve(); } },
        { "ticks", [](const CPDCurve& c) { return c.Ticks(); } },
        { "MACD", [](const CPDCurve& c) { return c.MACD(3, 6, 3, 1, 2); } },
        { "stochastic",
            [](const CPDCurve& c) { return c.StochasticCurve(5, 3, 1, PDCT_EXPWTD_MOVING_AVERAGE, 1, 2); } },
        { "TRIX", [](const CPDCurve& c) { return c.Trix(3, 3); } },
        { "Bollinger", [](const CPDCurve& c) { return c.BollingerBands(1, 5, 1.5, 0, true); } },
        { "envelope", [](const CPDCurve& c) { return c.PriceEnvelopeBands(2, 5, 4.0, 1, false); } },
        { "best fit", [](const CPDCurve& c) { return c.LeastSquaresCurve(); } },
        { "horizontal", [](const CPDCurve& c) { return c.HorizontalLine(4.0); } },
        { "stop loss", [](const CPDCurve& c) { return c.StopLossLine(4.0); } },
        { "P&F", [](const CPDCurve& c) { return c.PointAndFigure(1.0, 2); } },
        { "P&F MA",
            [](const CPDCurve& c) {
                // The chart is only a step on the way and is freed on return. The average is later
                // rebuilt straight from prices, so its recipe has to include the box size and
                // reversal of the chart.
                CurvePtr pf(c.PointAndFigure(1.0, 2));
                return pf->PointAndFigureMovingAverage(3, 0, 1);
            } },
    };
    for (const auto& [what, make] : makers) {
        CurvePtr old(make(*before));
        ASSERT_TRUE(old) << what;
        // The look is changed before the rebuild and differs from that of the fresh curve, so
        // merely recomputing would fail the checks below. The second argument takes the colour to
        // the related curves too.
        old->SetColour(0x123456, true);
        old->SetStyle(2, false);
        old->SetHiddenStatus(1);
        old->AppendToDescription(" (MA1)");
        CurvePtr fresh(make(*after));
        CurvePtr rebuilt(old->ReCreateCurveFromBaseCurve(after.get()));
        ASSERT_TRUE(rebuilt) << what;
        // The two curves differ in length and still compare equal, so equality is about what the
        // curve is, not its points.
        EXPECT_TRUE(*rebuilt == *old) << what;
        ASSERT_EQ(rebuilt->Size(), fresh->Size()) << what;
        EXPECT_GT(rebuilt->EndDateInt(), old->EndDateInt()) << what;
        for (int i = 0; i < fresh->Size(); ++i)
            ASSERT_DOUBLE_EQ(rebuilt->GetY(i), fresh->GetY(i)) << what << " point " << i;
        EXPECT_EQ(rebuilt->NumberOfRelatedCurves(), fresh->NumberOfRelatedCurves()) << what;
        EXPECT_TRUE(rebuilt->AllCurvesSameColour()) << what;
        EXPECT_EQ(rebuilt->GetColour(), 0x123456u) << what;
        EXPECT_EQ(rebuilt->GetStyle(), 2) << what;
        EXPECT_TRUE(rebuilt->Hidden()) << what;
        // The description is the fresh one plus the text the user appended.
        EXPECT_EQ(std::string(rebuilt->GetDescription()), std::string(fresh->GetDescription()) + " (MA1)")
            << what;
    }
    // Curves that are no computation, or that need a second security, are kept as they are.
    EXPECT_EQ(before->ReCreateCurveFromBaseCurve(after.get()), nullptr);
    CurvePtr rel(before->PriceRelativeCurve(after.get(), false, 0));
    EXPECT_EQ(rel->ReCreateCurveFromBaseCurve(after.get()), nullptr);
    CurvePtr ma(before->MovingAverage(3, 0));
    EXPECT_EQ(ma->ReCreateCurveFromBaseCurve(nullptr), nullptr);
}

} // namespace
