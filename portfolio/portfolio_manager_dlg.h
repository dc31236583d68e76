#pragma once
// The portfolio manager window: one portfolio's holdings and transactions.
// Not built yet: creating it says so and fails, so the main frame keeps no window.

#include <string>

#include <wx/dialog.h>

class CPortfolioManagerDlg : public wxDialog {
public:
    explicit CPortfolioManagerDlg(wxWindow* parent);

    void SetFileToOpen(const char* file) { m_fileToOpen = file ? file : ""; }
    // Makes the window; false when it cannot be made.
    bool Create();
    void OpenPortfolio(const char* file);
    const char* GetPortfolioFilePath() const { return m_fileToOpen.c_str(); }
    bool IsDefaultPortfolioPasswordProtected() const { return false; }
    void GetLatestDataForPortfolio() { }
    void RefreshAll() { }

private:
    wxWindow* m_parent;
    std::string m_fileToOpen;
};
