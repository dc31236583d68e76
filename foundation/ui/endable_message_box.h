#pragma once
// The one message box of the three programs, for notices and questions alike.
// Escape and the close box always give the safe answer: No in a Yes/No box,
// Cancel where there is a Cancel button, OK only where OK is the lone button.
// It is the generic box, which the program itself can end (the desktop's own
// boxes run a loop of their own that wx cannot end), and while questions are
// refused (the program is quitting) no box opens: each gives its safe answer.

#include <wx/generic/msgdlgg.h>
#include <wx/string.h>

class wxWindow;

class EndableMessageDialog : public wxGenericMessageDialog {
public:
    // style as wxMessageBox: wxOK, wxYES_NO, wxCANCEL, wxNO_DEFAULT and an icon.
    EndableMessageDialog(wxWindow* parent, const wxString& text, const wxString& caption, long style);
    // Shows the box; returns wxOK, wxYES, wxNO or wxCANCEL. A box ended by the
    // program (or refused) gives the safe answer.
    int Ask();

private:
    long m_style;
};

// As wxMessageBox: style takes wxOK, wxYES_NO, wxCANCEL and an icon; returns wxOK, wxYES, wxNO or wxCANCEL.
int EndableMessageBox(const wxString& text, const wxString& caption, long style, wxWindow* parent = nullptr);

// From now on (until called with false) no box opens.
void RefuseMessageBoxes(bool refuse);
