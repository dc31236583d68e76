#pragma once
// What of a downloaded price history may reach the main program. Each row must hold a
// readable day no later than today and the title line's fields, with prices the price
// database can hold (foundation/price_limits.h): plain numbers, a close above zero, a
// high not below the low. Other rows are refused one by one, so a bad row costs only
// itself and never a waiting file's good days.

#include <string>
#include <string_view>
#include <vector>

#include "foundation/cdate.h"

struct RefusedHistoryRow {
    std::string dateText; // the row's date as served
    CDate date; // invalid when it cannot be read
    const char* reason; // "it is dated after today", ...
};

struct ScreenedHistory {
    // The served bytes less the refused rows: byte for byte the same when none was refused.
    std::string text;
    std::vector<CDate> days; // of the rows kept, in file order (newest first)
    std::vector<RefusedHistoryRow> refused;

    CDate Newest() const;
    CDate Oldest() const;
    bool Holds(const CDate& day) const;
};

// Rows' dates may be yyyy-mm-dd or d-Mon-yy; the first line is the title.
ScreenedHistory ScreenHistory(std::string_view served, const CDate& today);
// Why one row, split at its commas, may not reach the main program; null when it may.
// titleFields: the fields of the title line. day: the row's date (invalid when unread).
const char* HistoryRowProblem(
    const std::vector<std::string>& fields, size_t titleFields, const CDate& today, CDate* day);
