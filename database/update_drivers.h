#pragma once
// The main program's whole-database operations: creating the database from a
// folder of closing-price files, applying the update files that wait in the
// data folder, the vendor-account update and the cache writer; each followed,
// on success, by the fixed after-update steps (refresh, breadth restart,
// scheduled-update flag cleared). The library has written the cache by then.

#include <string>

class wxWindow;

// "Number of days of data:N", as the status bar shows the loaded database.
std::string DaysOfDataText(int days);


// The database is replaced only when files gave one; a folder that does not
// exist or holds no price files is reported and changes nothing.
void CreateDatabaseFromDataFiles(wxWindow* owner);
// Days of data added; 0 when nothing was applied.
int UpdateDatabaseFromLocalFiles(wxWindow* owner);
int UpdateDatabaseFromUpdateFolder(wxWindow* owner);
// The library's result: days of data added, 0 when nothing was applied or the user cancelled.
int UpdateDatabaseFromDataFiles(wxWindow* owner);
// Non-zero when the database was updated.
int UpdateDatabaseViaCitifeed(wxWindow* owner);
// True when the cache was written.
bool WriteDatabaseCache(int flag, wxWindow* owner);
void RefreshViewsAfterDataUpdate();
