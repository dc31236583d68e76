// The ".kvp" file of a portfolio: "EQTP", version 2, the header texts in the
// scrambled 16-bit form, the records, then the notes. Version 1 files (no
// reserved values, 8-character codes) are read and saved as version 2.
#include "portfolio/portfolio.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <unordered_set>

#include "charts/record_io.h"
#include "foundation/atomic_file.h"
#include "foundation/registry_helpers.h"
#include "foundation/scrambled_text.h"
#include "foundation/scrambling.h"
#include "portfolio/portfolio_recent_files.h"
#include "pricedata/price_data_library.h"
#include "shell/preferences_dlg.h"

namespace {

// Longer notes are taken for damage and dropped.
constexpr int32_t kNotesLimit = 10000000;
// The scrambled-text functions take at most this many characters at a time.
constexpr int kNotesChunk = 65535;

// The length goes first, since ReadFrom needs it to know how much follows. Notes of 100000
// characters are written as 65535 and then 34465.
bool WriteNotes(std::FILE* file, const std::string& notes)
{
    const int32_t length = static_cast<int32_t>(notes.size());
    if (!chartio::WriteInt32(file, length))
        return false;
    for (int32_t at = 0; at < length; at += kNotesChunk) {
        int n = std::min(kNotesChunk, length - at);
        // Each character takes two bytes in the scrambled form, so a full write of n characters
        // counts 2 * n.
        if (WriteScrambledText(notes.c_str() + at, n, file) != 2L * n)
            return false;
    }
    return true;
}

// False when the file ends before the notes do; what was read is kept.
bool ReadNotes(std::FILE* file, int32_t length, std::string* notes)
{
    // Filled with zeros, so that after a short read the text ends where the characters read end.
    std::string text(static_cast<size_t>(length), '\0');
    bool whole = true;
    for (int32_t at = 0; at < length && whole; at += kNotesChunk) {
        int n = std::min(kNotesChunk, length - at);
        whole = ReadScrambledText(text.data() + at, n, file) == 2L * n;
    }
    // Cuts at the first zero character, which removes the unfilled rest after a short read.
    text.resize(std::strlen(text.c_str()));
    *notes = std::move(text);
    return whole;
}

} // namespace

// The order and widths here are the file format: ReadFrom takes the same items in the same order,
// so a change to one needs the same change in the other.
bool CPortfolio::WriteTo(std::FILE* file)
{
    using namespace chartio;
    // The two reserved values are written as zeros whatever was loaded, while m_reservedBlock goes
    // back as it was read. The array must be at least as long as the longer of the two.
    const unsigned char zeros[32] = {};
    if (!WriteInt32(file, static_cast<int32_t>(kMagic)) || !WriteInt32(file, kVersion)
        || WriteScrambledData(zeros, sizeof m_reservedA, file) != sizeof m_reservedA
        || WriteScrambledData(zeros, sizeof m_reservedB, file) != sizeof m_reservedB)
        return false;
    for (auto [text, width] : HeaderTexts())
        if (WriteScrambledFixedText(text, width, file) != 2L * width)
            return false;
    if (!WriteDouble(file, m_purchaseCharge) || !WriteDouble(file, m_sellCharge)
        || !WriteBytes(file, m_reservedBlock, sizeof m_reservedBlock) || !WriteInt32(file, GetRecordCount()))
        return false;
    for (const auto& record : m_records)
        if (!record->Write(file))
            return false;
    return WriteNotes(file, m_notes);
}

// Returns 0 or an errno value. A null path does nothing and also gives 0.
int CPortfolio::Save(const char* path)
{
    if (path == nullptr)
        return 0;
    const std::string target = path; // may be our own file path, which SetFilePath rewrites
    // The records after the break are not in memory, so writing over the same file would lose them
    // for good. Saving under another path is allowed.
    if (m_loadedInPart && target == m_filePath)
        return EPERM;
    SetFilePath(target.c_str());
    if (const int error = SaveCopy(target.c_str()); error != 0)
        return error;
    // The file now holds the whole portfolio.
    m_loadedInPart = false;
    return 0;
}

// Writes the portfolio without touching its path or the loaded-in-part mark, which Save looks
// after.
int CPortfolio::SaveCopy(const char* path)
{
    AtomicFile out(path);
    std::FILE* file = out.Open("wb");
    if (file == nullptr)
        return errno != 0 ? errno : EIO;
    if (!WriteTo(file)) {
        // Taken before Abandon, which may change errno. EIO stands in when no cause was set, so a
        // failure is not returned as 0.
        int error = errno != 0 ? errno : EIO;
        out.Abandon();
        return error;
    }
    // Cleared so that a value left by an earlier call is not reported as the reason Commit failed.
    errno = 0;
    if (!out.Commit())
        return errno != 0 ? errno : EIO;
    return 0;
}

int CPortfolio::SaveToCurrentFile()
{
    // A portfolio that has no path yet is not written, and the result is 0.
    return m_filePath[0] != '\0' ? Save(m_filePath) : 0;
}

// Reads straight into the members, so Load clears them first. Truncated leaves in place what was
// read so far, and Load keeps it.
PortfolioLoad CPortfolio::ReadFrom(std::FILE* file)
{
    using namespace chartio;
    int32_t magic = 0;
    if (ReadInt32(file, &magic) != 1 || static_cast<uint32_t>(magic) != kMagic)
        return PortfolioLoad::NotAPortfolio;
    int32_t version = 0;
    if (ReadInt32(file, &version) != 1)
        return PortfolioLoad::Truncated;
    if (version > kVersion)
        return PortfolioLoad::NewerVersion;
    if (version < 1)
        return PortfolioLoad::NotAPortfolio;
    // Version 1 has no such bytes; reading them would shift everything that follows.
    if (version > 1
        && (ReadScrambledData(m_reservedA, sizeof m_reservedA, file, false) != sizeof m_reservedA
            || ReadScrambledData(m_reservedB, sizeof m_reservedB, file, false) != sizeof m_reservedB))
        return PortfolioLoad::Truncated;
    for (auto [text, width] : HeaderTexts()) {
        long got = ReadScrambledFixedText(text, width, file);
        // Ended before the length is tested, because a text cut short is kept and must still be a
        // valid string.
        text[width - 1] = '\0';
        if (got != 2L * width)
            return PortfolioLoad::Truncated;
    }
    int32_t count = 0;
    if (ReadDouble(file, &m_purchaseCharge) != 1 || ReadDouble(file, &m_sellCharge) != 1
        || ReadBytes(file, m_reservedBlock, sizeof m_reservedBlock) != sizeof m_reservedBlock
        || ReadInt32(file, &count) != 1)
        return PortfolioLoad::Truncated;
    if (count < 0)
        return PortfolioLoad::NotAPortfolio;
    if (count > kMaxRecords)
        return PortfolioLoad::TooManyRecords;
    CPMSRecord record;
    // The ids carried so far, so that a large file is not searched once per Buy.
    std::unordered_set<int32_t> carried;
    for (int32_t i = 0; i < count; ++i) {
        // One record object serves the whole loop, so it is cleared to keep values of the record
        // before it from carrying over.
        record.ClearAll();
        if (record.Read(file, version) != CPMSRecord::FileSize(version))
            return PortfolioLoad::Truncated;
        // Records a portfolio cannot hold (no type, a Buy id already taken) are dropped.
        const int32_t id = record.GetInitialBuyTransactionID();
        // A negative result means the record was dropped, and its id is then not remembered. With
        // two Buys of id 5, the first enters the set and the second is passed on as a duplicate.
        if (AddChecked(record, record.IsBuy() && id != 0 && carried.count(id) > 0) >= 0 && id != 0)
            carried.insert(id);
    }
    int32_t notesLength = 0;
    if (ReadInt32(file, &notesLength) != 1)
        return PortfolioLoad::Truncated;
    // A length of 0 or less, or of 10000000 or more, skips the notes and still counts as loaded.
    if (notesLength > 0 && notesLength < kNotesLimit && !ReadNotes(file, notesLength, &m_notes))
        return PortfolioLoad::Truncated;
    return PortfolioLoad::Loaded;
}

PortfolioLoad CPortfolio::Load(const char* path)
{
    Clear();
    std::FILE* file = path != nullptr ? std::fopen(path, "rb") : nullptr;
    if (file == nullptr)
        return PortfolioLoad::CannotOpen;
    PortfolioLoad result = ReadFrom(file);
    std::fclose(file);
    if (result == PortfolioLoad::Loaded || result == PortfolioLoad::Truncated) {
        SetFilePath(path);
        m_loadedInPart = result == PortfolioLoad::Truncated;
    } else {
        // ReadFrom may have filled the header before it refused the record count, so the members
        // are emptied again.
        Clear();
    }
    return result;
}

// Takes over the contents of another file but keeps this portfolio's own path, so a later save
// goes to its own file.
bool CPortfolio::TakeFromCopy(const char* path)
{
    // A trial load into a separate object: a file that is damaged or missing is found out before
    // Load clears this portfolio.
    if (CPortfolio copy; copy.Load(path) != PortfolioLoad::Loaded)
        return false;
    const std::string own = m_filePath;
    const bool inPart = m_loadedInPart;
    if (Load(path) != PortfolioLoad::Loaded)
        return false;
    SetFilePath(own.c_str());
    // Load has just reset the mark for the copy; the old value is put back because it concerns the
    // file at the restored path.
    m_loadedInPart = inPart;
    return true;
}

bool CPortfolio::GetLastPortfolioFilePath(char* buffer, int length)
{
    const char* folder = GetPortfolioDirectory();
    if (folder == nullptr || buffer == nullptr || length <= 0)
        return false;
    std::string path = portfolio_recent_files::LastPortfolioFile();
    if (path.empty())
        path = std::string(folder) + "/Portfolio.kvp";
    // A path too long for the buffer is cut to length - 1 characters and ended with a zero.
    std::snprintf(buffer, static_cast<size_t>(length), "%s", path.c_str());
    return true;
}
