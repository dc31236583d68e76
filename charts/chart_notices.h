#pragma once
// Where the chart code's messages go: the main frame's message pane and chart
// panes, a message box, the message window. Tests put a recorder in place of the windows.

#include <string>

// The main window's status panes that show the active chart: the date and price
// under the mouse (the wide one) and the displayed dates.
enum class ChartPane { DatePrice = 1, Range = 2 };

class ChartNotices {
public:
    virtual ~ChartNotices() = default;
    // The main frame's message pane; an empty text clears it.
    virtual void StatusMessage(const std::string& text) = 0;
    virtual void PaneText(ChartPane pane, const std::string& text) = 0;
    virtual void MessageBox(const std::string& text, const std::string& caption, bool warning) = 0;
    // A line for the message window.
    virtual void LogLine(const std::string& text) = 0;
};

ChartNotices& GetChartNotices();
// Null puts the window implementation back.
void SetChartNotices(ChartNotices* notices);
