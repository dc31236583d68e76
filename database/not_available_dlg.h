#pragma once
// A modal window that says plainly that a feature is not available yet; the
// dialogs still to come derive from it so that their callers work today.
// Closing it always gives wxID_CANCEL: nothing was done.

#include <string>
#include <wx/dialog.h>

class NotAvailableDlg : public wxDialog {
public:
    NotAvailableDlg(wxWindow* parent, const std::string& title);

    int ShowModal() override;
    // The sentence shown, for the tests.
    static std::string MessageFor(const std::string& title);
};
