#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "chart_curves.h"
#include "charts/axis_labels.h"
#include "charts/chart_pane_list.h"
#include "charts/recording_canvas.h"

using charttest::kFirstDay;
using charttest::MakeCurve;

namespace {

// Text 14 pixels high; two-line date labels off so the margins are easy to read.
struct PaneListFixture : ::testing::Test {
    RecordingCanvas canvas { 8, 14 };
    CChartPaneList list;

    void SetUp() override
    {
        list.SetClientRect({ 0, 0, 800, 600 });
        list.SetThreeLineDates(false);
        list.SetGap(6);
    }
    int AddIndicator(std::vector<double> values, PDCurveType type = PDCT_RSI)
    {
        return list.AddPane(MakeCurve(values, type, kFirstDay, "RSI", "RSI 14"), false);
    }
    // The texts left of the panes (left at 60), from the lowest up.
    std::vector<std::string> LeftLabelsBottomUp() const
    {
        std::vector<std::pair<int, std::string>> left;
        for (const RecordingCanvas::Text& t : canvas.texts)
            if (t.x < 60)
                left.emplace_back(-t.y, t.text);
        std::ranges::sort(left);
        std::vector<std::string> labels;
        for (const auto& [y, text] : left)
            labels.push_back(text);
        return labels;
    }
    CChartPaneList::DrawSettings Settings(int first, int last) const
    {
        CChartPaneList::DrawSettings s;
        s.left = 60;
        s.rightMargin = 60;
        s.firstDate = first;
        s.lastDate = last;
        s.dateGridCount = 4;
        s.valueGridCount = 4;
        s.threeLineDates = false;
        s.textColour = 0x888888;
        s.gridColour = 0x323232;
        s.frameColour = 0x1E1E1E;
        return s;
    }
};

TEST_F(PaneListFixture, AddAndRemovePanes)
{
    CPDCurve* onePoint = MakeCurve({ 5 });
    EXPECT_EQ(list.AddPane(onePoint, false), -1);
    EXPECT_EQ(list.AddPane(nullptr, true), -1);
    CPDCurve::DeletePDCurve(onePoint);

    EXPECT_EQ(AddIndicator({ 1, 2, 3 }), 0);
    CPDCurve* kept = MakeCurve({ 4, 5, 6 }, PDCT_MOMENTUM);
    EXPECT_EQ(list.AddPane(kept, true), 1);
    EXPECT_NE(list.GetPaneCurve(1, 0), kept);
    CPDCurve::DeletePDCurve(kept);
    EXPECT_EQ(list.GetPaneCurveType(1), PDCT_MOMENTUM);
    EXPECT_STREQ(list.GetPaneDescription(0), "RSI 14");

    // Out of range: nothing happens and getters say so.
    list.RemovePane(2);
    list.RemovePane(-1);
    EXPECT_EQ(list.GetCount(), 2);
    EXPECT_EQ(list.GetPaneCurve(5, 0), nullptr);
    EXPECT_EQ(list.GetPaneCurveType(5), 0);
    EXPECT_EQ(list.GetPanePlotTop(5), -1);
    ChartRect r;
    EXPECT_FALSE(list.GetPaneRect(-1, &r));

    list.SetFixedMainHeight(300);
    list.RemovePane(0);
    EXPECT_EQ(list.GetPaneCurveType(0), PDCT_MOMENTUM);
    EXPECT_EQ(list.GetFixedMainHeight(), 300);
    list.RemovePane(0);
    EXPECT_EQ(list.GetFixedMainHeight(), 0); // the next pane gets the default share
}

TEST_F(PaneListFixture, HeightLayoutSharesTheClientArea)
{
    struct Case {
        int panes;
        int clientHeight;
        int fixedMain;
        int mainHeight;
        int mainBottomMargin;
    };
    const Case cases[] = {
        { 0, 600, 0, 570, 14 + 6 }, // no panes: the date-label band and the gap
        { 1, 600, 0, 600 * 2 / 3 - 30, 600 - (600 * 2 / 3 - 30) - 30 },
        { 2, 600, 0, 600 * 2 / 5 - 30, 600 - (600 * 2 / 5 - 30) - 30 }, { 1, 600, 400, 400, 170 },
        { 1, 20, 0, 0, 0 }, // a tiny window: nothing negative
        { 1, 300, 500, 270, 0 }, // a fixed height taller than the window
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.panes << " panes, height " << c.clientHeight);
        list.RemoveAll();
        list.SetThreeLineDates(false);
        list.SetGap(6);
        list.SetClientRect({ 0, 0, 800, c.clientHeight });
        for (int i = 0; i < c.panes; ++i)
            AddIndicator({ 1, 2, 3 });
        list.SetFixedMainHeight(c.fixedMain);
        EXPECT_EQ(list.GetMainHeight(canvas), c.mainHeight);
        EXPECT_EQ(list.ComputeMainBottomMargin(canvas), c.mainBottomMargin);
        EXPECT_GE(list.GetPaneHeight(canvas), 0);
    }
}

TEST_F(PaneListFixture, FixedMainHeightFollowsTheWindow)
{
    AddIndicator({ 1, 2, 3 });
    list.KeepMainShareOnResize(600, 300);
    EXPECT_EQ(list.GetFixedMainHeight(), 0); // none fixed: nothing to keep
    list.SetFixedMainHeight(400);
    list.KeepMainShareOnResize(600, 300);
    EXPECT_EQ(list.GetFixedMainHeight(), 200);
    list.KeepMainShareOnResize(0, 301);
    EXPECT_EQ(list.GetFixedMainHeight(), 150);

    struct Case {
        double proportion;
        int height;
    };
    const Case cases[] = { { 0.6, 342 }, { 0.1, 0 }, { 0.9, 0 }, { 0.5, 285 } };
    for (const Case& c : cases)
        EXPECT_EQ(CChartPaneList::InitialFixedMainHeight(600, c.proportion), c.height) << c.proportion;
}

TEST_F(PaneListFixture, PanesStackFromTheBottomAndAnswerHitTests)
{
    AddIndicator({ 10, 20, 30, 40, 50 });
    AddIndicator({ 5, 5, 6, 7, 8 }, PDCT_MOMENTUM);
    list.MeasureTitleHeight(canvas);
    const int p = list.GetPaneHeight(canvas);
    // 600 - 30 - main(210) - 14 - 2*(6+14) - 10 = 296, halved.
    EXPECT_EQ(p, 148);
    list.Draw(canvas, Settings(kFirstDay, kFirstDay + 4));
    EXPECT_EQ(list.GetPanePlotBottom(0), 590);
    EXPECT_EQ(list.GetPanePlotTop(0), 590 - p);
    EXPECT_EQ(list.GetPanePlotBottom(1), 590 - p - 6 - 14);
    EXPECT_TRUE(list.GetPane(1)->IsTopPane());
    EXPECT_FALSE(list.GetPane(0)->IsTopPane());

    EXPECT_EQ(list.HitTestPane({ 400, 500 }), 0);
    EXPECT_EQ(list.HitTestPane({ 400, list.GetPanePlotTop(1) }), 1); // edges count
    EXPECT_EQ(list.HitTestPane({ 59, 500 }), -1); // left of the plot
    EXPECT_EQ(list.HitTestPane({ 400, 100 }), -1); // the main chart

    // The pane-0 curve rises 10 per day across 680 pixels: on day 2 it is at 30.
    const CChartPane& pane = *list.GetPane(0);
    const ChartPoint onCurve { static_cast<int>(pane.DateToX(kFirstDay + 2)),
        static_cast<int>(pane.ValueToY(30)) };
    int curveIndex = -2;
    CPDCurve* hit = nullptr;
    EXPECT_EQ(list.HitTestCurves(onCurve, &curveIndex, &hit), 0);
    EXPECT_EQ(curveIndex, 0);
    EXPECT_EQ(hit, list.GetPaneCurve(0, 0));
    // The last point: only the segment back to the previous point is tried.
    const ChartPoint lastPoint { static_cast<int>(pane.DateToX(kFirstDay + 4)),
        static_cast<int>(pane.ValueToY(50)) };
    EXPECT_EQ(list.HitTestCurves(lastPoint, &curveIndex, &hit), 0);
    EXPECT_EQ(list.HitTestCurves({ onCurve.x, onCurve.y - 40 }, &curveIndex, &hit), -1);
    EXPECT_EQ(curveIndex, -1);
}

TEST_F(PaneListFixture, FlatAndTinyRangesStayDrawable)
{
    AddIndicator({ 3, 3, 3, 3 });
    AddIndicator({ 2, 2 + 1e-9, 2, 2 });
    list.Draw(canvas, Settings(kFirstDay, kFirstDay + 3));
    const CChartPane& flat = *list.GetPane(0);
    EXPECT_EQ(flat.GetValueSpan(), 0.0);
    EXPECT_EQ(flat.ValueToY(3), flat.GetPlotBottom());
    const CChartPane& tiny = *list.GetPane(1);
    EXPECT_NEAR(tiny.GetMinValue(), 1.0, 1e-6);
    EXPECT_NEAR(tiny.GetMaxValue(), 3.0, 1e-6);
}

// A signal curve that starts after the displayed dates (a long average of the
// indicator) leaves the pane's scale to the points that are shown.
TEST_F(PaneListFixture, ACurveOfTheChainWithNoDisplayedPointAddsNothingToTheScale)
{
    CPDCurve* indicator = MakeCurve({ 50, 60, 70, 80, 90, 95, 99 }, PDCT_MACD, kFirstDay, "MACD", "MACD");
    indicator->AddRelatedCurve(MakeCurve({ 75, 76 }, PDCT_MACD, kFirstDay + 5));
    list.AddPane(indicator, false);
    list.Draw(canvas, Settings(kFirstDay + 1, kFirstDay + 3));
    EXPECT_EQ(list.GetPane(0)->GetMinValue(), 60);
    EXPECT_EQ(list.GetPane(0)->GetMaxValue(), 80);
}

TEST_F(PaneListFixture, LabelsGridAndTitle)
{
    AddIndicator({ -2, 0, 2, 4, 6 }, PDCT_MOMENTUM);
    list.Draw(canvas, Settings(kFirstDay, kFirstDay + 4));
    // Minimum and maximum exact, inner divisions on quarters, on both sides.
    for (const char* label : { "-2.00", "0.00", "2.00", "4.00", "6.00" })
        EXPECT_NE(canvas.FindText(label), nullptr) << label;
    const RecordingCanvas::Text* title = canvas.FindText("RSI 14");
    ASSERT_NE(title, nullptr);
    EXPECT_EQ(title->x, 60);
    EXPECT_EQ(title->y, list.GetPanePlotTop(0) - 14 - 3); // the top pane sits 3 pixels higher
    // The zero line of a momentum curve crosses the pane.
    const CChartPane& pane = *list.GetPane(0);
    const int y0 = static_cast<int>(pane.ValueToY(0));
    const auto curveLines = canvas.LinesInColour(0x00FF00);
    EXPECT_TRUE(std::any_of(curveLines.begin(), curveLines.end(), [&](const RecordingCanvas::Line& l) {
        return l.y1 == y0 && l.y2 == y0 && l.x1 == 60 && l.x2 == 740;
    }));

    canvas.Clear();
    auto s = Settings(kFirstDay, kFirstDay + 4);
    s.thumbTracking = true;
    list.Draw(canvas, s);
    EXPECT_TRUE(canvas.texts.empty()); // curves only while the thumb is dragged
    EXPECT_FALSE(canvas.lines.empty());
}

// A price relative near 0.004 must not read 0.01 / 0.00 / 0.00: each division
// keeps enough decimals to differ from the next, and the margin fits them.
TEST_F(PaneListFixture, SmallValuesKeepEnoughDecimalsToTellTheLabelsApart)
{
    AddIndicator({ 0.0036, 0.0038, 0.0041, 0.0044 }, PDCT_PRICE_RELATIVE);
    list.Draw(canvas, Settings(kFirstDay, kFirstDay + 3));
    std::set<std::string> labels;
    for (const RecordingCanvas::Text& t : canvas.texts)
        if (t.x < 60)
            labels.insert(t.text);
    EXPECT_EQ(labels.size(), 5u) << "one text per division";
    EXPECT_EQ(labels.count("0.0036"), 1u);
    EXPECT_EQ(labels.count("0.0044"), 1u);
    const int widest = 6 * 8; // "0.0036" in 8-pixel characters
    EXPECT_GE(list.GetPane(0)->GetAxisLabelWidth(canvas), widest + 7);

    const struct {
        double min, max;
        int decimals;
    } cases[] = { { 10, 200, 2 }, { 0, 0.5, 2 }, { 0.98, 1.02, 2 }, { 0.98, 1.01, 3 }, { 0.0036, 0.0044, 4 },
        { 5, 5, 2 }, { 0.002, 0.002, 3 }, { 0, 1e-12, kMostAxisDecimals } };
    for (const auto& c : cases)
        EXPECT_EQ(AxisDecimals(c.min, c.max, 4), c.decimals) << c.min << ".." << c.max;
}

// Williams %R runs from -100 up to 0: a top value just below 0 is labelled
// "0.00" as 0 is, never "-0.00", in the pane and in the margin it is measured for.
TEST_F(PaneListFixture, ATopValueThatShowsAsZeroHasNoMinusSign)
{
    AddIndicator({ -80, -35, -0.0 }, PDCT_WILLIAMS_R);
    AddIndicator({ -60, -20, -0.001 }, PDCT_WILLIAMS_R);
    list.Draw(canvas, Settings(kFirstDay, kFirstDay + 2));
    for (const RecordingCanvas::Text& t : canvas.texts)
        EXPECT_FALSE(t.text.starts_with("-0.00")) << t.text;
    EXPECT_EQ(std::count_if(canvas.texts.begin(), canvas.texts.end(),
                  [](const RecordingCanvas::Text& t) { return t.text == "0.00"; }),
        4)
        << "the top label of both panes, on both sides";

    const struct {
        double value;
        int decimals;
        const char* text;
    } cases[] = { { -0.0, 2, "0.00" }, { -0.004, 2, "0.00" }, { -0.00004, 4, "0.0000" }, { -0.01, 2, "-0.01" },
        { -12.5, 2, "-12.50" }, { 0.0, 2, "0.00" }, { -100, 2, "-100.00" } };
    for (const auto& c : cases)
        EXPECT_EQ(FormatAxisValue(c.value, c.decimals), c.text) << c.value;
}

// A momentum or Coppock pane below zero: each inner label is the nearest quarter
// of its line's value (-8.23 reads -8.25), never the value cut toward zero (-8.00).
TEST_F(PaneListFixture, InnerLabelsBelowZeroRoundToTheNearestQuarter)
{
    AddIndicator({ -11.64, -3, 2 }, PDCT_MOMENTUM);
    list.Draw(canvas, Settings(kFirstDay, kFirstDay + 2));
    const std::vector<std::string> labels = LeftLabelsBottomUp();
    EXPECT_EQ(labels, (std::vector<std::string> { "-11.64", "-8.25", "-4.75", "-1.50", "2.00" }));

    const struct {
        double value, rounded;
    } cases[] = { { -2.91, -3.0 }, { -5.14, -5.25 }, { -11.71, -11.75 }, { -7.1, -7.0 }, { -7.5, -7.5 },
        { -7.63, -7.75 }, { -3.0, -3.0 }, { 2.91, 3.0 }, { 5.14, 5.25 }, { 7.1, 7.0 } };
    for (const auto& c : cases)
        EXPECT_EQ(RoundToQuarter(c.value), c.rounded) << c.value;
}

// A nearly flat pane: quarters would put its inner labels below its bottom, all
// reading alike; they step finer instead, within the range and each once.
TEST_F(PaneListFixture, NearlyFlatPaneLabelsLieWithinItsRangeOnce)
{
    AddIndicator({ 12.34, 12.34, 12.33 }, PDCT_MOMENTUM);
    list.Draw(canvas, Settings(kFirstDay, kFirstDay + 2));
    const std::vector<std::string> labels = LeftLabelsBottomUp();
    ASSERT_GE(labels.size(), 3u);
    for (size_t i = 0; i < labels.size(); ++i) {
        const double v = std::stod(labels[i]);
        EXPECT_GE(v, 12.33) << labels[i];
        EXPECT_LE(v, 12.34) << labels[i];
        if (i > 0) {
            EXPECT_GT(v, std::stod(labels[i - 1])) << labels[i];
        }
    }
}

TEST_F(PaneListFixture, VolumePaneDrawsBarsWithDotsForZero)
{
    list.AddPane(MakeCurve({ 0, 1000, 2500 }, PDCT_VOLUME, kFirstDay, "Vol", "Volume"), false);
    list.Draw(canvas, Settings(kFirstDay, kFirstDay + 2));
    const auto bars = canvas.LinesInColour(0x00FF00);
    ASSERT_EQ(bars.size(), 4u); // three bars and a dot for the zero day
    EXPECT_NE(canvas.FindText("2500"), nullptr);
    EXPECT_NE(canvas.FindText("0"), nullptr);
    for (const auto& b : bars)
        EXPECT_EQ(b.y1, list.GetPanePlotBottom(0));
}

// Equal volumes make a flat range: the pane starts at 0, so they stand as bars
// up to its top rather than vanishing into its bottom.
TEST_F(PaneListFixture, EqualVolumesStandAsBarsToThePaneTop)
{
    list.AddPane(MakeCurve({ 1000, 1000, 1000 }, PDCT_VOLUME, kFirstDay, "Vol", "Volume"), false);
    list.Draw(canvas, Settings(kFirstDay, kFirstDay + 2));
    const auto bars = canvas.LinesInColour(0x00FF00);
    ASSERT_EQ(bars.size(), 3u);
    for (const auto& b : bars) {
        EXPECT_EQ(b.y1, list.GetPanePlotBottom(0));
        EXPECT_LT(b.y2, b.y1 - 10) << "a bar of some height";
    }
    EXPECT_NE(canvas.FindText("1000"), nullptr);
    EXPECT_NE(canvas.FindText("0"), nullptr);
}

} // namespace
