#pragma once
// What the stop-loss and alert checks have e-mailed, kept in the data folder
// so that each warning is mailed once for each close it is found on: a check
// at start-up, after a night that brought nothing new or after a day brought
// twice finds its warnings mailed already. A warning is named by its check and
// its row without the price, ending in the day of the close it was found on.
// File layout: one "check<TAB>warning" line each.

#include <map>
#include <set>
#include <string>
#include <vector>

class CMailedWarnings {
public:
    // Reads the file at path; a missing or unreadable file holds nothing mailed.
    void Load(const std::string& path);
    // The record from a file's text, and back; a line without a check or a
    // warning is skipped.
    void Parse(const std::string& text);
    std::string Text() const;

    bool WasMailed(const std::string& check, const std::string& warning) const;
    // After the check's e-mail went out: the warnings it found this time are
    // its mailed ones (those no longer found are forgotten, so the file keeps
    // only what still holds), and the file is written. False when it could not be.
    bool Remember(const std::string& check, const std::vector<std::string>& warnings);

    const std::map<std::string, std::set<std::string>>& Entries() const { return m_mailed; }

private:
    std::string m_path;
    std::map<std::string, std::set<std::string>> m_mailed; // check -> warnings
};
