#pragma once
// The update files in "update/pt" that the main program has not applied yet.

#include <string>

#include "foundation/cdate.h"

// History files ("*.csv") and day files ("*.d", "*.m") waiting in the folder.
int CountPendingUpdateFiles(const std::string& folder);
// The oldest day of a waiting history file, in either layout the sources send;
// an invalid date when there is no file or no dated line.
CDate PendingHistoryOldestDate(const char* path);
