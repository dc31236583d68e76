#pragma once
// Changing the main data folder from the preferences' data page: the folder
// shown, "Change..." and "Use Default". Either way the database of the folder
// left is first kept in that folder, then the new folder's database is loaded,
// the market-breadth calculations start again and every chart is redrawn; so
// the old folder's database is never written into the new one.

#include <string>

#include "app/data_folder_copy.h"

class CPreferencesDlg;

class DataFolderUi {
public:
    virtual ~DataFolderUi() = default;
    // Starts at *folder; true with the chosen folder in it.
    virtual bool ChooseFolder(std::string* folder) = 0;
    // The folder the page shows: a new one as soon as it is taken, before the
    // copy of the old folder's files is offered.
    virtual void ShowFolder(const std::string& folder) = 0;
    virtual bool AskYesNo(const std::string& text, const std::string& title, bool warning) = 0;
    virtual void Tell(const std::string& text) = 0;
    virtual void RefreshCharts() = 0;
    // The status bar's count of the loaded database's days.
    virtual void ShowDaysOfData(int days) = 0;
};

// Holds folder for this program, which listens at endpoint (the one given
// before when empty), in place of the folder held so far: one main program per
// data folder (foundation/data_folder_claim.h). False, the old folder still
// held, when another main program holds it.
bool ClaimDataFolder(const std::string& folder, const std::string& endpoint = {});

// "data" under the user's writable folder (made when missing).
std::string DefaultDataFolder();
// The command-line folder, else the "MainDataDirectory" setting, else the
// folder used without one (the sample folder when it is there).
std::string DataFolderToShow(const CPreferencesDlg& store);
// A folder given on the command line cannot be changed from the page.
bool DataFolderIsFixed(const CPreferencesDlg& store);

// From the folder shown: the user chooses another (the same one in any letter
// case changes nothing), the copy of the old files is offered, and the data
// are loaded from it. True when the folder changed; *shown then holds it.
bool ChangeDataFolder(const CPreferencesDlg& store, std::string* shown, DataFolderUi& ui);
// Back to the default folder, without a copy.
bool UseDefaultDataFolder(const CPreferencesDlg& store, std::string* shown, DataFolderUi& ui);
