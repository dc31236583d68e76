#include "pricedata/price_data_library.h"

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <fnmatch.h>
#include <fstream>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "foundation/atomic_file.h"
#include "foundation/data_cache_mutex.h"
#include "foundation/data_folder_layout.h"
#include "foundation/zip_archive_reader.h"
#include "platform/named_mutex.h"
#include "platform/program_ending.h"
#include "platform/registry_store_file.h"
#include "pricedata/archive_problems.h"
#include "pricedata/cpdcurve.h"
#include "pricedata/data_folders.h"
#include "pricedata/day_log.h"
#include "pricedata/deleted_codes.h"
#include "pricedata/manual_input_data.h"
#include "pricedata/price_cache.h"
#include "pricedata/price_data_list.h"
#include "pricedata/price_file_reader.h"
#include "pricedata/run_place.h"

namespace fs = std::filesystem;

namespace {

// In the run folder of a database created from files: a rebuild starts there.
constexpr const char* kCreatedRunMark = "kvcreated.txt";
// In that folder while its files are being copied: a run a kill cut short is
// told from an update's by it and never applied.
constexpr const char* kCreatingRunMark = "kvcreating.txt";
// What both marks say, before the folder the files came from.
constexpr const char* kCreationNote = "Database created from ";
// Beside the files of a creation that did not finish, once the user was told of it.
constexpr const char* kToldRunMark = "kvsetaside.txt";
// The downloader holds the mutex only while it writes update files.
constexpr std::chrono::seconds kDataCacheWait { 30 };

struct Library {
    DataFolders folders;
    DayLog log;
    std::unique_ptr<CPriceDataList> list;
    // The run folders whose files the loaded database holds, written with it.
    price_cache::HeldRuns heldRuns;
    // Web fetches applied since the cache was written: their files wait in the
    // web update folder for the write, which names a run folder and moves them
    // there. The run is made before any later run takes a number, so that a
    // rebuild applies them where they came.
    bool fetchedWaiting = false;
    std::string fetchedRun;
    std::unique_ptr<CManualInputData> manual;
    std::unique_ptr<CPriceDataList> delisted;
    UpdateProgress progress;
    PriceDataNotices* notices = nullptr;
    // While the update files are locked, notices wait here: a box waits for
    // its answer, and the downloader must not wait for that.
    bool holdingUpdateFiles = false;
    std::vector<std::string> heldNotices;
    bool errors = false;
    // The days the last update's or fetch's files gave prices for, held or not.
    int daysReceived = 0;
    int filesApplied = 0;
    // Days whose prices updates and fetches added or changed since the start.
    long long daysChanged = 0;
    // The cache file on disk was read whole or written by this process: only
    // such a file may become the backup, never one that failed to read.
    bool cacheSound = false;
    // What the last creation left out of its archives, for the box that closes it.
    std::vector<std::string> archiveProblems;
    std::string archiveProblemsText;
    int dateFormat = 0;
    // Texts handed out as const char*.
    std::string updateDir, processedDir, nameTableDir, webUpdateDir, manualDir, portfolioDir, watchListDir,
        tempDir, logPath;
};

Library& Lib()
{
    static Library library;
    return library;
}

const char* PathOrNull(const std::string& path)
{
    return path.empty() ? nullptr : path.c_str();
}

void Notify(const std::string& text)
{
    Lib().log.Append(text);
    if (Lib().holdingUpdateFiles)
        Lib().heldNotices.push_back(text);
    else if (Lib().notices != nullptr)
        Lib().notices->Notice(text.c_str());
}

// "DataCacheMutex" of the data folder, held for one block of work; the notices
// of the block are given once it is let go.
class UpdateFilesLock {
public:
    UpdateFilesLock()
        : m_mutex(OpenDataCacheMutex(Lib().folders.Root()))
        , m_held(Take())
    {
        Lib().holdingUpdateFiles = m_held;
    }
    ~UpdateFilesLock()
    {
        if (!m_held)
            return;
        m_mutex->Release();
        Lib().holdingUpdateFiles = false;
        for (const std::string& text : std::exchange(Lib().heldNotices, {}))
            if (Lib().notices != nullptr)
                Lib().notices->Notice(text.c_str());
    }
    UpdateFilesLock(const UpdateFilesLock&) = delete;
    UpdateFilesLock& operator=(const UpdateFilesLock&) = delete;

    bool Held() const { return m_held; }
    // Not held because the program is being ended.
    bool GaveUpAsEnding() const { return m_ending; }

private:
    bool Take()
    {
        if (!m_mutex)
            return false;
        if (m_mutex->Acquire(std::chrono::milliseconds(0)))
            return true;
        Lib().log.Append("The update files are in use by another program (DataCacheMutex); the update waits.");
        // A program being ended waits for nothing: its close must not wait for another program's work.
        return m_mutex->Acquire(kDataCacheWait, [this] {
            m_ending = platform::IsProgramEnding();
            return !m_ending;
        });
    }

    std::unique_ptr<platform::NamedMutex> m_mutex;
    bool m_ending = false;
    bool m_held;
};

// To the day log and the program's message window; nothing waits for it.
void Note(const std::string& text)
{
    Lib().log.Append(text);
    if (Lib().notices != nullptr)
        Lib().notices->Note(text.c_str());
}

// Highs and lows of a price curve for the indicators that need them.
bool HighsAndLowsOfCurve(const CPDCurve& closes, std::vector<double>* highs, std::vector<double>* lows)
{
    const CPriceDataList* list = Lib().list.get();
    const SecurityPrices* security = list ? list->Find(closes.GetCode()) : nullptr;
    if (security == nullptr || security->high.empty() || security->low.empty())
        return false;
    highs->assign(closes.Size(), 0.0);
    lows->assign(closes.Size(), 0.0);
    for (int i = 0; i < closes.Size(); ++i) {
        int index = security->IndexOf(closes.GetDateInt(i));
        if (index >= 0) {
            (*highs)[i] = security->high[index] / 100.0;
            (*lows)[i] = security->low[index] / 100.0;
        }
    }
    return true;
}

CPriceDataList& EnsureList()
{
    SetPDHighLowSource(&HighsAndLowsOfCurve);
    if (!Lib().list) {
        Lib().list = std::make_unique<CPriceDataList>();
        Lib().list->SetPathToFiles(Lib().folders.Root());
        Lib().heldRuns.clear();
    }
    return *Lib().list;
}

bool MatchesNoCase(const std::string& name, const char* pattern)
{
    return fnmatch(pattern, name.c_str(), FNM_CASEFOLD) == 0;
}

template <typename Iterator> std::vector<std::string> FilesMatching(const char* folder, const char* pattern)
{
    std::vector<std::string> paths;
    if (folder == nullptr || pattern == nullptr)
        return paths;
    std::error_code ec;
    for (Iterator it(folder, ec); !ec && it != Iterator(); it.increment(ec))
        if (const std::string name = it->path().filename().string(); it->is_regular_file(ec)
            && MatchesNoCase(name, pattern) && !IsAtomicFileTemporaryName(name)
            && !platform::IsRegistryStoreFile(it->path().string())
            && it->path().parent_path().filename() != platform::kFolderLocksName)
            paths.push_back(it->path().string());
    return paths;
}

template <typename Iterator> int CountMatching(const char* folder, const char* pattern)
{
    return static_cast<int>(FilesMatching<Iterator>(folder, pattern).size());
}

void RemoveCodes(CPriceDataList* list, const std::vector<std::string>& codes)
{
    for (const std::string& code : codes)
        list->Remove(code.c_str());
}

std::string RunName(const std::string& runFolder)
{
    return fs::path(runFolder).filename().string();
}

// The names of the run folders under the processed folder, in no order. Only
// folders named as runs are runs: "rejected" and the user's own folders there
// are never applied, rebuilt from or recorded as runs.
std::vector<std::string> RunFolderNames()
{
    std::vector<std::string> names;
    std::error_code ec;
    for (fs::directory_iterator it(Lib().folders.ProcessedDir(), ec); !ec && it != fs::directory_iterator();
         it.increment(ec))
        if (std::string name = it->path().filename().string();
            it->is_directory(ec) && RunPlace::IsRunName(name))
            names.push_back(std::move(name));
    return names;
}

bool MadeBefore(const std::string& run, const std::string& other)
{
    return RunPlace::OfRun(run) < RunPlace::OfRun(other);
}

// The run folders under the processed folder that a rebuild may apply, in the
// order they were made: the latest finished creation (which replaced
// everything before it) and those after it, but no creation that did not finish.
struct RunFolders {
    std::vector<std::string> names;
    std::string created; // the latest finished creation, when there is one
    std::vector<std::string> unfinished; // creations that did not finish
};

RunFolders ListRunFolders()
{
    std::vector<std::string> all = RunFolderNames();
    std::sort(all.begin(), all.end(), &MadeBefore);
    RunFolders runs;
    std::error_code ec;
    for (const std::string& name : all) {
        const fs::path run = fs::path(Lib().folders.ProcessedDir()) / name;
        if (fs::exists(run / kCreatedRunMark, ec)) {
            runs.names.clear();
            runs.created = name;
        } else if (fs::exists(run / kCreatingRunMark, ec)) {
            runs.unfinished.push_back(name);
            continue;
        }
        runs.names.push_back(name);
    }
    return runs;
}

// Above every run folder there is, every run the database holds and every
// deletion recorded (the folders may have been cleared away since).
std::uint64_t NumberAboveEveryRun()
{
    std::uint64_t next = 1;
    for (const std::string& run : RunFolderNames())
        next = std::max(next, RunPlace::OfRun(run).NextNumber());
    for (const std::string& run : Lib().heldRuns)
        next = std::max(next, RunPlace::OfRun(run).NextNumber());
    DeletedCodes deleted;
    deleted.Load(Lib().folders.DeletedCodesPath());
    for (const auto& [code, place] : deleted.Entries())
        next = std::max(next, RunPlace::OfDeletion(place).NextNumber());
    return next;
}

// The run folder of the waiting fetched files, made once, and named in the
// database, which holds their prices.
void ReserveFetchedRun()
{
    Library& lib = Lib();
    if (!lib.fetchedWaiting || !lib.fetchedRun.empty())
        return;
    lib.fetchedRun = MakeRunFolder(lib.folders.ProcessedDir(), NumberAboveEveryRun());
    if (!lib.fetchedRun.empty())
        lib.heldRuns.insert(RunName(lib.fetchedRun));
}

// The number the next run folder takes, so that a rebuild applies it after
// every run and deletion there is, and after the fetched files applied before it.
std::uint64_t NextRunNumber()
{
    ReserveFetchedRun();
    return NumberAboveEveryRun();
}

// Once the cache that holds them is written, the waiting fetched files leave
// the web update folder for their run folder. Those a fetch has not applied
// yet, in its own sub-folder there, stay.
void KeepFetchedFiles()
{
    Library& lib = Lib();
    if (!lib.fetchedWaiting)
        return;
    std::error_code ec;
    for (fs::directory_iterator it(lib.folders.WebUpdateDir(), ec); !ec && it != fs::directory_iterator();
         it.increment(ec)) {
        const std::string name = it->path().filename().string();
        std::error_code moved;
        if (it->is_regular_file(moved) && !IsAtomicFileTemporaryName(name))
            fs::rename(it->path(), fs::path(lib.fetchedRun) / name, moved);
        if (moved)
            lib.log.Append("Applied " + it->path().string() + " but could not keep it in " + lib.fetchedRun);
    }
    lib.fetchedWaiting = false;
    lib.fetchedRun.clear();
}

// A cache write that failed names no run: the fetched files wait for the next.
void GiveUpFetchedRun()
{
    Library& lib = Lib();
    if (lib.fetchedRun.empty())
        return;
    lib.heldRuns.erase(RunName(lib.fetchedRun));
    std::error_code ec;
    fs::remove(lib.fetchedRun, ec);
    lib.fetchedRun.clear();
}

// An update's run folder is made before the database that names it is
// written, and filled after: a kill in between leaves it empty, and its files
// wait in the update folders for the next update, which makes a folder of its
// own. So an empty run folder that the loaded database does not name holds
// nothing of any run; only this program, the one main program of the folder,
// makes run folders, and not while it loads. One the database names stays:
// its name records where that run stands.
void RemoveEmptyRunsNotHeld()
{
    Library& lib = Lib();
    for (const std::string& name : RunFolderNames()) {
        std::error_code ec;
        const fs::path run = fs::path(lib.folders.ProcessedDir()) / name;
        if (lib.heldRuns.count(name) == 0 && fs::is_empty(run, ec) && !ec && fs::remove(run, ec))
            lib.log.Append(
                "Removed the empty run folder " + run.string() + " that an update cut short left.");
    }
}

// The folder a creation read its files from, as the mark of its run says;
// empty when the mark does not say.
std::string CreationSource(const fs::path& run)
{
    std::ifstream in(run / kCreatingRunMark, std::ios::binary);
    std::string line;
    std::getline(in, line);
    const std::string note = kCreationNote;
    return line.rfind(note, 0) == 0 ? line.substr(note.size()) : std::string();
}

// A creation that did not finish is told once, at the first load of the data
// folder after it: a mark beside the files it keeps then says so. A mark that
// cannot be written costs a second telling, never a silence.
void TellOfCreationsSetAside(const std::vector<std::string>& unfinished)
{
    for (const std::string& name : unfinished) {
        const fs::path run = fs::path(Lib().folders.ProcessedDir()) / name;
        std::error_code ec;
        if (fs::exists(run / kToldRunMark, ec))
            continue;
        const std::string source = CreationSource(run);
        const std::string text = "The database creation " + (source.empty() ? "" : "from " + source + " ")
            + "did not finish; the database stays as it was before it. The files it had copied are kept, "
              "unused, in "
            + run.string() + ".";
        Note(text);
        WriteFileAtomically((run / kToldRunMark).string(), text + "\n");
    }
}

// Reads a cache file with the runs it holds; a file written before runs were
// kept is taken to hold every run there is, as a sound cache does.
price_cache::ReadResult ReadCacheFile(const std::string& path, CPriceDataList* list)
{
    std::optional<price_cache::HeldRuns> runs;
    const auto result = price_cache::Read(path, list, &runs);
    if (result != price_cache::ReadResult::Ok)
        return result;
    if (!runs) {
        const std::vector<std::string> names = ListRunFolders().names;
        runs.emplace(names.begin(), names.end());
    }
    Lib().heldRuns = std::move(*runs);
    return result;
}

// Applies the run folders the database does not hold yet, in the order they
// were made, and removes again each security deleted after the newest run it
// holds, at the point of its deletion. Returns how many runs it applied.
int ApplyRunsNotHeld(CPriceDataList* list, const RunFolders& runs)
{
    Library& lib = Lib();
    price_cache::HeldRuns& held = lib.heldRuns;
    for (const std::string& run : runs.unfinished)
        lib.log.Append("The database creation in " + (fs::path(lib.folders.ProcessedDir()) / run).string()
            + " did not finish (it has no " + kCreatedRunMark + "); its files are set aside, not applied.");
    DeletedCodes deleted;
    deleted.Load(lib.folders.DeletedCodesPath());
    // Deletions before then are in the database already.
    const std::string since
        = held.empty() ? runs.created : *std::max_element(held.begin(), held.end(), &MadeBefore);
    if (!since.empty())
        deleted.TakeDeletedBefore(since);
    int applied = 0;
    for (const std::string& run : runs.names) {
        if (held.count(run) != 0)
            continue;
        RemoveCodes(list, deleted.TakeDeletedBefore(run));
        LocalFileUpdater updater(list, &lib.log, {});
        updater.AddFolder((fs::path(lib.folders.ProcessedDir()) / run).string(), true);
        updater.Apply({});
        lib.errors = lib.errors || updater.HadErrors();
        held.insert(run);
        ++applied;
    }
    RemoveCodes(list, deleted.TakeDeletedBefore({}));
    return applied;
}

// A stored entry name as it can be shown: its control characters as '?'.
std::string Printable(std::string name)
{
    for (char& c : name)
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f)
            c = '?';
    return name;
}

// A part of an archive that was not used: to the day log and the closing box.
void ArchiveProblem(const std::string& text)
{
    Lib().log.Append(text);
    Lib().archiveProblems.push_back(text);
}

// Unpacks each zip archive of the folder (and of its sub-folders when asked)
// into a folder of its own under `into`; returns those folders. Every entry
// that can be unpacked safely is; each one left out is named with its archive.
std::vector<std::string> UnpackArchives(const char* folder, bool subfolders, const fs::path& into)
{
    std::vector<std::string> archives = subfolders
        ? FilesMatching<fs::recursive_directory_iterator>(folder, "*.zip")
        : FilesMatching<fs::directory_iterator>(folder, "*.zip");
    std::sort(archives.begin(), archives.end());
    std::vector<std::string> folders;
    for (size_t i = 0; i < archives.size(); ++i) {
        const std::string& archive = archives[i];
        const std::string target = (into / std::to_string(i)).string();
        // Stored folders are kept, so that entries of one name in two of them are both read.
        const ZipExtraction unpacked = CZipArchiveReader(archive).ExtractAll(target, true);
        if (!unpacked.opened) {
            ArchiveProblem("The zip archive " + archive + " could not be read; its files were not used.");
            continue;
        }
        for (const std::string& name : unpacked.unsafe)
            ArchiveProblem("The entry " + Printable(name) + " of the zip archive " + archive
                + " was refused: its name leads outside the folder it is unpacked into.");
        for (const std::string& name : unpacked.failed)
            ArchiveProblem("The entry " + Printable(name) + " of the zip archive " + archive
                + " could not be unpacked; it was not used.");
        if (unpacked.cutShort)
            ArchiveProblem("The zip archive " + archive + " is damaged after its first "
                + std::to_string(unpacked.extracted + unpacked.unsafe.size() + unpacked.failed.size())
                + " entries; the entries after them were not read.");
        if (unpacked.extracted > 0)
            folders.push_back(target);
    }
    return folders;
}

// Copies of a creation's files go to a run folder of their own under the
// processed folder, so that a lost cache can be rebuilt from them. The folder
// is marked as begun before the first copy and as finished after the last: a
// run a kill cut short is never taken for an update's. The runs the created
// database holds (none when its files could not be kept); nothing when the
// user cancelled the copying, whose copies then go again.
std::optional<price_cache::HeldRuns> KeepCreationFiles(LocalFileUpdater& updater, const std::string& folder)
{
    Library& lib = Lib();
    const fs::path run = updater.ReserveRunFolder(NextRunNumber());
    const std::string note = kCreationNote + folder + "\n";
    const bool begun = !run.empty() && WriteFileAtomically((run / kCreatingRunMark).string(), note);
    if (begun)
        updater.KeepAppliedFiles();
    std::error_code ec;
    if (updater.Cancelled()) {
        fs::remove_all(run, ec);
        return std::nullopt;
    }
    if (begun && WriteFileAtomically((run / kCreatedRunMark).string(), note)) {
        fs::remove(run / kCreatingRunMark, ec);
        return price_cache::HeldRuns { RunName(run) };
    }
    if (!begun)
        fs::remove(run, ec);
    lib.errors = true;
    lib.log.Append("The files of the created database could not be kept under " + lib.folders.ProcessedDir()
        + "; a lost cache could not be rebuilt from them.");
    return price_cache::HeldRuns {};
}

// Securities taken out of the database stay out of a rebuild from the applied
// files, up to the time they were taken out.
void RememberRemoved(const std::vector<std::string>& codes)
{
    DeletedCodes deleted;
    deleted.Load(Lib().folders.DeletedCodesPath());
    if (!deleted.Record(codes, RunPlace::DeletionBefore(NextRunNumber())))
        Lib().log.Append("The record of deleted securities could not be written; " + codes.front()
            + (codes.size() > 1 ? " and others" : "")
            + " would come back if the database were rebuilt from the applied price files.");
}

// The database on disk: every change is written at once, so that a kill or a
// crash loses nothing. False (with a notice) when the cache could not be written.
bool WriteCache()
{
    Library& lib = Lib();
    if (!lib.list || lib.folders.Empty())
        return false;
    // Without a run folder the fetched files could not leave: they wait for the next write.
    ReserveFetchedRun();
    if (!price_cache::Write(*lib.list, lib.folders.CachePath(),
            lib.cacheSound ? lib.folders.CacheBackupPath() : std::string(), &lib.heldRuns)) {
        GiveUpFetchedRun();
        Notify("The price database cache " + lib.folders.CachePath() + " could not be written.");
        return false;
    }
    lib.cacheSound = true;
    lib.list->SetModified(false);
    if (!lib.fetchedRun.empty())
        KeepFetchedFiles();
    return true;
}

// A cache that is missing or damaged: its backup brought up to date with the
// run folders it lacks, else a rebuild from them all. Written at once, before
// anybody is told (a box waits for its answer), so that a kill after the load
// costs no second recovery; the damaged cache does not become the backup.
void RecoverDatabase(bool damaged)
{
    Library& lib = Lib();
    CPriceDataList& list = *lib.list;
    const RunFolders runs = ListRunFolders();
    bool fromBackup = ReadCacheFile(lib.folders.CacheBackupPath(), &list) == price_cache::ReadResult::Ok;
    // A backup older than the latest creation holds the database it replaced.
    if (fromBackup && !runs.created.empty() && lib.heldRuns.count(runs.created) == 0)
        fromBackup = false;
    if (!fromBackup) {
        list.Adopt({}, {});
        lib.heldRuns.clear();
    }
    const int applied = ApplyRunsNotHeld(&list, runs);
    list.SetModified(list.Size() > 0);
    if (list.Size() > 0)
        WriteCache();

    std::string outcome;
    if (fromBackup) {
        outcome = "The price database was loaded from its backup " + lib.folders.CacheBackupPath();
        if (applied > 0)
            outcome += " and brought up to date with the price files applied after it, kept under "
                + lib.folders.ProcessedDir() + " (" + std::to_string(applied)
                + (applied == 1 ? " run)" : " runs)");
        outcome += ".";
    } else if (list.Size() > 0) {
        outcome = "The price database was rebuilt from the applied price files under "
            + lib.folders.ProcessedDir() + ".";
    }
    if (damaged)
        Notify("The price database cache " + lib.folders.CachePath() + " is damaged; it is not used."
            + (outcome.empty() ? "" : "\n" + outcome));
    else if (fromBackup)
        lib.log.Append(outcome);
    else if (!outcome.empty())
        Notify(outcome);
}

// The update's or fetch's days that received prices, and of those the days
// whose prices it added or changed.
struct AppliedDays {
    int received = 0;
    int changed = 0;
};

// What becomes of the files an apply read.
enum class Applying {
    // An update's: the cache is written, then they go to a run folder of their own.
    Update,
    // A web fetch's: they gather in the web update folder, and go to a run
    // folder once a cache write holds them (KeepFetchedFiles).
    Fetch,
    // Those of the web update folder that a kill left: as an update's, joined
    // in one run folder.
    FetchesLeft,
};

// Applies the files of `folder`, or of the update folders when null, while
// holding "DataCacheMutex"; the applied files leave their folder only once
// the cache that holds them is written.
AppliedDays ApplyLocalFiles(const char* folder, Applying applying)
{
    Library& lib = Lib();
    lib.errors = false;
    lib.daysReceived = 0;
    lib.filesApplied = 0;
    if (lib.folders.Empty()) {
        lib.errors = true;
        return {};
    }
    const UpdateFilesLock lock;
    if (!lock.Held()) {
        lib.errors = true;
        lib.log.Append(lock.GaveUpAsEnding()
                ? "The update stopped as the program is ending; the update files wait for the next update."
                : "The update files are in use by another program (DataCacheMutex); nothing was applied.");
        return {};
    }
    LocalFileUpdater updater(&EnsureList(), &lib.log, lib.progress);
    if (applying == Applying::FetchesLeft) {
        updater.AddFolder(lib.folders.WebUpdateDir(), true);
    } else if (folder != nullptr) {
        updater.AddFolder(folder, false);
    } else {
        updater.AddFolder(lib.folders.NameTableUpdateDir(), false);
        updater.AddFolder(lib.folders.PriceUpdateDir(), false);
    }
    updater.Apply(lib.folders.ProcessedDir());
    lib.errors = updater.HadErrors();
    if (applying == Applying::Fetch) {
        if (updater.FilesApplied() > 0) {
            updater.GatherAppliedFiles(lib.folders.WebUpdateDir());
            lib.fetchedWaiting = true;
        }
    } else if (updater.FilesApplied() > 0) {
        // The cache names the run folder its files go to, so that a backup
        // written before can tell that it lacks them; also for a run that changed
        // no price, or a backup brought up to date would apply its files again
        // after later runs and put back what those changed.
        if (!updater.ReserveRunFolder(NextRunNumber()).empty())
            lib.heldRuns.insert(RunName(updater.RunFolder()));
        // Files whose prices are not on disk yet stay where they are, to be applied again.
        if (!WriteCache()) {
            lib.errors = true;
            lib.log.Append("The database could not be written; the applied update files stay where they are "
                           "and are applied again by the next update.");
            std::error_code ec;
            fs::remove(updater.RunFolder(), ec);
            lib.fetchedWaiting = lib.fetchedWaiting || applying == Applying::FetchesLeft;
        } else {
            updater.KeepAppliedFiles(applying == Applying::FetchesLeft);
        }
    }
    lib.errors = lib.errors || updater.HadErrors();
    lib.daysReceived = updater.DaysReceived();
    lib.filesApplied = updater.FilesApplied();
    lib.daysChanged += updater.DaysChanged();
    lib.log.Append("Applied " + std::to_string(updater.FilesApplied()) + " update files; "
        + std::to_string(updater.DaysReceived()) + " days of data received prices, "
        + std::to_string(updater.DaysChanged()) + " of them new or changed.");
    return { updater.DaysReceived(), updater.DaysChanged() };
}

// A web update's fetches that a kill or a crash cut short, applied but never
// written: their files wait in the web update folder and are applied again,
// after everything the loaded database holds, as one run.
void ApplyFetchesLeft()
{
    Library& lib = Lib();
    const std::string dir = lib.folders.WebUpdateDir();
    const auto priceFiles = [](const fs::path& folder) {
        int count = 0;
        for (const std::string& path : FilesMatching<fs::recursive_directory_iterator>(folder.c_str(), "*"))
            count += price_files::KindOf(fs::path(path).filename().string()) != price_files::FileKind::Other;
        return count;
    };
    if (priceFiles(dir) == 0)
        return;
    const bool errors = lib.errors;
    ApplyLocalFiles(nullptr, Applying::FetchesLeft);
    // A fetch's own folder, once its files are kept, holds at most what its kill left half written.
    std::error_code ec;
    for (fs::directory_iterator it(dir, ec); !ec && it != fs::directory_iterator(); it.increment(ec))
        if (std::error_code removed; it->is_directory(removed) && priceFiles(it->path()) == 0)
            fs::remove_all(it->path(), removed);
    if (lib.filesApplied > 0)
        Note("Applied the prices a web update fetched before it was cut short ("
            + std::to_string(lib.filesApplied) + " files).");
    lib.errors = lib.errors || errors;
}

} // namespace

void SetPriceDataNotices(PriceDataNotices* notices)
{
    Lib().notices = notices;
}

bool SetDataDirectory(const char* folder)
{
    Library& lib = Lib();
    if (folder == nullptr || !lib.folders.SetRoot(folder))
        return false;
    lib.log.SetFolder(lib.folders.LogDir());
    lib.updateDir = lib.folders.UpdateDir();
    lib.processedDir = lib.folders.ProcessedDir();
    lib.nameTableDir = lib.folders.NameTableUpdateDir();
    lib.webUpdateDir = lib.folders.WebUpdateDir();
    lib.manualDir = lib.folders.ManualDataDir();
    lib.portfolioDir = lib.folders.PortfolioDir();
    lib.watchListDir = lib.folders.WatchListDir();
    lib.tempDir = lib.folders.TempDir();
    lib.cacheSound = false;
    // Those of the folder left are applied at its next load.
    lib.fetchedWaiting = false;
    lib.fetchedRun.clear();
    if (lib.list)
        lib.list->SetPathToFiles(lib.folders.Root());
    return true;
}

const char* GetDataDirectory()
{
    return PathOrNull(Lib().folders.Root());
}

const char* GetMainUpdateDirectory()
{
    return PathOrNull(Lib().updateDir);
}

const char* GetMainProcessedUpdatesDirectory()
{
    return PathOrNull(Lib().processedDir);
}

const char* GetWebUpdateDirectory()
{
    return PathOrNull(Lib().webUpdateDir);
}

const char* GetDefaultNameTableUpdateDirectory()
{
    return PathOrNull(Lib().nameTableDir);
}

const char* GetManuallyEnteredDataDirectory()
{
    return PathOrNull(Lib().manualDir);
}

const char* GetPortfolioDirectory()
{
    return PathOrNull(Lib().portfolioDir);
}

const char* GetWatchListDirectory()
{
    return PathOrNull(Lib().watchListDir);
}

const char* GetTempDirectory()
{
    return PathOrNull(Lib().tempDir);
}

int InitializePriceData(int* days)
{
    Library& lib = Lib();
    if (days != nullptr)
        *days = 0;
    if (lib.folders.Empty())
        return 0;
    lib.errors = false;
    // What saves a kill cut short left behind, never a file a running save holds.
    RemoveKilledSaves(lib.folders);
    lib.list.reset();
    lib.fetchedWaiting = false;
    lib.fetchedRun.clear();
    CPriceDataList& list = EnsureList();
    const auto result = ReadCacheFile(lib.folders.CachePath(), &list);
    lib.cacheSound = result != price_cache::ReadResult::Damaged;
    RemoveEmptyRunsNotHeld();
    if (result != price_cache::ReadResult::Ok)
        RecoverDatabase(result == price_cache::ReadResult::Damaged);
    ApplyFetchesLeft();
    lib.manual = std::make_unique<CManualInputData>();
    lib.manual->InitializeFromDirectory(lib.folders.ManualDataDir().c_str());
    TellOfCreationsSetAside(ListRunFolders().unfinished);
    if (days != nullptr)
        *days = list.Size();
    return list.Size();
}

CPriceDataList* GetPriceDataList()
{
    return Lib().list.get();
}

void DeletePriceDataList()
{
    Lib().list.reset();
}

CManualInputData* GetManualInputData()
{
    return Lib().manual.get();
}

void DeleteManualInputData()
{
    Lib().manual.reset();
}

int NumberOfFilesInMainUpdateDirectory()
{
    return CountMatching<fs::directory_iterator>(PathOrNull(Lib().folders.PriceUpdateDir()), "*");
}

int NumberOfPriceTableUpdateFiles()
{
    return CountMatching<fs::directory_iterator>(PathOrNull(Lib().folders.NameTableUpdateDir()), "*");
}

int NumberOfWaitingUpdateFiles()
{
    int waiting = 0;
    for (const std::string& folder : { Lib().folders.PriceUpdateDir(), Lib().folders.NameTableUpdateDir() })
        for (const std::string& path : FilesMatching<fs::directory_iterator>(PathOrNull(folder), "*"))
            waiting += price_files::KindOf(fs::path(path).filename().string()) != price_files::FileKind::Other;
    return waiting;
}

int DirectoryFileCount(const char* folder, const char* pattern)
{
    return CountMatching<fs::directory_iterator>(folder, pattern);
}

int DirectoryFileCountRecursive(const char* folder, const char* pattern)
{
    return CountMatching<fs::recursive_directory_iterator>(folder, pattern);
}

void SetLocalUpdateCallbackProgressNotifyFunction(PdapiProgressCallback callback, void* context)
{
    Lib().progress = { callback, context };
}

int UpdateShareDataFromLocalDataFiles(const char* folder)
{
    return ApplyLocalFiles(folder, Applying::Update).changed;
}

int ApplyFetchedPriceFiles(const char* folder)
{
    return folder != nullptr ? ApplyLocalFiles(folder, Applying::Fetch).received : 0;
}

int GetDaysReceivedByLastUpdate()
{
    return Lib().daysReceived;
}

int GetFilesAppliedByLastUpdate()
{
    return Lib().filesApplied;
}

void ForgetDaysReceivedByLastUpdate()
{
    Lib().daysReceived = 0;
    Lib().filesApplied = 0;
}

long long GetPriceDaysChanged()
{
    return Lib().daysChanged;
}

int CreateDatabaseFromClosingPriceFiles(const char* folder, unsigned char subfolders)
{
    Library& lib = Lib();
    lib.errors = false;
    if (folder == nullptr || lib.folders.Empty()) {
        lib.errors = true;
        return 0;
    }
    auto created = std::make_unique<CPriceDataList>();
    created->SetPathToFiles(lib.folders.Root());
    LocalFileUpdater updater(created.get(), &lib.log, lib.progress);
    updater.AddFolder(folder, subfolders != 0);
    // Archives are read from copies of their entries; the user's own files stay where they are.
    const fs::path unpacked = fs::path(lib.folders.TempDir()) / ("closes-" + ProcessedRunStamp());
    lib.archiveProblems.clear();
    for (const std::string& entries : UnpackArchives(folder, subfolders != 0, unpacked))
        updater.AddFolder(entries, true);
    updater.Apply(lib.folders.ProcessedDir(), LocalFileUpdater::Applied::Copy);
    std::optional<price_cache::HeldRuns> runs;
    if (!updater.Cancelled() && created->Size() > 0)
        runs = KeepCreationFiles(updater, folder);
    lib.errors = lib.errors || updater.HadErrors() || !lib.archiveProblems.empty();
    std::error_code ec;
    fs::remove_all(unpacked, ec);
    if (!runs) {
        lib.log.Append(std::string("No database was created from ") + folder);
        return 0;
    }
    lib.log.Append("Database created from " + std::to_string(updater.FilesApplied()) + " files of " + folder);
    lib.list = std::move(created);
    lib.heldRuns = std::move(*runs);
    WriteCache();
    return lib.list->Size();
}

int UpdateFromCitifeedAccount(const char*, const char*, unsigned char)
{
    Library& lib = Lib();
    lib.errors = true;
    lib.log.Append("The Citifeed account update is not available on this system; the database was not "
                   "updated from it. Update from the downloader's files instead.");
    return 0;
}

int GetLocalFilesToDBUpdateErrorFlag()
{
    return Lib().errors ? 1 : 0;
}

const char* GetArchiveProblems()
{
    constexpr size_t kShown = 10;
    Library& lib = Lib();
    lib.archiveProblemsText.clear();
    for (size_t i = 0; i < lib.archiveProblems.size() && i < kShown; ++i)
        lib.archiveProblemsText += (i > 0 ? "\n" : "") + lib.archiveProblems[i];
    if (lib.archiveProblems.size() > kShown)
        lib.archiveProblemsText += "\n... and " + std::to_string(lib.archiveProblems.size() - kShown)
            + " more in the day log.";
    return lib.archiveProblemsText.c_str();
}

const char* GetDayLogFile()
{
    Lib().logPath = Lib().log.TodayPath();
    return PathOrNull(Lib().logPath);
}

void AppendtoDayLogFile(const char* text)
{
    if (text != nullptr)
        Lib().log.Append(text);
}

void SetModifiedSinceReadFromFile(int modified)
{
    if (Lib().list)
        Lib().list->SetModified(modified != 0);
}

bool PriceDataModifiedSinceLastReadFromFile()
{
    return Lib().list && Lib().list->Modified();
}

bool PriceDataListCacheBackupExists()
{
    std::error_code ec;
    return !Lib().folders.Empty() && fs::exists(Lib().folders.CacheBackupPath(), ec);
}

bool PriceDataBasicValidityCheck()
{
    const CPriceDataList* list = Lib().list.get();
    if (list == nullptr || list->Size() == 0)
        return false;
    return std::all_of(list->Securities().begin(), list->Securities().end(), [](const SecurityPrices& s) {
        return std::adjacent_find(s.dates.begin(), s.dates.end(), std::greater_equal<>()) == s.dates.end();
    });
}

int FilePriceDataListCache(int, int)
{
    Library& lib = Lib();
    lib.progress.SetRange(1);
    if (!WriteCache())
        return 1;
    lib.progress.Step();
    return 0;
}

bool DeleteAllDataForCode(const char* code, int)
{
    Library& lib = Lib();
    CPriceDataList* list = lib.list.get();
    if (list == nullptr || !list->Remove(code))
        return false;
    list->SetModified(true);
    RememberRemoved({ code });
    WriteCache();
    return true;
}

int RemoveNoLongerListedAndStore(int)
{
    Library& lib = Lib();
    CPriceDataList* list = lib.list.get();
    if (list == nullptr || lib.folders.Empty())
        return 0;
    std::vector<std::string> codes;
    for (const SecurityPrices& s : list->Securities())
        if (!list->HasRecentData(s.code.c_str()))
            codes.push_back(s.code);
    if (codes.empty())
        return 0;
    // Added to what earlier runs moved aside.
    CPriceDataList delisted;
    price_cache::Read(lib.folders.DelistedCachePath(), &delisted);
    for (const std::string& code : codes) {
        const SecurityPrices* s = list->Find(code.c_str());
        delisted.FindOrAdd(code, s->name) = *s;
    }
    delisted.RebuildDays();
    if (!price_cache::Write(delisted, lib.folders.DelistedCachePath())) {
        Notify("The store of no longer listed securities could not be written; nothing was moved.");
        return 0;
    }
    for (const std::string& code : codes)
        list->Remove(code.c_str());
    list->SetModified(true);
    RememberRemoved(codes);
    WriteCache();
    lib.log.Append("Moved " + std::to_string(codes.size()) + " no longer listed securities to "
        + lib.folders.DelistedCachePath());
    return static_cast<int>(codes.size());
}

CPriceDataList* GetNoLongerActivePriceData()
{
    Library& lib = Lib();
    lib.delisted.reset();
    if (lib.folders.Empty())
        return nullptr;
    auto delisted = std::make_unique<CPriceDataList>();
    if (price_cache::Read(lib.folders.DelistedCachePath(), delisted.get()) != price_cache::ReadResult::Ok
        || delisted->NumberOfCompanies() == 0)
        return nullptr;
    lib.delisted = std::move(delisted);
    return lib.delisted.get();
}

void DeleteNoLongerActivePriceData()
{
    Lib().delisted.reset();
}

void StartAdvanceDeclineCalculation()
{
    if (Lib().list)
        Lib().list->StartAdvanceDeclineCalculation();
}

void StartStartNewHighsLowsCalculation()
{
    if (Lib().list)
        Lib().list->StartStartNewHighsLowsCalculation();
}

void SetDisplayedDateFormat(int monthFirst)
{
    Lib().dateFormat = monthFirst;
}

int GetDisplayedDateFormat()
{
    return Lib().dateFormat;
}
