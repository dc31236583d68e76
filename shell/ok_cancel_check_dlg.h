#pragma once
// A note with OK and Cancel and a "don't show again" check box, optionally a
// Help button for a help topic.

#include <wx/dialog.h>

#include <string>

#include "foundation/dlg_showing_indicator.h"

class wxCheckBox;

class COkCancelCheckDlg : public wxDialog {
public:
    // Template 215 is the wide layout ("Don't show this message again"), any
    // other the narrow one ("Don't show this dialog again").
    enum { kNarrowTemplate = 211, kWideTemplate = 215 };

    COkCancelCheckDlg(int templateId, wxWindow* parent, const char* title, const char* message);

    // Set before ShowModal.
    bool m_bDisableCancel = false;
    std::string m_helpTopic;
    bool m_bHideCheckBox = false;

    int ShowModal() override;
    bool IsChecked() const;

private:
    void ApplyOptions();

    wxCheckBox* m_check = nullptr;
    CDlgShowingIndicator m_showing;
};
