#pragma once
// What the manual data input dialog lists and does, apart from its window: one
// entry per "*.csv" file of the manual-data folder (the file's name is the
// security's name), new files, deletion, the information line of an entry and
// writing an edited curve back. Every failure that loses nothing is said in
// *message; nothing here asks the user.

#include <string>
#include <vector>

#include "foundation/cdate.h"

class CPDCurve;

struct ManualDataEntry {
    std::string name; // the file's name without folder and extension
    std::string code; // empty when the file gives none
    std::string path;
};

class ManualInputSelect {
public:
    // An empty folder means there is none: nothing is listed or made.
    explicit ManualInputSelect(std::string folder);

    // Lists the folder's files by name (any case).
    void Load();
    int Size() const { return static_cast<int>(m_entries.size()); }
    const ManualDataEntry& Entry(int index) const { return m_entries[static_cast<size_t>(index)]; }
    // "name \tcode", or the name alone without a code.
    static std::string RowText(const ManualDataEntry& entry);

    // The name made fit for a file name in the folder: characters a file name
    // may not hold become '_', leading dots go, and it is cut to a length every
    // file system takes. Empty when nothing usable remains.
    static std::string FileBaseName(const std::string& name);

    // Writes "{folder}/{FileBaseName(name)}.csv" holding the upper-case code and
    // no points, and lists it. The entry's index, or -1: for a name that is empty
    // or starts with a blank (nothing said), a name that leaves no file name, an
    // existing file or a failed write (said in *message).
    int AddNewDataFile(const std::string& name, const std::string& code, std::string* message);
    // Deletes the entry's file; the entry goes only when the file has gone.
    bool Delete(int index, std::string* message);

    // The entry's file as a new curve named after the entry (the caller frees
    // it); null with *message when the file cannot be read as it stands.
    CPDCurve* ReadCurve(int index, int flags, std::string* message) const;
    // Writes the curve to the entry's file and takes its code into the entry.
    bool Save(int index, const CPDCurve& curve, std::string* message);

    // "name, N days of data, first to last" or "name Does not contain any data".
    static std::string InfoText(const std::string& name, const CPDCurve& curve, DateFormatSpecifier order);
    // Display needs more than one point.
    static bool CanDisplay(const CPDCurve& curve);

private:
    int Insert(ManualDataEntry entry);

    std::string m_folder;
    std::vector<ManualDataEntry> m_entries;
};
