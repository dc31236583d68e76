#pragma once
// The modeless "Message Window": the time-stamped lines the program logs while
// it runs. Every line of the run is kept for the process, so a reopened
// window shows the whole history.

#include <wx/dialog.h>

#include <functional>
#include <string>
#include <vector>

class wxListBox;

// Every line logged in this run, oldest first.
std::vector<std::string>& LogMessageHistory();

// The list's horizontal scroll range: it only grows, to a line's width plus 10.
class CHorizontalExtent {
public:
    void Fit(int textWidth)
    {
        if (m_extent < textWidth)
            m_extent = textWidth + 10;
    }
    int Get() const { return m_extent; }

private:
    int m_extent = 0;
};

class CLogMsgWindow : public wxDialog {
public:
    enum { kListId = 1000 };

    // Shows the history and moves to the stored corner ("MsgWndPosLeft",
    // "MsgWndPosTop") when there is one. onClosed runs when the user closes
    // the window, just before it is destroyed, so the owner can forget it.
    CLogMsgWindow(wxWindow* parent, std::function<void()> onClosed = {});

    // Appends the line to the list and to the history and scrolls it into view.
    void AddLine(const char* text);

    int GetLineCount() const;
    std::string GetLine(int n) const;
    int GetHorizontalExtent() const { return m_extent.Get(); }

private:
    void ShowLine(const std::string& line);
    void OnClose(wxCloseEvent& event);

    wxListBox* m_list = nullptr;
    CHorizontalExtent m_extent;
    std::function<void()> m_onClosed;
};
