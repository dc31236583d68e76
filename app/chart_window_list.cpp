/*
 * Answers the window list's requests by forwarding them to the main frame.
 */
#include "app/chart_window_list.h"

#include "app/main_frame.h"

std::vector<wxWindow*> CMainFrameChartWindows::GetChartWindows() const
{
    return m_frame.GetChartFrames();
}

wxWindow* CMainFrameChartWindows::GetActiveChartWindow() const
{
    return m_frame.GetActiveChild();
}

void CMainFrameChartWindows::ActivateChartWindow(wxWindow* window)
{
    // The cast checks nothing: window must be a wxMDIChildFrame.
    static_cast<wxMDIChildFrame*>(window)->Activate();
}
