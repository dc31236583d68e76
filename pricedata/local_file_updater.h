#pragma once
// Applies price files to the database: name tables first, then history files
// by code, then day files by date (a latest-price file before the close-price
// file of the same day, so the close wins). A line that cannot be read costs
// only that line (a day-log line tells it); a file without one good price is
// rejected with a day-log line and changes nothing; the others still apply.

#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include "pricedata/price_file_reader.h"

class CPriceDataList;
class DayLog;

// The progress function the callers hand to the library: a negative count sets
// the range, a count with `step` set advances that many steps; a message
// replaces the shown text. It returns 1 when the user cancelled.
using PdapiProgressCallback = int (*)(void* context, int count, unsigned char step, const char* message);

struct UpdateProgress {
    PdapiProgressCallback function = nullptr;
    void* context = nullptr;

    void SetRange(int count) const;
    // False when the user cancelled.
    bool Step() const;
};

class LocalFileUpdater {
public:
    LocalFileUpdater(CPriceDataList* list, const DayLog* log, UpdateProgress progress);

    // Takes in the price files of a folder (and of its sub-folders when asked).
    void AddFolder(const std::string& folder, bool subfolders);
    int FileCount() const { return static_cast<int>(m_files.size()); }

    // What becomes of an applied file: moved away, or copied (the user's own
    // files, which stay where they are).
    enum class Applied { Move, Copy };
    // Applies the files in order. With a processed folder, when moving, a file
    // that cannot be read goes at once to its "rejected" folder; the applied
    // ones wait for KeepAppliedFiles. Returns the number of days whose prices
    // it added or changed (DaysChanged): the same prices applied again count
    // none.
    int Apply(const std::string& processedDir, Applied applied = Applied::Move);
    // The days the files gave prices for, whether or not the database held them already.
    int DaysReceived() const { return m_daysReceived; }
    int DaysChanged() const { return m_daysChanged; }
    // Makes the folder of this run under the processed folder (once), numbered
    // `number` or the first free number above it (see RunPlace), so that its
    // name is known before the files go there; empty when it cannot be made.
    const std::string& ReserveRunFolder(std::uint64_t number);
    // Each applied file goes to the run's reserved folder, renamed by its dates
    // (without one they stay, with a day-log line). Called
    // once the database that holds their prices is safe on disk: until then
    // the files are the only copy. A file replaced or changed since it was read
    // stays, to be applied by the next update. Copies take time: they step the
    // progress, and a cancel there stops them (Cancelled() tells). With
    // `joined`, a day file or name table whose name the run folder holds already
    // joins that file (its lines added) instead of going to a sub-folder.
    void KeepAppliedFiles(bool joined = false);
    // The same into `folder`, joined so: the fetches of a web update gather
    // there, one file a day, until the cache that holds them is written.
    void GatherAppliedFiles(const std::string& folder);
    // The run folder (removed again, and this empty, when nothing went there).
    const std::string& RunFolder() const { return m_runFolder; }

    bool HadErrors() const { return m_errors; }
    bool Cancelled() const { return m_cancelled; }
    int FilesApplied() const { return m_applied; }

private:
    struct PriceFile {
        std::string path;
        std::string name;
        price_files::FileKind kind;
        int date; // day files: the file's date
    };
    // A file's days per code, read but not applied yet.
    struct FileContent {
        std::vector<std::pair<std::string, std::string>> names;
        std::vector<price_files::CodePrice> prices;
    };

    // The dates of a run's prices, repeated as often as they came.
    struct DaysOfRun {
        std::vector<int32_t> received;
        std::vector<int32_t> changed;
    };

    bool Read(const PriceFile& file, FileContent* content, price_files::ReadReport* report) const;
    // Day-log lines for the lines a file's reader left out; they set the error flag.
    void LogSkippedLines(const PriceFile& file, const std::vector<std::string>& skipped);
    void ApplyContent(const FileContent& content, price_files::FileKind kind, DaysOfRun* days);
    void Reject(const PriceFile& file, const std::string& why, const std::string& rejectedDir);
    std::string ProcessedName(const PriceFile& file, const FileContent& content) const;
    // Moves or copies the applied files into `dir` (see KeepAppliedFiles).
    void TransferAppliedFiles(const std::string& dir, bool joined);

    CPriceDataList* m_list;
    const DayLog* m_log;
    UpdateProgress m_progress;
    std::vector<PriceFile> m_files;
    // What tells a file from one written over it or in its place.
    struct FileIdentity {
        unsigned long long device = 0, inode = 0, size = 0;
        long long modifiedNs = 0;
        bool operator==(const FileIdentity&) const = default;
    };
    static FileIdentity Identify(const std::string& path);
    // An applied file waiting for KeepAppliedFiles.
    struct AppliedFile {
        std::string path;
        std::string name; // under the run folder
        FileIdentity identity; // as it was before it was read
    };
    std::vector<AppliedFile> m_toKeep;
    std::string m_processedDir;
    Applied m_appliedAs = Applied::Move;
    // Names from name tables for codes that are not in the database yet.
    std::unordered_map<std::string, std::string> m_pendingNames;
    bool m_errors = false;
    bool m_cancelled = false;
    int m_applied = 0;
    int m_daysReceived = 0;
    int m_daysChanged = 0;
    std::string m_runFolder;
};

// Makes a run folder in `dir` that no other run took, numbered `number` or the
// first free number above it (see RunPlace); empty when none can be made.
std::string MakeRunFolder(const std::string& dir, std::uint64_t number);

// The local time now as the run folders' names show it ("yyyymmdd-hhmmss");
// it names a run, but does not order it (see RunPlace).
std::string ProcessedRunStamp();

// The code of a history file's name, also after it was renamed on applying
// ("CODE.yyyymmdd-yyyymmdd.csv").
std::string HistoryFileCode(const std::string& fileName);
