/*
 * Drives a progress meter that keeps its own range, step and count and passes what changes to an
 * attached view. A recording view stands in for the window, so each test steps the meter and then
 * compares its state with what was last shown. ProgressMeterCallback is tested as the one-function
 * way to set the range, step, change the message and learn of a cancel. The last test covers the
 * separate hooks for frequent callbacks.
 */
#include "foundation/progress_meter.h"

#include <gtest/gtest.h>

#include "foundation/frequent_callbacks.h"

namespace {

// Remembers what the meter last showed.
class RecordingView : public ProgressMeterView {
public:
    void ShowCaption(const std::string& text) override { caption = text; }
    void ShowMessage(const std::string& text) override { message = text; }
    void ShowNote(const std::string& text) override { note = text; }
    void ShowPercent(const std::string& text) override { percent = text; }
    void EnablePercent(bool enable) override { percentEnabled = enable; }
    void ShowBar(int r, int p) override
    {
        range = r;
        position = p;
    }
    void Pump() override { ++pumps; }

    // The starting values are ones the meter would not show, so a test can tell a call that never
    // came from one that passed an empty text or 0.
    std::string caption, message, note = "unset", percent = "unset";
    bool percentEnabled = true;
    int range = -1, position = -1, pumps = 0;
};

// The view is not attached here, because some tests need to set the meter up first.
struct MeterFixture : ::testing::Test {
    CProgressMeter meter;
    RecordingView view;
};

TEST_F(MeterFixture, PercentTextIsLeftJustifiedInSevenColumns)
{
    meter.Attach(&view);
    meter.StepTo(50);
    // The number is padded to seven characters before the sign: 50 of the default 100 gives 50.00
    // and two spaces. With a range of 3 the kept count of 50 gives 1666.67, which fills all seven.
    EXPECT_EQ(view.percent, "50.00  %");
    meter.SetRangeAndStep(3, 1);
    meter.UpdatePercent();
    EXPECT_EQ(view.percent, "1666.67%");
}

TEST_F(MeterFixture, ZeroRangeOrHiddenPercentageLeavesTextAlone)
{
    // With a range of 0 there is no percentage to work out, so the view's text must stay as it
    // was.
    meter.SetRangeAndStep(0, 1);
    meter.Attach(&view);
    meter.StepIt();
    EXPECT_EQ(view.percent, "unset");

    CProgressMeter hidden;
    RecordingView other;
    hidden.SetShowPercentage(false);
    hidden.Attach(&other);
    hidden.StepIt();
    EXPECT_FALSE(other.percentEnabled);
    EXPECT_EQ(other.percent, "unset");
}

TEST_F(MeterFixture, AttachShowsStateKeptBeforeTheWindowExisted)
{
    meter.SetCaption("Updating");
    meter.SetMessage("Reading prices");
    meter.SetRangeAndStep(250, 5);
    meter.Attach(&view);
    EXPECT_EQ(view.caption, "Updating");
    EXPECT_EQ(view.message, "Reading prices");
    EXPECT_EQ(view.note, "");
    EXPECT_EQ(view.range, 250);
    // Nothing is done yet, whatever the window's text was made with.
    EXPECT_EQ(view.percent, "0.00   %");
    meter.StepIt();
    // The bar moves by the step size of 5, while StepCount counts steps and so is 1.
    EXPECT_EQ(view.position, 5);
    EXPECT_EQ(meter.StepCount(), 1);
}

TEST_F(MeterFixture, MessageTextIsShownButNotKept)
{
    meter.Attach(&view);
    meter.SetMessage("kept");
    meter.SetMessageText("passing");
    EXPECT_EQ(view.message, "passing");
    EXPECT_EQ(meter.Message(), "kept");
}

TEST_F(MeterFixture, StepToNeverGoesBack)
{
    meter.Attach(&view);
    meter.StepTo(12);
    // A target below the current count takes no step and leaves the bar where it is.
    meter.StepTo(10);
    EXPECT_EQ(meter.StepCount(), 12);
    EXPECT_EQ(view.position, 12);
}

TEST_F(MeterFixture, BarSteppedPastItsEndStartsOver)
{
    meter.SetRangeAndStep(10, 4);
    meter.Attach(&view);
    meter.StepTo(3);
    // Steps of 4 reach 4, 8 and then 12, which is 2 past the end at 10, so the bar shows 2. The
    // count is unaffected and stays 3.
    EXPECT_EQ(view.position, 2);
    EXPECT_EQ(meter.StepCount(), 3);
}

TEST_F(MeterFixture, PumpsOnlyWhenAsked)
{
    meter.Attach(&view);
    meter.StepIt();
    EXPECT_EQ(view.pumps, 0);
    meter.SetPump(true);
    meter.StepTo(4);
    // Going from step 1 to step 4 takes three steps, with one pump for each.
    EXPECT_EQ(view.pumps, 3);
}

TEST_F(MeterFixture, NoteShowsOnlyOnTheDownloadersMeter)
{
    meter.Attach(&view);
    meter.SetNote("main has a Cancel button instead");
    EXPECT_EQ(view.note, "");

    CProgressMeter downloader(ProgressMeterStyle::Downloader);
    RecordingView other;
    downloader.Attach(&other);
    downloader.SetNote("3 of 40");
    EXPECT_EQ(other.note, "3 of 40");
}

TEST_F(MeterFixture, CallbackNegativeCountSetsRangeAndKeepsSteps)
{
    meter.Attach(&view);
    meter.StepTo(7);
    // A negative count is not a step: its size becomes the range, with a step size of 1.
    EXPECT_EQ(ProgressMeterCallback(&meter, -250, false, nullptr), 0);
    EXPECT_EQ(view.range, 250);
    EXPECT_EQ(meter.StepSize(), 1);
    EXPECT_EQ(meter.StepCount(), 7);
}

TEST_F(MeterFixture, CallbackStepsEachOrUpTo)
{
    meter.Attach(&view);
    // With true the number is how many steps to add, so 3 and 3 make 6. With false it is the count
    // to reach, so 4 does nothing after 6, yet its message is still shown. A null text keeps the
    // last message.
    ProgressMeterCallback(&meter, 3, true, "first");
    ProgressMeterCallback(&meter, 3, true, nullptr);
    EXPECT_EQ(meter.StepCount(), 6);
    EXPECT_EQ(view.message, "first");
    ProgressMeterCallback(&meter, 4, false, "second");
    EXPECT_EQ(meter.StepCount(), 6);
    ProgressMeterCallback(&meter, 9, false, nullptr);
    EXPECT_EQ(meter.StepCount(), 9);
    EXPECT_EQ(view.message, "second");
}

TEST(ProgressMeterCallbackTest, CancelIsReportedOnlyByTheMainProgramsMeter)
{
    // Without a meter the callback does nothing and reports no cancel.
    EXPECT_EQ(ProgressMeterCallback(nullptr, 5, true, "x"), 0);
    for (auto [style, expected] :
        { std::pair { ProgressMeterStyle::Main, 1 }, { ProgressMeterStyle::Downloader, 0 } }) {
        CProgressMeter meter(style);
        EXPECT_EQ(ProgressMeterCallback(&meter, 1, true, nullptr), 0);
        meter.RequestCancel();
        EXPECT_EQ(ProgressMeterCallback(&meter, 1, true, nullptr), expected);
        EXPECT_EQ(ProgressMeterCallback(&meter, 1, true, nullptr), expected) << "a cancel stays set";
    }
}

TEST(ProgressMeterCallbackTest, LargeRangesWork)
{
    CProgressMeter meter;
    // 40000 is more than a signed 16-bit number can hold; 20000 of it must still come out as half.
    ProgressMeterCallback(&meter, -40000, false, nullptr);
    ProgressMeterCallback(&meter, 20000, false, nullptr);
    EXPECT_EQ(meter.PercentText(), "50.00  %");
}

int g_calls = 0;
void CountCall()
{
    ++g_calls;
}

TEST(FrequentCallbacksTest, EachHookCallsItsOwnFunctionWhenSet)
{
    g_calls = 0;
    CallPdapiCallBackFrequentFunction();
    CallPdapiCallBackFrequentFunctionSafe();
    EXPECT_EQ(g_calls, 0);
    // Setting returns the function now in place. Only the Safe hook is set, so of the two calls
    // that follow just one counts.
    EXPECT_EQ(SetPdapiCallBackFrequentFunctionSafe(CountCall), &CountCall);
    CallPdapiCallBackFrequentFunction();
    CallPdapiCallBackFrequentFunctionSafe();
    EXPECT_EQ(g_calls, 1);
    SetPdapiCallBackFrequentFunctionSafe(nullptr);
    CallPdapiCallBackFrequentFunctionSafe();
    EXPECT_EQ(g_calls, 1);
}

} // namespace
