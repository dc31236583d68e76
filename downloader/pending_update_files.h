#pragma once
// The update files in "update/pt" that the main program has not applied yet.

#include <span>
#include <string>

#include "foundation/cdate.h"

struct RefusedHistoryRow;

// History files ("*.csv") and day files ("*.d", "*.m") waiting in the folder.
int CountPendingUpdateFiles(const std::string& folder);
// The oldest day of a waiting history file, in either layout the sources send;
// an invalid date when there is no file or no dated line.
CDate PendingHistoryOldestDate(const char* path);
// Why a fresh history of the security (label: its code and name) may not take the place of
// the one waiting at waitingPath, as a line for the log: it starts after the waiting
// file's first day, or lacks a day the waiting file holds a sound price for (one of its
// refused rows). Empty when it may, or when nothing is waiting.
std::string WhyTheWaitingHistoryStays(const std::string& waitingPath, const char* code, const std::string& label,
    const CDate& freshOldest, std::span<const RefusedHistoryRow> refused);
