#pragma once
// The one message box of the three programs, for notices and questions alike.
// Escape and the close box always give the safe answer: No in a Yes/No box,
// Cancel where there is a Cancel button, OK only where OK is the lone button.
// It is the generic box, which the program itself can end (the desktop's own
// boxes run a loop of their own that wx cannot end), and while questions are
// refused (the program is quitting) no box opens: each gives its safe answer.
// During unattended work (unattended_work.h) no box opens either: its text
// goes to the program's log and it gives its safe answer.

#include <chrono>

#include <wx/generic/msgdlgg.h>
#include <wx/string.h>
#include <wx/timer.h>

class wxWindow;

class EndableMessageDialog : public wxGenericMessageDialog {
public:
    // style as wxMessageBox: wxOK, wxYES_NO, wxCANCEL, wxNO_DEFAULT and an icon;
    // wxSTAY_ON_TOP keeps the box above every other window, for a program with
    // no window of its own whose box another program's window would cover.
    EndableMessageDialog(wxWindow* parent, const wxString& text, const wxString& caption, long style);
    // Shows the box; returns wxOK, wxYES, wxNO or wxCANCEL. A box ended by the
    // program (or refused) gives the safe answer.
    int Ask();
    // Nobody may be there to answer (an unattended start): the box ends by
    // itself with the safe answer when it has not been answered within limit.
    void EndUnansweredAfter(std::chrono::milliseconds limit) { m_limit = limit; }
    // The box ended by itself at that limit.
    bool WasUnanswered() const { return m_endedUnanswered; }

    // Shown, its text wrapped where the box would be wider than its screen.
    bool Show(bool show = true) override;

private:
    void FitTextOnScreen();

    long m_style;
    std::chrono::milliseconds m_limit { 0 };
    bool m_endedUnanswered = false;
    wxTimer m_unanswered;
};

// As wxMessageBox: style takes wxOK, wxYES_NO, wxCANCEL and an icon; returns wxOK, wxYES, wxNO or wxCANCEL.
int EndableMessageBox(const wxString& text, const wxString& caption, long style, wxWindow* parent = nullptr);

// From now on (until called with false) no box opens.
void RefuseMessageBoxes(bool refuse);

// Ends every modal window but keep with Cancel (a box with its safe answer),
// as a program that is being ended must; true when one was open.
bool EndModalWindows(const wxWindow* keep = nullptr);
