#pragma once
// The detailed security list window. Not built yet: creating it says so and fails.

#include <wx/dialog.h>

class CCodeListDlg : public wxDialog {
public:
    explicit CCodeListDlg(wxWindow* parent);
    bool Create();
    void RefreshList() { }

private:
    wxWindow* m_parent;
};
