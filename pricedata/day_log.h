#pragma once
// The library's day log: one text file per day in the log folder, to which
// updates, loads and cache writes add time-stamped lines that error messages
// point the user to.

#include <string>

class DayLog {
public:
    void SetFolder(const std::string& folder) { m_folder = folder; }
    // The path of today's file ("kvlogYYYYMMDD.txt"); empty without a folder.
    std::string TodayPath() const;
    // Adds "HH:MM:SS text" as a line, making the log folder when its parent
    // is there; false when the file cannot be written (the parent is gone).
    bool Append(const std::string& text) const;

private:
    std::string m_folder;
};
