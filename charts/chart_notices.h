#pragma once
// Where the chart code's messages go: the main frame's message pane and chart
// panes, a message box, the message window. Tests put a recorder in place of the windows.

#include <set>
#include <string>
#include <vector>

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
    // A note of the lines over the main window that closes itself after the seconds.
    virtual void TransientMessage(int seconds, const std::vector<std::string>& lines) = 0;
    // The note the first time these notices are asked for it, and never again:
    // the windows' notices live as long as the program, so once in a run.
    void TransientMessageOnce(int seconds, const std::vector<std::string>& lines);

private:
    std::set<std::vector<std::string>> m_shownOnce;
};

ChartNotices& GetChartNotices();
// Null puts the window implementation back.
void SetChartNotices(ChartNotices* notices);
