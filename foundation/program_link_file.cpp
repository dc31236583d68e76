/*
 * Keeps a small binary file of fixed-size records in the runtime folder, through which programs
 * sharing a tag and a data folder find each other. Register and Unregister both go through Change,
 * which takes a named mutex, reads the file, drops dead records, applies the edit and replaces the
 * file whole. Lookups take no lock: they read the file and test each matching record's process
 * against the file's write time. Without a runtime folder the path stays empty; changes then do
 * nothing and lookups find nothing.
 */
#include "foundation/program_link_file.h"

#include <sys/stat.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>

#include "foundation/atomic_file.h"
#include "platform/messages.h"
#include "platform/named_mutex.h"
#include "platform/process.h"
#include "platform/runtime_folder.h"

namespace {

constexpr const char* linkFileName = "kv-pulldock_link64.tmp";
constexpr const char* lockName = "kv-pulldock_link64";
// As long as the eleven open attempts 500 ms apart that programs gave it before.
constexpr auto lockWait = std::chrono::milliseconds(5500);

// Zeroes the whole field first, so no stale bytes reach the file and the text ends in NUL; a
// 40-character tag keeps its first 31 characters.
template <std::size_t N> void CopyField(char (&field)[N], const std::string& text)
{
    std::memset(field, 0, N);
    std::memcpy(field, text.data(), std::min(text.size(), N - 1));
}

// A record is written by its own program once it runs, and the file is written
// at every change: a process that started after the file was written is not the
// program whose number the record holds, but one that took the number since.
bool IsLive(const ProgramLinkRecord& record, std::chrono::system_clock::time_point written)
{
    return platform::IsProcessRunningSince(record.window, written);
}

// When the file was last written; now when it cannot be told.
std::chrono::system_clock::time_point WrittenAt(const std::string& path)
{
    struct stat info;
    if (stat(path.c_str(), &info) != 0)
        return std::chrono::system_clock::now();
    return std::chrono::system_clock::from_time_t(info.st_mtim.tv_sec)
        + std::chrono::duration_cast<std::chrono::system_clock::duration>(
            std::chrono::nanoseconds(info.st_mtim.tv_nsec));
}

bool Matches(const ProgramLinkRecord& record, const std::string& tag, const std::string& dataFolder)
{
    return tag == record.tag && dataFolder == record.dataFolder;
}

std::string ReadWholeFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

std::string Serialise(const std::vector<ProgramLinkRecord>& records)
{
    std::string bytes(records.size() * sizeof(ProgramLinkRecord), '\0');
    if (!records.empty())
        std::memcpy(bytes.data(), records.data(), bytes.size());
    return bytes;
}

} // namespace

std::vector<ProgramLinkRecord> ParseProgramLinkRecords(const std::string& bytes)
{
    // The integer division drops a part record: 1100 bytes give two records of 548, and the last 4
    // bytes are left out.
    std::vector<ProgramLinkRecord> records(bytes.size() / sizeof(ProgramLinkRecord));
    for (std::size_t i = 0; i < records.size(); ++i) {
        std::memcpy(&records[i], bytes.data() + i * sizeof(ProgramLinkRecord), sizeof(ProgramLinkRecord));
        // The bytes come from a file, so a field may lack its end; forcing the NUL keeps later
        // string comparisons inside the field.
        records[i].tag[sizeof(records[i].tag) - 1] = '\0';
        records[i].dataFolder[sizeof(records[i].dataFolder) - 1] = '\0';
    }
    return records;
}

CProgramLinkFile::CProgramLinkFile(int32_t window, const std::string& tag, const std::string& dataFolder)
{
    m_record.window = window;
    CopyField(m_record.tag, tag);
    CopyField(m_record.dataFolder, dataFolder);
    std::string folder = platform::RuntimeFolder();
    if (!folder.empty())
        m_path = folder + "/" + linkFileName;
}

bool CProgramLinkFile::IsOwnKind(const ProgramLinkRecord& record) const
{
    return Matches(record, m_record.tag, m_record.dataFolder);
}

template <typename Edit> void CProgramLinkFile::Change(Edit edit)
{
    if (m_path.empty())
        return;
    // The lock covers the read as well as the write, so two programs starting together cannot each
    // write back a list without the other's record.
    auto lock = platform::NamedMutex::Create(lockName);
    if (!lock || !lock->Acquire(lockWait))
        return;
    const auto written = WrittenAt(m_path);
    std::vector<ProgramLinkRecord> records = ParseProgramLinkRecords(ReadWholeFile(m_path));
    std::size_t before = records.size();
    // Dead records must go before any rewrite: it moves the file's time forward, and a process
    // that had taken over a dead program's number would then seem older than the file and pass as
    // live.
    std::erase_if(records, [written](const ProgramLinkRecord& record) { return !IsLive(record, written); });
    bool edited = edit(records);
    // When neither the clean-up nor the edit changed anything, the file and its write time stay as
    // they are.
    if (!edited && records.size() == before)
        return;
    if (records.empty())
        std::remove(m_path.c_str());
    else
        WriteFileAtomically(m_path, Serialise(records));
}

void CProgramLinkFile::Register()
{
    if (!IsLive(m_record, std::chrono::system_clock::now()))
        return; // a record without a running process would count as absent anyway
    Change([this](std::vector<ProgramLinkRecord>& records) {
        const bool registered = std::any_of(records.begin(), records.end(), [this](const auto& record) {
            return IsOwnKind(record) && record.window == m_record.window;
        });
        // The own record is present and live, as Change has dropped the dead ones by now, so a
        // repeated Register adds nothing.
        if (registered)
            return false;
        std::erase_if(records, [this](const auto& record) { return IsOwnKind(record); });
        records.push_back(m_record);
        return true;
    });
}

void CProgramLinkFile::Unregister()
{
    Change([this](std::vector<ProgramLinkRecord>& records) {
        return std::erase_if(records, [this](const auto& record) { return IsOwnKind(record); }) > 0;
    });
}

int32_t CProgramLinkFile::FindWindowHandle(const std::string& tag, const std::string& dataFolder) const
{
    if (m_path.empty())
        return 0;
    const auto written = WrittenAt(m_path);
    for (const ProgramLinkRecord& record : ParseProgramLinkRecords(ReadWholeFile(m_path)))
        if (Matches(record, tag, dataFolder) && IsLive(record, written))
            return record.window;
    return 0;
}

std::string CProgramLinkFile::FindListeningEndpoint(
    const std::string& tag, const std::string& dataFolder) const
{
    if (FindWindowHandle(tag, dataFolder) == 0)
        return {};
    // The endpoint name is built from the same tag and folder that the record was matched on, so
    // both programs arrive at it without storing it.
    std::string endpoint = platform::EndpointName({ tag, dataFolder });
    return platform::IsProgramListening(endpoint) ? endpoint : std::string();
}
