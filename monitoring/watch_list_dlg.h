#pragma once
// The watch-list window: a list of securities with their alert levels. Not
// built yet: creating it says so and fails.

#include <string>

#include <wx/dialog.h>

class CWatchListDlg : public wxDialog {
public:
    explicit CWatchListDlg(wxWindow* parent);
    void LoadWatchList(const char* file) { m_file = file ? file : ""; }
    bool Create();

private:
    wxWindow* m_parent;
    std::string m_file;
};
