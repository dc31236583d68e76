#pragma once
// The frame of one chart window (a tab of the main frame on GTK) with the chart
// menu bar: opens maximised when the setting asks for it or the active chart
// window is maximised, and gives its chart the keyboard whenever it comes in front.

#include <wx/docmdi.h>

class CChildFrame : public wxDocMDIChildFrame {
public:
    CChildFrame(wxDocument* doc, wxView* view, wxMDIParentFrame* parent);
    ~CChildFrame() override;

    // Shows the frame; maximised as described above.
    void ActivateFrame();
    // Greys the Indicators menu on point-and-figure and portfolio charts, and
    // the Market Indicators menu while the database has no days.
    void UpdateChartMenuStates();

private:
    // The chart's window gets the keyboard focus.
    void TakeKeyboard();

    bool m_openMaximized = false;
};
