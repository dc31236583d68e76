// The dynamic moving average: a sweep of averages over the main curve that the
// user keeps or drops, one sweep at a time, with the chart held while it runs.
#include <gtest/gtest.h>

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/radiobox.h>
#include <wx/slider.h>
#include <wx/stattext.h>

#include "charts/chart_command_ids.h"
#include "charts/dynamic_avg_options_dlg.h"
#include "charts/dynamic_ma_sweep.h"
#include "charts/dynamic_moving_average_dlg.h"
#include "charts/recording_canvas.h"
#include "foundation/registry_helpers.h"
#include "foundation/ui/title_width.h"
#include "shell/color_button.h"
#include "shell/preferences_dlg.h"
#include "shell/settings_table.h"
#include "tests/charts/chart_doc_fixture.h"
#include "tests/support/wx_pump.h"
#include "tests/support/wx_screenshot.h"

namespace {

// Far longer than any test: the timer never steps on its own.
constexpr int kNoTicks = 10000000;

// Each test gets a 120-day price chart in m_chart and an empty list in m_programHeld. The running
// sweep and the program hook are reached through static calls on DynamicMaSweep, so they are
// shared between tests and have to be put back at the end of each one.
class DynamicAverageTest : public ChartDocTest {
protected:
    void SetUp() override
    {
        ChartDocTest::SetUp();
        // The hook appends each call to m_programHeld in order, so a start followed by a stop must
        // read { true, false }. It captures this, and so may not outlive the fixture.
        DynamicMaSweep::SetProgramHook([this](bool on) { m_programHeld.push_back(on); });
        Open(m_chart, 120);
    }
    void TearDown() override
    {
        // The sweep is stopped first, while the hook is still set and the charts still exist. The
        // hook is cleared next because it points into this fixture, which is about to be
        // destroyed.
        DynamicMaSweep::StopRunning();
        DynamicMaSweep::SetProgramHook(nullptr);
        ChartDocTest::TearDown();
    }
    // Gives the document its main curve, then lets the view set itself up from it. It returns void
    // because ASSERT_NE leaves by a plain return, so a failure here ends this helper but not the
    // test that called it.
    static void Open(DocAndView& chart, int days)
    {
        ASSERT_NE(chart.doc->SetMainCurve(MakeCurve(PDCT_PRICE, 8000, days, 50.0, 0.25)), 0);
        chart.view->OnInitialUpdate();
    }

    DocAndView m_chart;
    std::vector<bool> m_programHeld;
};

TEST_F(DynamicAverageTest, StopRightAfterStartKeepsExactlyTheFirstAverage)
{
    // The values are the colour, the type and the centring, in that order. Type 1 is the one that
    // must give the linearly weighted average checked below.
    SetDynamicAverageSettings(0x00AA00, 1, 0);
    ASSERT_TRUE(m_chart.view->StartDynamicAverage(kNoTicks));
    EXPECT_TRUE(m_chart.view->IsBusy());
    // The hook was called once, with true: starting the sweep holds the program.
    EXPECT_EQ(m_programHeld, std::vector<bool> { true });
    ASSERT_NE(DynamicMaSweep::Running(), nullptr);
    // Starting already makes the first average, of period 3, before any step is taken.
    EXPECT_EQ(DynamicMaSweep::Running()->GetPeriod(), 3);
    // The average shown is painted over the chart.
    RecordingCanvas canvas;
    m_chart.view->Paint(canvas, { 0, 0, 800, 600 });
    EXPECT_FALSE(canvas.LinesInColour(0x00AA00).empty());

    m_chart.view->StopDynamicAverage(true);
    // The main curve is curve 0, so the average that was kept is curve 1.
    ASSERT_EQ(m_chart.doc->GetCurveCount(), 2);
    const CPDCurve* kept = m_chart.doc->GetCurve(1);
    EXPECT_EQ(kept->GetCurveType(), PDCT_LINWTD_MOVING_AVERAGE);
    EXPECT_EQ(kept->GetColour(), 0x00AA00u);
    EXPECT_TRUE(m_chart.doc->IsModified());
    EXPECT_FALSE(m_chart.view->IsBusy());
    EXPECT_EQ(DynamicMaSweep::Running(), nullptr);
    // The extra parentheses keep the preprocessor from splitting the braces at the comma into two
    // macro arguments.
    EXPECT_EQ(m_programHeld, (std::vector<bool> { true, false }));
    // A second stop finds nothing to keep.
    m_chart.view->StopDynamicAverage(true);
    EXPECT_EQ(m_chart.doc->GetCurveCount(), 2);
}

TEST_F(DynamicAverageTest, DroppingTheSweepKeepsNothing)
{
    ASSERT_TRUE(m_chart.view->StartDynamicAverage(kNoTicks));
    // With kNoTicks the timer stays still, so the test steps by hand. One step moves the period on
    // by one, from 3 to 4.
    ASSERT_TRUE(DynamicMaSweep::Running()->Step());
    EXPECT_EQ(DynamicMaSweep::Running()->GetPeriod(), 4);
    m_chart.view->StopDynamicAverage(false);
    EXPECT_EQ(m_chart.doc->GetCurveCount(), 1);
    // An average that was shown and then dropped must not mark the document as changed.
    EXPECT_FALSE(m_chart.doc->IsModified());
    EXPECT_FALSE(m_chart.view->IsBusy());
}

TEST_F(DynamicAverageTest, ASweepThatRunsOutKeepsNothing)
{
    // Averages longer than the curve cannot be made: the sweep ends there.
    ASSERT_TRUE(m_chart.view->StartDynamicAverage(kNoTicks));
    // The pointer is used until Step returns false. From then on Running() is null, so nothing
    // below goes through the old pointer.
    DynamicMaSweep* sweep = DynamicMaSweep::Running();
    int steps = 0;
    while (sweep->Step())
        ++steps;
    // From period 3 up to 120, the length of the curve, would be 117 steps. The bound is loose and
    // just shows that the sweep went through most of the curve.
    EXPECT_GT(steps, 100);
    EXPECT_EQ(DynamicMaSweep::Running(), nullptr);
    EXPECT_EQ(m_chart.doc->GetCurveCount(), 1);
    EXPECT_FALSE(m_chart.view->IsBusy());

    // Periods stop below the limit however long the curve.
    DocAndView longChart;
    // A hundred days more than the limit, so that the limit and not the length of the curve ends
    // this sweep.
    Open(longChart, DynamicMaSweep::kPeriodLimit + 100);
    ASSERT_TRUE(longChart.view->StartDynamicAverage(kNoTicks));
    sweep = DynamicMaSweep::Running();
    int last = 0;
    // The period is read only after a step that succeeded, so last ends as the longest period that
    // was really made.
    while (sweep->Step())
        last = sweep->GetPeriod();
    EXPECT_EQ(last, DynamicMaSweep::kPeriodLimit - 1);
    EXPECT_EQ(longChart.doc->GetCurveCount(), 1);

    // A curve too short for the first period starts nothing.
    DocAndView shortChart;
    // Two days cannot hold an average of three, so the start returns false and must leave neither
    // a busy view nor a running sweep behind.
    Open(shortChart, 2);
    EXPECT_FALSE(shortChart.view->StartDynamicAverage(kNoTicks));
    EXPECT_FALSE(shortChart.view->IsBusy());
    EXPECT_EQ(DynamicMaSweep::Running(), nullptr);
}

TEST_F(DynamicAverageTest, OneSweepAtATimeAndTheChartHeldMeanwhile)
{
    DocAndView other;
    Open(other, 60);
    ASSERT_TRUE(m_chart.view->StartDynamicAverage(kNoTicks));
    // The refused start must not mark the second chart busy, or that chart would stay held with no
    // sweep of its own to release it.
    EXPECT_FALSE(other.view->StartDynamicAverage(kNoTicks));
    EXPECT_FALSE(other.view->IsBusy());
    EXPECT_FALSE(m_chart.doc->OnCloseDocument()) << "a chart in a sweep refuses to close";
    // The program closing ends the sweep first.
    DynamicMaSweep::StopRunning();
    // StopRunning drops the average: the main curve is still alone. The next start shows that the
    // way is free again for another chart.
    EXPECT_EQ(m_chart.doc->GetCurveCount(), 1);
    EXPECT_TRUE(other.view->StartDynamicAverage(kNoTicks));
    other.view->StopDynamicAverage(false);
}

TEST_F(DynamicAverageTest, TheTimerStepsAndAClosingViewEndsItsSweep)
{
    {
        // The inner block destroys the chart while its sweep is still running, which is the case
        // under test.
        DocAndView chart;
        Open(chart, 80);
        // With a delay of 0 the timer steps as soon as events are handled, so the pump below moves
        // the period on from 3 without a call to Step.
        ASSERT_TRUE(chart.view->StartDynamicAverage(0));
        EXPECT_TRUE(testsupport::PumpUntil(
            [] { return DynamicMaSweep::Running() && DynamicMaSweep::Running()->GetPeriod() >= 6; }));
    }
    EXPECT_EQ(DynamicMaSweep::Running(), nullptr);
    // The chart's destruction must also release the program, exactly once.
    EXPECT_EQ(m_programHeld, (std::vector<bool> { true, false }));
}

TEST_F(DynamicAverageTest, ControlWindowStartsKeepsAndDrops)
{
    // Both ways out of the window are run on a fresh chart. Two curves afterwards means the main
    // curve and the kept average, one means the main curve alone.
    struct Case {
        const char* what;
        bool closeBox;
        int curvesAfter;
    } cases[] = { { "Stop keeps the average", false, 2 }, { "the close box drops it", true, 1 } };
    for (const Case& c : cases) {
        DocAndView chart;
        Open(chart, 80);
        // The chart menu's command reaches the view.
        wxCommandEvent command(wxEVT_MENU, chartcmd::DynamicMovingAverage);
        // ProcessEvent runs the handler before it returns, so the window can be asked for on the
        // next line.
        chart.view->ProcessEvent(command);
        CDynamicMovingAverageDlg* dialog = chart.view->GetDynamicAverageDlg();
        ASSERT_NE(dialog, nullptr) << c.what;
        chart.view->OnDynamicMovingAverage();
        EXPECT_EQ(chart.view->GetDynamicAverageDlg(), dialog) << "a second command opens no second window";
        EXPECT_GE(dialog->GetSize().x, TitleBarWidth(*dialog)) << "the whole caption shows";
        EXPECT_EQ(dialog->GetState(), CDynamicMovingAverageDlg::kReady);
        dialog->GetSlider()->SetValue(CDynamicMovingAverageDlg::kSliderMax);
        // The slider runs from slow to fast: its far end gives no delay and 0 gives a delay of
        // 1000. The sweep below therefore starts at the slow end.
        EXPECT_EQ(dialog->GetStepDelay(), 0);
        dialog->GetSlider()->SetValue(0);
        EXPECT_EQ(dialog->GetStepDelay(), 1000);

        // A click made by hand. The event object is set as a real click would set it, in case a
        // handler looks at the sender.
        wxCommandEvent click(wxEVT_BUTTON, dialog->GetStartStopButton()->GetId());
        click.SetEventObject(dialog->GetStartStopButton());
        dialog->GetStartStopButton()->ProcessWindowEvent(click);
        EXPECT_EQ(dialog->GetState(), CDynamicMovingAverageDlg::kRunning) << c.what;
        EXPECT_EQ(dialog->GetStartStopButton()->GetLabel(), "&Stop");
        EXPECT_FALSE(dialog->GetOptionsButton()->IsEnabled());
        // No events have been pumped since the click, so the timer cannot have moved the period on
        // from 3.
        EXPECT_EQ(dialog->GetPeriodLabel()->GetLabel(), "Period 3 days");
        EXPECT_TRUE(chart.view->IsBusy());
        if (!c.closeBox)
            testsupport::TakeScreenshot(*dialog, "dynamic_moving_average");

        // The same click event serves for stopping, because one button both starts and stops the
        // sweep.
        if (c.closeBox)
            dialog->Close();
        else
            dialog->GetStartStopButton()->ProcessWindowEvent(click);
        // The view's pointer to the window may clear only once pending events have run, so the
        // test pumps until it is null before looking at the curves.
        EXPECT_TRUE(testsupport::PumpUntil([&] { return chart.view->GetDynamicAverageDlg() == nullptr; }))
            << c.what;
        EXPECT_EQ(chart.doc->GetCurveCount(), c.curvesAfter) << c.what;
        EXPECT_FALSE(chart.view->IsBusy());
    }
}

TEST_F(DynamicAverageTest, ControlWindowGoesWhenItsViewCloses)
{
    // On the heap, so that the chart can be deleted in the middle of the test with its window
    // still open and its sweep running.
    auto* chart = new DocAndView;
    Open(*chart, 80);
    chart->view->OnDynamicMovingAverage();
    // A weak reference turns null when the window is destroyed. A plain pointer would dangle and
    // could not tell the test that the window has gone.
    wxWeakRef<CDynamicMovingAverageDlg> dialog = chart->view->GetDynamicAverageDlg();
    ASSERT_TRUE(dialog);
    ASSERT_TRUE(chart->view->StartDynamicAverage(kNoTicks));
    delete chart;
    EXPECT_EQ(DynamicMaSweep::Running(), nullptr);
    EXPECT_TRUE(testsupport::PumpUntil([&] { return !dialog; }));
}

TEST_F(DynamicAverageTest, OptionsStartFromTheStoredValuesAsFarAsTheyGo)
{
    SetRegValueInt(HKEY_CURRENT_USER, kKelvaneSettingsKey, setting::DynamicAverageType, 2);
    SetRegValueInt(HKEY_CURRENT_USER, kKelvaneSettingsKey, setting::DynamicAverageCentred, 1);
    {
        // The colour is missing: the type and centring that follow it are not read.
        CDynamicAvgOptionsDlg dialog(nullptr);
        // Colours keep red in the low byte, so this default is red.
        EXPECT_EQ(dialog.GetOptions().colour, 0x0000FFu);
        EXPECT_EQ(dialog.GetTypeBox()->GetSelection(), 0);
        EXPECT_FALSE(dialog.GetCentredBox()->GetValue());
        dialog.GetTypeBox()->SetSelection(1);
        dialog.GetCentredBox()->SetValue(true);
        // Takes the choices from the controls and stores all three values, including the colour
        // that was missing. That is why the read below succeeds as a whole.
        ASSERT_TRUE(dialog.TransferDataFromWindow());
    }
    int colour = 0, type = 0, centred = 0;
    ASSERT_TRUE(GetDynamicAverageSettings(&colour, &type, &centred));
    EXPECT_EQ(colour, 0x0000FF);
    EXPECT_EQ(type, 1);
    EXPECT_EQ(centred, 1);
}

} // namespace
