#pragma once
// The dynamic moving average of a chart: moving averages of the main curve of
// period 3, 4, 5 ... shown one after another, a period a timer tick, until the
// user keeps one (it joins the chart) or drops it. One sweep runs at a time in
// the whole program; while it runs its view is busy (it refuses to close) and
// the program greys what could pull the chart away.

#include <functional>
#include <string>

#include <wx/timer.h>

#include "charts/canvas.h"
#include "charts/chart_series.h"

class CKelvaneView;

// Type (0 simple, 1 linearly weighted, 2 exponentially weighted), colour and
// centring of the averages, from the settings as far as they are stored.
struct DynamicAverageOptions {
    ChartColour colour = 0x0000FF;
    int type = 0;
    int centred = 0;

    static DynamicAverageOptions FromSettings();
};

class DynamicMaSweep {
public:
    static constexpr int kFirstPeriod = 3;
    // Periods stay below this; a sweep that gets there keeps nothing.
    static constexpr int kPeriodLimit = 2000;

    // Told when a sweep starts (true) and ends (false): the program greys its
    // menus and toolbars and the windows that could change the chart meanwhile.
    using ProgramHook = std::function<void(bool running)>;
    static void SetProgramHook(ProgramHook hook);
    // The running sweep, or null.
    static DynamicMaSweep* Running();
    // Ends the running sweep keeping nothing (the program is closing).
    static void StopRunning();

    explicit DynamicMaSweep(CKelvaneView& view);
    // A sweep still running ends keeping nothing.
    ~DynamicMaSweep();
    DynamicMaSweep(const DynamicMaSweep&) = delete;
    DynamicMaSweep& operator=(const DynamicMaSweep&) = delete;

    // Shows the first period and starts the timer; false (nothing started) while
    // another sweep runs or when the chart gives no average.
    bool Start(int delayMs);
    // The next period; false when the sweep ended (no average, or the limit).
    bool Step();
    // Ends the sweep: the average shown joins the chart when kept.
    void Stop(bool keep);
    bool IsRunning() const { return Running() == this; }
    int GetPeriod() const { return m_period; }
    // The average shown now; null when none.
    const CPDCurve* GetCurrent() const { return m_current.get(); }

    // The step delay in milliseconds, asked before each step (the speed slider).
    void SetDelaySource(std::function<int()> source) { m_delaySource = std::move(source); }
    // Receives "Period %-d days" at each step.
    void SetPeriodText(std::function<void(const std::string&)> show) { m_periodText = std::move(show); }
    // Called once the sweep has ended, however it ended.
    void SetOnEnd(std::function<void()> onEnd) { m_onEnd = std::move(onEnd); }

private:
    void OnTimer(wxTimerEvent& event);
    void Schedule();

    CKelvaneView& m_view;
    DynamicAverageOptions m_options;
    int m_period = 0;
    int m_delay = 0;
    PDCurvePtr m_current;
    wxTimer m_timer;
    std::function<int()> m_delaySource;
    std::function<void(const std::string&)> m_periodText;
    std::function<void()> m_onEnd;
};
