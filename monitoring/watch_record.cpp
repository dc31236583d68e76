/*
 * Holds one entry in fixed-size fields with an optional alert of its own, copies it, and moves it
 * to and from a file. Set and Read fill the text fields through CopyField, so each ends with a NUL
 * and has zeros after its text, which lets Write put out whole fields. Write and Read must keep
 * the same order: id, name, code, alert flag, the alert if there is one, date, notes.
 */
#include "monitoring/watch_record.h"

#include <cstring>

#include "charts/record_io.h"
#include "foundation/cdate.h"

using namespace chartio;

namespace {

// Copies at most size - 1 characters and zero-fills the rest of the field.
template <size_t N> void CopyField(char (&field)[N], const char* text)
{
    // The text must not point into the field itself, which is zeroed first. The last byte stays 0,
    // so an 80-byte name keeps at most 79 characters.
    std::memset(field, 0, N);
    if (text)
        std::memcpy(field, text, strnlen(text, N - 1));
}

// A stored field: up to its first NUL, whole when it has none.
template <size_t N> bool ReadField(std::FILE* file, char (&field)[N], size_t width)
{
    // The extra byte ends the text even when the stored field has no NUL. The width may be below N
    // but not above it: a version 1 code fills 8 of 28 bytes and can keep all 8 characters.
    char stored[N + 1] = {};
    if (ReadBytes(file, stored, width) != static_cast<long>(width))
        return false;
    CopyField(field, stored);
    return true;
}

} // namespace

CWatchRecord::CWatchRecord()
    : m_id(0)
    , m_name {}
    , m_code {}
    , m_dateAdded {}
    , m_notes {}
{
}

CWatchRecord::~CWatchRecord() = default;

// The default constructor runs first because the assignment skips m_notes, which would otherwise
// be left unset.
CWatchRecord::CWatchRecord(const CWatchRecord& other)
    : CWatchRecord()
{
    *this = other;
}

CWatchRecord& CWatchRecord::operator=(const CWatchRecord& other)
{
    if (this == &other)
        return *this;
    m_id = other.m_id;
    std::memcpy(m_name, other.m_name, sizeof m_name);
    std::memcpy(m_code, other.m_code, sizeof m_code);
    std::memcpy(m_dateAdded, other.m_dateAdded, sizeof m_dateAdded);
    m_alert = other.m_alert ? other.m_alert->Clone() : nullptr;
    return *this;
}

// The id and the notes stay as they were.
void CWatchRecord::Set(const char* name, const char* code, const CPriceAlert* alert, const CDate& dateAdded)
{
    CopyField(m_name, name);
    CopyField(m_code, code);
    m_alert = alert ? alert->Clone() : nullptr;
    CopyField(m_dateAdded, dateAdded.CharDateInStandardFormat());
}

const char* CWatchRecord::GetAlertName() const
{
    const char* name = m_alert ? m_alert->GetName() : nullptr;
    return name ? name : "None";
}

bool CWatchRecord::IsAlertTriggered() const
{
    return m_alert && m_alert->IsTriggered(m_code);
}

CDate CWatchRecord::GetDateAdded() const
{
    return CDate(m_dateAdded);
}

long CWatchRecord::Write(std::FILE* file) const
{
    if (!WriteInt32(file, m_id) || !WriteBytes(file, m_name, sizeof m_name)
        || !WriteBytes(file, m_code, sizeof m_code) || !WriteInt32(file, m_alert ? 1 : 0))
        return 0;
    // Without an alert 0 bytes is the right count; with one it means failure.
    const long alertBytes = m_alert ? m_alert->Write(file) : 0;
    if (m_alert && alertBytes == 0)
        return 0;
    if (!WriteBytes(file, m_dateAdded, sizeof m_dateAdded) || !WriteBytes(file, m_notes, sizeof m_notes))
        return 0;
    // An entry without an alert takes 4 + 80 + 28 + 4 + 12 + 500 = 628 bytes.
    return 4 + kNameSize + kCodeSize + 4 + alertBytes + kDateSize + kNotesSize;
}

long CWatchRecord::Read(std::FILE* file, int version)
{
    const size_t codeWidth = version == 1 ? kVersion1CodeSize : kCodeSize;
    // Everything is read into a temporary, and this entry changes only after the last read has
    // succeeded.
    CWatchRecord read;
    int32_t id = 0;
    int32_t hasAlert = 0;
    if (ReadInt32(file, &id) != 1 || !ReadField(file, read.m_name, sizeof read.m_name)
        || !ReadField(file, read.m_code, codeWidth) || ReadInt32(file, &hasAlert) != 1)
        return 0;
    long alertBytes = 0;
    if (hasAlert > 0) {
        read.m_alert = std::make_unique<CPriceAlert>();
        alertBytes = read.m_alert->Read(file);
        if (alertBytes == 0)
            return 0;
    }
    if (!ReadField(file, read.m_dateAdded, sizeof read.m_dateAdded)
        || ReadBytes(file, read.m_notes, sizeof read.m_notes) != kNotesSize)
        return 0;
    read.m_id = id;
    *this = read;
    // The assignment leaves the notes out, so they are copied separately.
    std::memcpy(m_notes, read.m_notes, sizeof m_notes);
    return static_cast<long>(4 + kNameSize + codeWidth + 4 + alertBytes + kDateSize + kNotesSize);
}
