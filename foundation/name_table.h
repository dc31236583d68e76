#pragma once
// The list of securities by code and name: the downloader's list of securities
// to download, the list files of the data folder, and code-to-name look-ups.
// Records keep the order they were added in; look-ups by code, name and id go
// through indexes kept beside the records.

#include <cstdint>
#include <cstdio>
#include <set>
#include <string>
#include <unordered_map>
#include <vector>

class CTextLineReader;

// One record, 108 bytes, stored byte for byte in the binary files.
struct NameTableRecord {
    char code[30] = {}; // at most 28 characters
    char name[61] = {}; // at most 59 characters
    char reserved1 = 0;
    int32_t id = 0;
    uint8_t flag = 0;
    char reserved2[3] = {};
    uint32_t flags = 0; // bit 0: free slot
    int32_t group = -1;
};

class CNameTable {
public:
    static constexpr int kDefaultRoom = 8000;
    static constexpr int kMaxCode = 28;
    static constexpr int kMaxName = 59;

    CNameTable();
    CNameTable(const CNameTable& other);
    CNameTable& operator=(const CNameTable& other);

    int GetNumRecs() const { return static_cast<int>(m_records.size()); }
    int GetAllocSize() const { return m_allocsize; }

    // Records by index; an index outside the table gives null, -1 (id, group),
    // 0 (flag) or false.
    const char* GetCode(int i) const;
    const char* GetName(int i) const;
    int GetId(int i) const;
    unsigned char GetFlag(int i) const;
    int GetGroup(int i) const;
    bool SetGroup(int i, int value);
    bool IsFreeSlot(int i) const;
    // Fills the outputs given (each may be null); 0, or -1 outside (nothing written).
    int GetRecord(int i, const NameTableRecord** record, const char** name, int16_t* id) const;
    int GetLastId() const;

    // Exact, case-sensitive look-ups. An empty code is no code.
    int FindCode(const char* code) const;
    // The id and index of the code's record; -1 and index 0 when there is none.
    int FindIdByCode(const char* code, int* index) const;
    int GetIdByCode(const char* code) const;
    const char* LookupName(const char* code) const;
    const char* LookupNameByCode(const char* code) const { return LookupName(code); }
    // The last record with that name.
    const NameTableRecord* FindByName(const char* name) const;
    // The first record with that id; null for a negative id.
    const NameTableRecord* FindById(int id) const;
    // Index of the first record with that id; -1 for none or an id of 0 or below.
    int FindIndexById(int id) const;
    // From start on, the first record whose name a later record shares; returns
    // it and gives the first such later record in other (-1 and -1 when none).
    int FindDuplicateName(int start, int* other) const;
    // Whether another record has the same name as code's record: copies its code
    // into codeOut (when given) and gives both indexes (-1 when code is absent).
    bool FindOtherCodeWithSameName(
        const char* code, char* codeOut, int codeOutSize, int* index, int* other) const;
    // Appends the index, in other, of every code of other that this table lacks;
    // returns how many.
    int CollectCodesMissingFrom(const CNameTable& other, std::vector<int>& list) const;

    // Adds the code or renames its record; the record's id, 0 for no code, -1
    // when a new code cannot be added (no name, too long, table full).
    int AddOrUpdate(const char* code, const char* name, int* index = nullptr);
    // Empties code and name and marks the slot free for reuse; id and flag stay.
    bool ClearAt(int i);
    bool ClearCode(const char* code);
    bool RemoveAt(int i);
    // Room for n records; records beyond n are dropped.
    bool Resize(int n);
    void Reset();

    // Text files of "code,name" lines; 0 when the table then holds a record, else -1.
    int LoadCodeNameText(const char* path);
    // Adds the file's lines to the table; the number of records added.
    int MergeCodeNameText(const char* path);
    // Lines of "name,code,"; the table is emptied even when the file cannot be read.
    int LoadNameCodeText(const char* path);
    // A header line, then lines whose fields 0 and 1 are code and name.
    int LoadCsvWithHeader(const char* path);
    // Every record with a code as "code,name"; the number of lines written, 0 on failure.
    int SaveCodeNameText(const char* path) const;
    bool DumpToFile(const char* path) const;

    // Binary form: the record count, then the records as one compressed block.
    int WriteBinary(std::FILE* file) const;
    int ReadBinary(std::FILE* file);
    // A file of 4 bytes the reader skips, then the binary form.
    int LoadBinaryFile(const char* path);
    // Older layouts: records padded to 116 bytes; 70-byte records of short fields.
    int ReadBinaryPadded(std::FILE* file);
    int ReadBinaryFields(std::FILE* file);

private:
    // Splits a line into a code (kMaxCode + 1 bytes) and a name (kMaxName + 1);
    // false for a line to skip.
    using LineParser = bool (*)(char* line, char* code, char* name);
    // Adds every line the parser accepts; the number of codes added.
    int ReadLines(CTextLineReader& reader, int maxLength, LineParser parse);
    // AddOrUpdate, first growing the table as the loaders do.
    int AddGrowing(const char* code, const char* name);
    bool IsIndex(int i) const { return i >= 0 && i < GetNumRecs(); }
    void ReplaceName(int i, const char* name);
    int FindReusableSlot() const;
    void RebuildIndexes();
    void IndexName(int i);
    void UnindexName(int i);
    // Empties the table and reads a binary form's record count (false when negative).
    bool StartBinaryRead(std::FILE* file, int32_t* count);
    // Takes the records read from a binary file.
    void TakeRecords(std::vector<NameTableRecord> records);
    // Whether count records of recordBytes each, packed at most ratio to one,
    // could be in what is left of the file.
    static bool CountFitsFile(std::FILE* file, int32_t count, long recordBytes, long ratio);

    std::vector<NameTableRecord> m_records;
    int m_allocsize = kDefaultRoom;

    std::unordered_map<std::string, int> m_byCode; // first index of each code
    std::unordered_map<std::string, std::vector<int>> m_byName; // ascending indexes
    std::unordered_map<int32_t, int> m_byId; // first index of each id
    std::set<int> m_freeSlots; // indexes with the free bit
    bool m_codesUnique = true; // false after reading a file that repeats a code
};
