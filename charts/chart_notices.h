#pragma once
// Where the chart code's messages go: the main frame's message pane, a message
// box, the message window. Tests put a recorder in place of the windows.

#include <string>

class ChartNotices {
public:
    virtual ~ChartNotices() = default;
    // The main frame's message pane; an empty text clears it.
    virtual void StatusMessage(const std::string& text) = 0;
    virtual void MessageBox(const std::string& text, const std::string& caption, bool warning) = 0;
    // A line for the message window.
    virtual void LogLine(const std::string& text) = 0;
};

ChartNotices& GetChartNotices();
// Null puts the window implementation back.
void SetChartNotices(ChartNotices* notices);
