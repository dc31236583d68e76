#pragma once
// The securities the user deleted from the database, each with the place of its
// deletion among the applied runs, kept in the data folder so that a database rebuilt from the applied
// price files does not bring them back. Price files applied after a deletion
// still count: the record hides only what came before it. Layout: docs/price_files.md.

#include <map>
#include <string>
#include <utility>
#include <vector>

#include "pricedata/run_place.h"

class DeletedCodes {
public:
    // Reads the record at path; a missing or unreadable file is an empty record.
    void Load(const std::string& path);
    // The record from a file's text, and back: "code<TAB>place" lines (see
    // RunPlace); a line without a code or a well-formed place is skipped, and
    // of a code given twice the later place counts.
    void Parse(const std::string& text);
    std::string Text() const;
    // Notes that the codes were deleted at `place` (RunPlace::DeletionBefore)
    // and writes the record; false when it could not be written.
    bool Record(const std::vector<std::string>& codes, const std::string& place);

    // The codes deleted before the run folder `run` was made and not yet
    // handed out, in code order; each is handed out once (Parse and Record
    // start afresh). An empty run name hands out every code left.
    std::vector<std::string> TakeDeletedBefore(const std::string& run);

    const std::map<std::string, std::string>& Entries() const { return m_entries; }

private:
    void QueueInOrder();

    std::string m_path;
    std::map<std::string, std::string> m_entries; // code -> place
    // The codes in the order of their places; those before m_handedOut are handed out.
    std::vector<std::pair<RunPlace, std::string>> m_queue;
    size_t m_handedOut = 0;
};
