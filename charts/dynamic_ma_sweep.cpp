/*
 * Steps a moving average of the main curve through growing periods, driven by a one-shot timer.
 * Start claims the program-wide running pointer, marks the view busy and takes the first step; a
 * tick then calls Step and arms the timer again if that succeeded. The ways out meet in Stop,
 * which undoes what Start set up.
 */
#include "charts/dynamic_ma_sweep.h"

#include <algorithm>
#include <cstdio>

#include "charts/kelvane_view.h"
#include "shell/preferences_dlg.h"

namespace {
DynamicMaSweep* running = nullptr;
DynamicMaSweep::ProgramHook programHook;

void TellProgram(bool on)
{
    if (programHook)
        programHook(on);
}
} // namespace

DynamicAverageOptions DynamicAverageOptions::FromSettings()
{
    DynamicAverageOptions o;
    int colour = static_cast<int>(o.colour);
    GetDynamicAverageSettings(&colour, &o.type, &o.centred);
    o.colour = static_cast<ChartColour>(colour);
    return o;
}

void DynamicMaSweep::SetProgramHook(ProgramHook hook)
{
    programHook = std::move(hook);
}

DynamicMaSweep* DynamicMaSweep::Running()
{
    return running;
}

void DynamicMaSweep::StopRunning()
{
    if (running)
        running->Stop(false);
}

DynamicMaSweep::DynamicMaSweep(CKelvaneView& view)
    : m_view(view)
{
    m_timer.Bind(wxEVT_TIMER, &DynamicMaSweep::OnTimer, this);
}

DynamicMaSweep::~DynamicMaSweep()
{
    // The end callback may reach a view that is going away: not from here.
    m_onEnd = nullptr;
    Stop(false);
}

bool DynamicMaSweep::Start(int delayMs)
{
    if (running || !m_view.GetMainCurve())
        return false;
    running = this;
    TellProgram(true);
    m_view.SetBusy(true);
    m_options = DynamicAverageOptions::FromSettings();
    // Step adds one before making a curve, so the first period is 2 + 1 = 3.
    m_period = kFirstPeriod - 1;
    m_delay = delayMs;
    // A failed Step has already called Stop, so the busy mark and the running pointer are undone
    // and the end callback has run.
    if (!Step())
        return false;
    Schedule();
    return true;
}

bool DynamicMaSweep::Step()
{
    if (!IsRunning())
        return false;
    const CPDCurve* main = m_view.GetMainCurve();
    // With a limit of 2000 the last period shown is 1999; the next tick ends the sweep.
    if (!main || m_period + 1 >= kPeriodLimit) {
        Stop(false);
        return false;
    }
    ++m_period;
    CPDCurve* average = main->GetMovingAverageCurve(m_options.type, m_period, m_options.centred);
    if (!average) {
        Stop(false);
        return false;
    }
    average->SetColour(m_options.colour, true);
    m_current.reset(average);
    if (m_periodText) {
        char text[48];
        std::snprintf(text, sizeof text, "Period %-d days", m_period);
        m_periodText(text);
    }
    m_view.Invalidate();
    return true;
}

void DynamicMaSweep::Schedule()
{
    if (m_delaySource)
        m_delay = m_delaySource();
    // A delay of 0 steps as fast as the event loop goes, never inside it.
    m_timer.StartOnce(std::max(1, m_delay));
}

void DynamicMaSweep::OnTimer(wxTimerEvent&)
{
    if (Step())
        Schedule();
}

void DynamicMaSweep::Stop(bool keep)
{
    if (!IsRunning())
        return;
    m_timer.Stop();
    // Cleared before the calls below, so a Stop reached from one of them returns at once.
    running = nullptr;
    if (keep && m_current) {
        // Ownership leaves m_current before the chart is offered the curve. A negative index means
        // it was not added, so it is deleted here.
        CPDCurve* kept = m_current.release();
        if (m_view.AddCurveToMainChart(kept) < 0)
            CPDCurve::DeletePDCurve(kept);
        else if (CKelvaneDoc* doc = m_view.GetDocument())
            doc->Modify(true);
    }
    m_current.reset();
    m_view.SetBusy(false);
    TellProgram(false);
    m_view.Invalidate();
    // Comes last, so the callback finds the view no longer busy and no sweep running.
    if (m_onEnd)
        m_onEnd();
}
