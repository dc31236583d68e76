#pragma once
// The modal dialog that names the folder of closing-price files a new database
// is built from, with the choice to search its sub-folders.

#include <string>
#include <wx/dialog.h>

#include "database/create_db_choice.h"
#include "foundation/dlg_showing_indicator.h"

class wxButton;
class wxCheckBox;
class wxTextCtrl;

class CCreateDBDlg : public wxDialog {
public:
    explicit CCreateDBDlg(wxWindow* parent);

    const std::string& GetFolder() const { return m_choice.Folder(); }
    int GetSearchSubfolders() const { return m_choice.SearchSubfolders() ? 1 : 0; }

    // For the tests: the controls the user works.
    wxButton* OkButton() const { return m_ok; }
    wxTextCtrl* FolderEdit() const { return m_folderEdit; }
    void Browse();

private:
    void UpdateOk();
    void OnOk(wxCommandEvent& event);

    CreateDbChoice m_choice;
    wxButton* m_ok = nullptr;
    wxTextCtrl* m_folderEdit = nullptr;
    wxCheckBox* m_subfolders = nullptr;
    CDlgShowingIndicator m_showing;
    bool m_browsing = false;
};
