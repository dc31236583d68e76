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
// Who wanted an update from the update folder: a person from the menu (or the
// start-up offering waiting files), who is asked for another folder when none
// waits; a hand-over someone waits for (the downloader's button, a scheduled
// night), which says nothing when it brings no file; or nobody at the time (files
// a downloader's own timer handed over), whose update also says nothing when it
// brings nothing new.
enum class UpdateRequest { Asked, HandedOver, Unasked };

// Days of data added or changed; 0 when nothing was applied or the files held
// no new price, and then nothing of what follows an update runs.
int UpdateDatabaseFromLocalFiles(wxWindow* owner, UpdateRequest request = UpdateRequest::Asked);
int UpdateDatabaseFromUpdateFolder(wxWindow* owner, UpdateRequest request = UpdateRequest::Asked);
// The library's result: days of data added or changed, 0 when nothing was
// applied, nothing new came or the user cancelled. Files applied that brought
// no new price are said to have done so in the message log (asked for only).
int UpdateDatabaseFromDataFiles(wxWindow* owner, UpdateRequest request = UpdateRequest::Asked);
// Non-zero when the database was updated.
int UpdateDatabaseViaCitifeed(wxWindow* owner);
// True when the cache was written.
bool WriteDatabaseCache(int flag, wxWindow* owner);
void RefreshViewsAfterDataUpdate();
