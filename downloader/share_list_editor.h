#pragma once
// The securities list editor without its window: the securities the master list
// offers, the user's own working list ("CodeNameList.txt" lines of code and name)
// with the securities typed in by hand, and saving the list. The window shows
// both lists in the order kept here (offered by name, own by code and name).

#include <set>
#include <string>
#include <vector>

#include "foundation/file_read_guard.h"
#include "foundation/name_table.h"

class CShareListEditor {
public:
    // An own row: a master-list entry (its index) or a security typed in (-1).
    struct OwnRow {
        std::string code;
        std::string name;
        int master = -1;
        // "code\tname", the text the list shows and sorts by.
        std::string Text() const { return code + "\t" + name; }
    };

    // master may be null: nothing is offered and the list cannot be saved.
    CShareListEditor(const CNameTable* master, std::string workingListPath);

    // The working list's entries: those the master list offers as master rows,
    // every other one (also one whose name has a character or none) as typed in.
    void Load();

    // Master-list indexes of the entries offered (a name of two characters or
    // more and a code), sorted by name.
    const std::vector<int>& Available() const { return m_available; }
    const std::vector<OwnRow>& Own() const { return m_own; }
    const CNameTable* Master() const { return m_master; }
    bool IsInOwnList(int master) const;

    // Adds the offered entry unless its code is in the own list already (as that
    // entry or typed in); false with the reason then.
    bool AddMaster(int master, std::string* problem = nullptr);
    // Adds a typed security: its code upper-cased and cut to 29 characters. False,
    // with the reason, for a code that cannot be a file name or is already listed.
    bool AddTyped(const std::string& code, const std::string& name, std::string* problem = nullptr);
    // Removes the own rows at the positions given (any order).
    void RemoveOwn(std::vector<size_t> rows);

    // Typing in the code or name fields; what the Add and Test buttons need.
    void FieldsEdited() { m_listChanged = m_fieldsChanged = true; }
    static bool CanAddTyped(const std::string& code, const std::string& name);
    bool HasListChanged() const { return m_listChanged; }
    bool HaveFieldsChanged() const { return m_fieldsChanged; }

    // Writes the own list as "code,name" lines, after keeping the first list ever
    // saved over as "{path}_backup". Entries that another program added to or removed
    // from the file since it was loaded are added or removed here too. The old list
    // stays when anything fails, or when there is no master list; the reason goes to problem.
    bool Save(std::string* problem);
    // Whether the working list file was changed by another program (or by hand)
    // since this editor read or wrote it: OK then asks before saving over it.
    bool ChangedOnDisk() const { return m_readGuard.ChangedSinceRead(m_path); }
    // Writes the own list to another file, leaving the working list as it is.
    bool SaveCopy(const std::string& path, std::string* problem) const;

    // Adds to the working list file, as it is on disc, the codes of the rows it lacks;
    // its other lines stay as they are. *added tells whether any was; false with the
    // reason when the file could not be written.
    bool AddToWorkingListFile(const std::vector<OwnRow>& rows, bool* added, std::string* problem);
    const std::string& WorkingListPath() const { return m_path; }

    // The typed code as it is stored: upper case, at most 29 characters.
    static std::string StoredCode(const std::string& typed);

private:
    void InsertOwn(OwnRow row);
    // A working-list entry, unless its code is listed already.
    void AddLoaded(const char* code, const std::string& name);
    bool IsCodeListed(const std::string& code) const;
    void TakeUpChangesMadeElsewhere();
    void RememberFileCodes();
    // The own list as the file's "code,name" lines.
    std::string OwnListText() const;
    static std::string ListedText(const std::string& code) { return code + " is already in the list."; }

    const CNameTable* m_master;
    std::string m_path;
    std::vector<int> m_available;
    std::vector<bool> m_inOwnList;
    std::vector<OwnRow> m_own;
    // The codes (stored form) the file held when this editor last read or wrote it.
    std::set<std::string> m_fileCodes;
    FileReadGuard m_readGuard;
    bool m_listChanged = false;
    bool m_fieldsChanged = false;
};
