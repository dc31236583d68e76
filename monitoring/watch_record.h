#pragma once
// One entry of a watch list: a security by name and code, the day it was
// added and an optional price alert, with its layout in watch-list files.

#include <cstdio>
#include <memory>

#include "monitoring/price_alert.h"

class CDate;

class CWatchRecord {
public:
    static constexpr int kNameSize = 80;
    static constexpr int kCodeSize = 28;
    static constexpr int kVersion1CodeSize = 8;
    static constexpr int kDateSize = 12;
    static constexpr int kNotesSize = 500;

    CWatchRecord();
    ~CWatchRecord();
    // Copies carry a copy of the alert, not the notes.
    CWatchRecord(const CWatchRecord& other);
    CWatchRecord& operator=(const CWatchRecord& other);

    // Name and code are cut to their fields; the alert (or null) is copied.
    void Set(const char* name, const char* code, const CPriceAlert* alert, const CDate& dateAdded);

    int GetId() const { return m_id; }
    void SetId(int id) { m_id = id; }
    const char* GetName() const { return m_name; }
    const char* GetCode() const { return m_code; }
    const CPriceAlert* GetAlert() const { return m_alert.get(); }
    CPriceAlert* GetAlert() { return m_alert.get(); }
    // "None" when there is no alert or it has no name.
    const char* GetAlertName() const;
    bool IsAlertTriggered() const;
    CDate GetDateAdded() const;

    // The entry's bytes in a file of the given version (1 has an 8-byte code);
    // 0 on failure. A failed read leaves the entry as it was.
    long Write(std::FILE* file) const;
    long Read(std::FILE* file, int version);

private:
    int m_id;
    char m_name[kNameSize];
    char m_code[kCodeSize];
    std::unique_ptr<CPriceAlert> m_alert;
    char m_dateAdded[kDateSize];
    char m_notes[kNotesSize];
};
