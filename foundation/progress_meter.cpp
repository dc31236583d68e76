/*
 * Holds the numbers and texts of a progress dialog and passes them to the attached view, if there
 * is one. Long operations call ProgressMeterCallback, which sets the range or steps the meter; a
 * step moves the bar, counts itself, refreshes the percentage and may pump the window. Bar
 * position and step count are separate: the bar wraps round or is cut to the range, while the
 * count only grows and feeds the percentage.
 */
#include "foundation/progress_meter.h"

#include <climits>
#include <cstdio>

CProgressMeter::CProgressMeter(ProgressMeterStyle style)
    : m_style(style)
{
}

void CProgressMeter::SetMessage(const std::string& text)
{
    m_message = text;
    SetMessageText(text);
}

void CProgressMeter::SetNote(const std::string& text)
{
    if (m_view && m_style == ProgressMeterStyle::Downloader)
        m_view->ShowNote(text);
}

// Shows the text without storing it, so a view attached later gets the last SetMessage text
// instead.
void CProgressMeter::SetMessageText(const std::string& text)
{
    if (m_view)
        m_view->ShowMessage(text);
}

void CProgressMeter::SetRangeAndStep(int range, int step)
{
    m_range = range;
    m_step = step;
}

void CProgressMeter::ApplyRangeAndStep()
{
    if (m_barPosition > m_range)
        m_barPosition = m_range;
    if (m_view)
        m_view->ShowBar(m_range, m_barPosition);
}

void CProgressMeter::StepIt()
{
    // A bar stepped past its end starts over, as a native progress bar does.
    m_barPosition += m_step;
    // With range 100 and step 30, 90 goes to 120 and wraps to 20; exactly 100 stays, so a full bar
    // can be seen.
    if (m_range > 0 && m_barPosition > m_range)
        m_barPosition %= m_range;
    if (m_view)
        m_view->ShowBar(m_range, m_barPosition);
    ++m_stepCount;
    UpdatePercent();
    if (m_pump && m_view)
        m_view->Pump();
}

void CProgressMeter::StepTo(int n)
{
    while (m_stepCount < n)
        StepIt();
}

void CProgressMeter::UpdatePercent()
{
    if (m_range != 0 && m_showPercentage && m_view)
        m_view->ShowPercent(PercentText());
}

std::string CProgressMeter::PercentText() const
{
    if (m_range == 0)
        return {};
    char text[64];
    std::snprintf(text, sizeof text, "%-7.2f%%", m_stepCount * 100.0 / m_range);
    return text;
}

void CProgressMeter::Attach(ProgressMeterView* view)
{
    m_view = view;
    if (!m_view)
        return;
    m_view->ShowCaption(m_caption);
    m_view->ShowMessage(m_message);
    m_view->ShowNote({});
    m_view->ShowBar(m_range, m_barPosition);
    m_view->EnablePercent(m_showPercentage);
    UpdatePercent();
}

int ProgressMeterCallback(CProgressMeter* meter, int n, bool stepEach, const char* message)
{
    if (!meter)
        return 0;
    if (n < 0) {
        // INT_MIN has no positive counterpart, so negating it would overflow; the largest int
        // stands in.
        meter->SetRangeAndStep(n == INT_MIN ? INT_MAX : -n, 1);
        meter->ApplyRangeAndStep();
    } else if (stepEach) {
        for (int i = 0; i < n; ++i)
            meter->StepIt();
    } else {
        meter->StepTo(n);
    }
    if (message)
        meter->SetMessageText(message);
    return meter->Style() == ProgressMeterStyle::Main && meter->IsCancelled() ? 1 : 0;
}
