#pragma once
// The window that manages several portfolios at once. Not built yet:
// creating it says so and fails.

#include <wx/dialog.h>

class CPortfoliosManager : public wxDialog {
public:
    explicit CPortfoliosManager(wxWindow* parent);
    bool Create();

private:
    wxWindow* m_parent;
};
