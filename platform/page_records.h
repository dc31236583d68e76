#pragma once
// The records of an SQLite file read straight from its pages, without the
// b-tree that leads to them: what a file cut short, or with a page damaged,
// still holds beyond the first damaged page that SQLite's own reading stops at.

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

struct PageRecordValue {
    enum class Kind { Null, Integer, Real, Text, Blob };
    Kind kind = Kind::Null;
    std::int64_t integer = 0;
    double real = 0;
    std::string bytes; // of a text or blob
};

using PageRecord = std::vector<PageRecordValue>;

// Hands take the record of each cell of the index b-tree pages of file (the
// pages of a WITHOUT ROWID table) whose bytes all lie in it: the page's header,
// the cell's place in it, the cell, and for a long record its overflow pages.
// A cell any of whose bytes is missing, or does not read as a record, is passed
// by; so are the pages on the file's free list, which hold no live rows.
void ForEachPageRecord(std::string_view file, const std::function<void(const PageRecord&)>& take);

} // namespace platform
