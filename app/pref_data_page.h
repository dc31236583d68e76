#pragma once
// "Data": the main data folder (changed with a copy offer and a reload of the
// database), the download options, the vendor account and the portfolio
// options. Folder and account changes take effect at once.

#include "app/data_folder_change.h"
#include "app/preferences_page.h"

class wxButton;
class wxTextCtrl;

class CPrefDataPropertyPage : public CPreferencesPage, private DataFolderUi {
public:
    enum {
        kFolderId = 1372,
        kChangeId = 1371,
        kUseDefaultId = 1467,
        kExploreId = 1394,
        kEditListId = 1414,
        kScheduleId = 1436,
        kCustomerId = 1427,
        kPasswordId = 1428,
        kScheduleAccountId = 1437,
        kDefaultFolderNoteId = 1468,
    };

    CPrefDataPropertyPage(CPreferencesSheet& sheet, wxWindow* parent);

    void TransferFromControls() override;
    wxTextCtrl* Folder() const { return m_folder; }
    void Change();
    void UseDefault();

private:
    void TakeCustomerId();
    void TakePassword();

    bool ChooseFolder(std::string* folder) override;
    void ShowFolder(const std::string& folder) override;
    bool AskYesNo(const std::string& text, const std::string& title, bool warning) override;
    void Tell(const std::string& text) override;
    void RefreshCharts() override;
    void ShowDaysOfData(int days) override;

    wxTextCtrl* m_folder = nullptr;
    wxTextCtrl* m_customerId = nullptr;
    wxTextCtrl* m_password = nullptr;
};
