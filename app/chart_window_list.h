#pragma once
// The main window's chart windows as the window list sees them. They are tabs
// here, which cannot share the chart area, so they are not tiled.

#include "shell/window_list_dlg.h"

class CMainFrame;

class CMainFrameChartWindows : public CChartWindowSource {
public:
    explicit CMainFrameChartWindows(CMainFrame& frame)
        : m_frame(frame)
    {
    }

    std::vector<wxWindow*> GetChartWindows() const override;
    wxWindow* GetActiveChartWindow() const override;
    void ActivateChartWindow(wxWindow* window) override;
    bool CanTileChartWindows() const override { return false; }
    void TileChartWindows(const std::vector<wxWindow*>&, bool) override { }

private:
    CMainFrame& m_frame;
};
