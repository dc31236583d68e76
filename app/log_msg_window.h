#pragma once
// The modeless "Message Window": the time-stamped lines the program logs while
// it runs. The process keeps the latest lines (CLogHistory), so a reopened
// window shows them; the list never holds more than the history does.

#include <wx/dialog.h>

#include <functional>
#include <string>

#include "app/log_history.h"

class wxListBox;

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

    // Appends the line to the list and to the history and scrolls it into view;
    // the oldest line goes when the history is full.
    void AddLine(const char* text);

    int GetLineCount() const;
    std::string GetLine(int n) const;
    int GetHorizontalExtent() const { return m_extent.Get(); }

private:
    // Widens the scroll range for a line that may be wider than any before.
    void Measure(const wxString& line);
    void OnClose(wxCloseEvent& event);

    wxListBox* m_list = nullptr;
    CHorizontalExtent m_extent;
    int m_widestChar = 0;
    std::function<void()> m_onClosed;
};
