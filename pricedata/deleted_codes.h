#pragma once
// The securities the user deleted from the database, each with the time of its
// deletion, kept in the data folder so that a database rebuilt from the applied
// price files does not bring them back. Price files applied after a deletion
// still count: the record hides only what came before it. Layout: docs/price_files.md.

#include <map>
#include <string>
#include <vector>

class DeletedCodes {
public:
    // Reads the record at path; a missing or unreadable file is an empty record.
    void Load(const std::string& path);
    // The record from a file's text, and back: "code<TAB>stamp" lines; a line
    // without a code or a well-formed stamp is skipped, and of a code given
    // twice the later stamp counts.
    void Parse(const std::string& text);
    std::string Text() const;
    // Notes that the codes were deleted at `stamp` ("yyyymmdd-hhmmss", as the
    // processed run folders are named) and writes the record; false when it
    // could not be written.
    bool Record(const std::vector<std::string>& codes, const std::string& stamp);

    // The codes deleted before the run folder `run` was applied and not yet
    // handed out, in code order; each is handed out once. An empty run name
    // hands out every code left.
    std::vector<std::string> TakeDeletedBefore(const std::string& run);

    const std::map<std::string, std::string>& Entries() const { return m_entries; }

private:
    std::string m_path;
    std::map<std::string, std::string> m_entries; // code -> stamp
    std::map<std::string, bool> m_taken;
};
