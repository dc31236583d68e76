#pragma once
// A dialog that can close itself a given time after it opens, as Close would:
// unattended runs must never wait for a person. User activity does not delay it.

#include <wx/dialog.h>
#include <wx/timer.h>

class CAutoDismissDlgClass : public wxDialog {
public:
    using wxDialog::wxDialog;

    // Milliseconds from opening to closing; 0 keeps the window open.
    void SetAutoDismissTime(int ms) { m_autoDismissMs = ms; }
    int GetAutoDismissTime() const { return m_autoDismissMs; }

    int ShowModal() override;

private:
    void OnAutoDismiss(wxTimerEvent&);

    int m_autoDismissMs = 0;
    wxTimer m_timer { this };
};
