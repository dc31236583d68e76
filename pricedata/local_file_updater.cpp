/*
 * Collects price files from folders, merges them into the price list in a fixed order and then
 * files the originals away. AddFolder fills `m_files`; Apply reads and merges each file and, given
 * a processed folder, queues the applied ones in `m_toKeep`. The queue is emptied by a separate
 * call, so that the caller can save the database in between: KeepAppliedFiles, which needs
 * ReserveRunFolder to have been called first, or GatherAppliedFiles, which takes any folder.
 * Errors and a cancel are gathered in flags that the caller reads afterwards.
 */
#include "pricedata/local_file_updater.h"

#include <sys/stat.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <filesystem>
#include <tuple>

#include "foundation/atomic_file.h"
#include "platform/clock.h"
#include "pricedata/day_log.h"
#include "pricedata/price_data_list.h"
#include "pricedata/run_place.h"
#include "pricedata/weekday_number.h"

namespace fs = std::filesystem;
using price_files::FileKind;

namespace {

// Order of application: names, histories by code, then day files by date with
// the latest-price file of a day before its close-price file.
std::tuple<int, int, int, std::string> ApplyOrder(FileKind kind, int date, const std::string& name)
{
    // Tuples compare from left to right, so for day 100 the latest-price file { 2, 100, 0 } comes
    // before the close { 2, 100, 1 }, and both before day 101. The name settles ties, which keeps
    // the order independent of how the folder was listed.
    switch (kind) {
    case FileKind::NameTable:
        return { 0, 0, 0, name };
    case FileKind::History:
        return { 1, 0, 0, name };
    default:
        return { 2, date, kind == FileKind::LatestDayFile ? 0 : 1, name };
    }
}

// Fails when the file cannot be opened or measured, or gives fewer bytes than its size. An empty
// file succeeds with empty text.
bool ReadWholeFile(const std::string& path, std::string* text)
{
    FILE* f = std::fopen(path.c_str(), "rb");
    if (f == nullptr)
        return false;
    std::error_code ec;
    auto size = fs::file_size(path, ec);
    // On an error file_size returns the largest value of its type, which must not reach resize.
    text->resize(ec ? 0 : size);
    size_t got = text->empty() ? 0 : std::fread(text->data(), 1, text->size(), f);
    bool ok = !ec && got == text->size();
    std::fclose(f);
    return ok;
}

std::string YyyyMmDd(int date)
{
    weekday::Ymd d = weekday::ToYmd(date);
    char text[48];
    std::snprintf(text, sizeof text, "%04d%02d%02d", d.year, d.month, d.day);
    return text;
}

// A place for the file `name` in `dir` not yet taken: the name is kept, so the
// file is still known by it, in a numbered sub-folder when `dir` has one.
fs::path FreeFilePath(const fs::path& dir, const std::string& name)
{
    fs::path path = dir / name;
    std::error_code ec;
    // With "a.csv" taken, tries "2/a.csv", then "3/a.csv". The sub-folder is not made here;
    // CopyFile and MoveFile make the parent folder. An error from exists counts as not there, so
    // the loop ends.
    for (int n = 2; fs::exists(path, ec); ++n)
        path = dir / std::to_string(n) / name;
    return path;
}

// A day file or name table joins one of its name: its lines after the other's.
bool JoinFile(const std::string& from, const fs::path& to)
{
    // Both files are read in full before anything is written, and the source is removed only after
    // the joined text has been written, so a failed read or write leaves the source in place.
    std::string joined, added;
    if (!ReadWholeFile(to.string(), &joined) || !ReadWholeFile(from, &added))
        return false;
    // Without this, the last line of the one file and the first of the other would run into one.
    if (!joined.empty() && joined.back() != '\n')
        joined += '\n';
    std::error_code ec;
    return WriteFileAtomically(to.string(), joined + added) && fs::remove(from, ec);
}

// An existing target makes copy_file fail rather than be overwritten. A failure to make the folder
// needs no check of its own, as the copy then fails too.
bool CopyFile(const std::string& from, const fs::path& to)
{
    std::error_code ec;
    fs::create_directories(to.parent_path(), ec);
    return fs::copy_file(from, to, ec) && !ec;
}

// A rename replaces an existing target without a word, so callers pass a path from FreeFilePath.
bool MoveFile(const std::string& from, const fs::path& to)
{
    std::error_code ec;
    fs::create_directories(to.parent_path(), ec);
    fs::rename(from, to, ec);
    if (!ec)
        return true;
    // Another file system: copy, then remove the original.
    return CopyFile(from, to) && fs::remove(from, ec);
}

// Sorts the caller's vector and leaves it at its old length with leftover values at the end: { 5,
// 3, 5 } returns 2. Only the count is of use afterwards.
int CountDistinct(std::vector<int32_t>& dates)
{
    std::sort(dates.begin(), dates.end());
    return static_cast<int>(std::unique(dates.begin(), dates.end()) - dates.begin());
}

} // namespace

std::string MakeRunFolder(const std::string& dirName, std::uint64_t number)
{
    const fs::path dir = dirName;
    std::error_code ec;
    fs::create_directories(dir, ec);
    const std::string stamp = ProcessedRunStamp();
    fs::path path = dir / RunPlace::RunName(number, stamp);
    // Creating the folder is both the test and the claim, so two runs at once cannot take the same
    // one. A folder that exists already gives false without an error, and the next number is
    // tried; a real error ends the loop with an empty result.
    while (!fs::create_directory(path, ec)) {
        if (ec)
            return {};
        path = dir / RunPlace::RunName(++number, stamp);
    }
    return path.string();
}

std::string ProcessedRunStamp()
{
    std::tm now = platform::LocalNow();
    char text[96];
    // `tm_year` counts from 1900 and `tm_mon` from 0: 124 and 0 give "202401".
    std::snprintf(text, sizeof text, "%04d%02d%02d-%02d%02d%02d", now.tm_year + 1900, now.tm_mon + 1,
        now.tm_mday, now.tm_hour, now.tm_min, now.tm_sec);
    return text;
}

void UpdateProgress::SetRange(int count) const
{
    // A range is told from a step by its negative sign, which a count of 0 cannot carry, so
    // nothing is sent for it.
    if (function != nullptr && count > 0)
        function(context, -count, 0, nullptr);
}

// Without a callback nobody can cancel, so the work goes on.
bool UpdateProgress::Step() const
{
    return function == nullptr || function(context, 1, 1, nullptr) == 0;
}

// Takes off the suffix that ProcessedName adds, so a kept file applied again finds the same code
// and does not gather a second suffix.
std::string HistoryFileCode(const std::string& fileName)
{
    std::string stem = fs::path(fileName).stem().string();
    // ".yyyymmdd-yyyymmdd" added when the file was applied.
    constexpr size_t kSuffix = 18;
    // The suffix is a dot, eight digits, a dash and eight digits. "ABC.20240102-20240131" has 21
    // characters, so the dot is looked for at 3 and the dash at 12. The size must exceed 18, or no
    // code would be left.
    if (stem.size() > kSuffix && stem[stem.size() - kSuffix] == '.' && stem[stem.size() - 9] == '-'
        && std::all_of(stem.end() - 17, stem.end(), [](char c) { return std::isdigit(c) || c == '-'; }))
        stem.resize(stem.size() - kSuffix);
    return stem;
}

LocalFileUpdater::LocalFileUpdater(CPriceDataList* list, const DayLog* log, UpdateProgress progress)
    : m_list(list)
    , m_log(log)
    , m_progress(progress)
{
}

// May be called for several folders, as the files add up. Names of no known kind are passed over,
// and a folder that cannot be listed ends the listing quietly with what was found so far.
void LocalFileUpdater::AddFolder(const std::string& folder, bool subfolders)
{
    std::error_code ec;
    auto add = [&](const fs::directory_entry& entry) {
        if (!entry.is_regular_file(ec))
            return;
        std::string name = entry.path().filename().string();
        FileKind kind = price_files::KindOf(name);
        if (kind != FileKind::Other)
            m_files.push_back({ entry.path().string(), name, kind, price_files::DayFileDate(name) });
    };
    if (subfolders) {
        for (auto it = fs::recursive_directory_iterator(folder, ec);
             !ec && it != fs::recursive_directory_iterator(); it.increment(ec))
            add(*it);
    } else {
        for (auto it = fs::directory_iterator(folder, ec); !ec && it != fs::directory_iterator();
             it.increment(ec))
            add(*it);
    }
}

// Fills only `content` and `report` and never touches the list, which is why a file that fails
// here changes nothing.
bool LocalFileUpdater::Read(
    const PriceFile& file, FileContent* content, price_files::ReadReport* report) const
{
    std::string text;
    if (!ReadWholeFile(file.path, &text)) {
        report->error = "cannot be read";
        return false;
    }
    if (file.kind == FileKind::NameTable)
        return price_files::ReadNameTable(text, &content->names, report);
    if (file.kind != FileKind::History)
        return price_files::ReadDayFile(text, file.date, file.kind, &content->prices, report);
    std::vector<DayPrice> days;
    if (!price_files::ReadHistory(text, &days, report))
        return false;
    // The code of a history comes from its file name. Pairing it with each day lets ApplyContent
    // treat histories and day files alike.
    std::string code = HistoryFileCode(file.name);
    content->prices.reserve(days.size());
    for (const DayPrice& day : days)
        content->prices.push_back({ code, day });
    return true;
}

void LocalFileUpdater::LogSkippedLines(const PriceFile& file, const std::vector<std::string>& skipped)
{
    if (skipped.empty())
        return;
    // Set before the log is looked at, so the errors count even when there is no log.
    m_errors = true;
    if (m_log == nullptr)
        return;
    // A file of junk would flood the log: its first lines tell enough.
    constexpr size_t kLogged = 10;
    for (size_t i = 0; i < skipped.size() && i < kLogged; ++i)
        m_log->Append(file.path + ": left out " + skipped[i]);
    // With 25 lines left out, ten are logged and this one reports 15 more.
    if (skipped.size() > kLogged)
        m_log->Append(file.path + ": left out " + std::to_string(skipped.size() - kLogged) + " more lines");
}

void LocalFileUpdater::ApplyContent(const FileContent& content, FileKind kind, DaysOfRun* days)
{
    // Names for unknown codes wait in `m_pendingNames`, so that a name table does not add
    // securities without prices. Name tables sort first, so the names are ready when a later file
    // brings the code.
    for (const auto& [code, name] : content.names) {
        if (m_list->CodeExists(code.c_str()))
            m_list->SetName(code, name);
        else
            m_pendingNames[code] = name;
    }
    // A day file gives no open, high or low, and a close-price file no volume.
    const auto zeros
        = kind == FileKind::History ? SecurityPrices::Zeros::Replace : SecurityPrices::Zeros::KeepHeld;
    // Consecutive lines of one code are merged as one batch.
    for (size_t i = 0; i < content.prices.size();) {
        size_t j = i;
        std::vector<DayPrice> batch;
        // `j` runs to the first line of another code. Lines in the order A, A, B, A make three
        // batches, so the result holds for unsorted files too, at the cost of more merges.
        while (j < content.prices.size() && content.prices[j].code == content.prices[i].code)
            batch.push_back(content.prices[j++].price);
        const std::string& code = content.prices[i].code;
        auto pending = m_pendingNames.find(code);
        SecurityPrices& security
            = m_list->FindOrAdd(code, pending == m_pendingNames.end() ? std::string() : pending->second);
        // The dates are noted before the merge, because the batch is moved into it.
        for (const DayPrice& day : batch)
            days->received.push_back(day.date);
        if (kind == FileKind::LatestDayFile)
            security.MergeLatestPrices(std::move(batch), &days->changed);
        else
            security.Merge(std::move(batch), &days->changed, zeros);
        i = j;
    }
}

// An empty `rejectedDir` leaves the file where it is. A failed move does too, and the log line
// then names no new place.
void LocalFileUpdater::Reject(const PriceFile& file, const std::string& why, const std::string& rejectedDir)
{
    m_errors = true;
    std::string line = "Rejected " + file.path + ": " + why;
    if (!rejectedDir.empty()) {
        fs::path to = FreeFilePath(rejectedDir, file.name);
        if (MoveFile(file.path, to))
            line += " (kept as " + to.string() + ")";
    }
    if (m_log != nullptr)
        m_log->Append(line);
}

// Histories are named by code and date range, other files keep their name. "ABC.csv" with days
// from 2 to 31 January 2024 becomes "ABC.20240102-20240131.csv". The first and last day are
// searched for, so the lines may stand in any order.
std::string LocalFileUpdater::ProcessedName(const PriceFile& file, const FileContent& content) const
{
    if (file.kind != FileKind::History || content.prices.empty())
        return file.name;
    auto [first, last] = std::minmax_element(content.prices.begin(), content.prices.end(),
        [](const auto& a, const auto& b) { return a.price.date < b.price.date; });
    return HistoryFileCode(file.name) + "." + YyyyMmDd(first->price.date) + "-" + YyyyMmDd(last->price.date)
        + ".csv";
}

int LocalFileUpdater::Apply(const std::string& processedDir, Applied applied)
{
    std::sort(m_files.begin(), m_files.end(), [](const PriceFile& a, const PriceFile& b) {
        return ApplyOrder(a.kind, a.date, a.name) < ApplyOrder(b.kind, b.date, b.name);
    });
    m_progress.SetRange(FileCount());
    m_processedDir = processedDir;
    m_appliedAs = applied;
    // Only a moving run with a processed folder puts rejected files away; a copying run leaves the
    // user's own files untouched.
    const bool move = !processedDir.empty() && applied == Applied::Move;
    const std::string rejectedDir = move ? processedDir + "/rejected" : std::string();
    DaysOfRun days;
    for (const PriceFile& file : m_files) {
        FileContent content;
        price_files::ReadReport report;
        // Taken before the read: a file replaced in between then stays, and is
        // read again by the next update rather than moved away unread.
        const FileIdentity identity = Identify(file.path);
        const bool read = Read(file, &content, &report);
        LogSkippedLines(file, report.skipped);
        if (!read) {
            Reject(file, report.error, rejectedDir);
        } else {
            ApplyContent(content, file.kind, &days);
            ++m_applied;
            // The name is worked out now, while the content is at hand; it is gone by the time the
            // file is transferred.
            if (!processedDir.empty())
                m_toKeep.push_back({ file.path, ProcessedName(file, content), identity });
        }
        // The cancel is looked at only between files, so no file is left half applied. What was
        // merged so far stays in the list, and its files stay queued.
        if (!m_progress.Step()) {
            m_cancelled = true;
            break;
        }
    }
    m_daysReceived = CountDistinct(days.received);
    m_daysChanged = CountDistinct(days.changed);
    // Also when no price changed: the cache to be written must name this run.
    if (m_applied > 0) {
        // Done once after the loop rather than for each file, and also after a cancel, since the
        // files before it have changed the list.
        m_list->RebuildDays();
        m_list->SetModified(true);
    }
    return m_daysChanged;
}

// A file that cannot be examined gives all zeros, which differs from the identity of a file that
// was there before, so TransferAppliedFiles leaves it alone.
LocalFileUpdater::FileIdentity LocalFileUpdater::Identify(const std::string& path)
{
    struct stat info;
    if (stat(path.c_str(), &info) != 0)
        return {};
    // Seconds and nanoseconds make one number, 2 s and 5 ns giving 2000000005, so that a rewrite
    // within the same second can still show.
    return { static_cast<unsigned long long>(info.st_dev), static_cast<unsigned long long>(info.st_ino),
        static_cast<unsigned long long>(info.st_size),
        static_cast<long long>(info.st_mtim.tv_sec) * 1000000000LL + info.st_mtim.tv_nsec };
}

const std::string& LocalFileUpdater::ReserveRunFolder(std::uint64_t number)
{
    // Once a folder is made, later calls return it whatever their number. After a failure the name
    // is still empty, so another call tries again.
    if (m_runFolder.empty() && !m_processedDir.empty())
        m_runFolder = MakeRunFolder(m_processedDir, number);
    return m_runFolder;
}

void LocalFileUpdater::KeepAppliedFiles(bool joined)
{
    if (m_toKeep.empty())
        return;
    // The queue is not cleared here, so the files can still be kept by a later call once a folder
    // is reserved.
    if (m_runFolder.empty()) {
        m_errors = true;
        if (m_log != nullptr)
            m_log->Append("No run folder could be made under " + m_processedDir
                + "; the applied files were not kept there.");
        return;
    }
    TransferAppliedFiles(m_runFolder, joined);
    std::error_code ec;
    // The folder may have stayed empty because the files had changed or could not be transferred.
    // Clearing the name lets a later ReserveRunFolder make a new one.
    if (fs::is_empty(m_runFolder, ec) && fs::remove(m_runFolder, ec))
        m_runFolder.clear();
}

void LocalFileUpdater::GatherAppliedFiles(const std::string& folder)
{
    std::error_code ec;
    fs::create_directories(folder, ec);
    TransferAppliedFiles(folder, true);
}

void LocalFileUpdater::TransferAppliedFiles(const std::string& dir, bool joined)
{
    const bool copy = m_appliedAs == Applied::Copy;
    // Apply has used up its own range by now, so the copies get a fresh one.
    if (copy)
        m_progress.SetRange(static_cast<int>(m_toKeep.size()));
    auto transfer = copy ? &CopyFile : &MoveFile;
    for (const auto& [path, name, identity] : m_toKeep) {
        // Another program wrote the file again after it was read.
        if (m_appliedAs == Applied::Move && Identify(path) != identity) {
            if (m_log != nullptr)
                m_log->Append(path + " changed after it was applied; it stays for the next update.");
            continue;
        }
        const fs::path to = fs::path(dir) / name;
        std::error_code ec;
        // Histories are never joined, as each stands for one code and date range. They and copied
        // files go to a numbered sub-folder when the name is taken.
        const bool join
            = joined && !copy && price_files::KindOf(name) != FileKind::History && fs::exists(to, ec);
        if (!(join ? JoinFile(path, to) : transfer(path, FreeFilePath(dir, name)))) {
            m_errors = true;
            if (m_log != nullptr)
                m_log->Append("Applied " + path + " but could not keep it in " + dir);
        }
        if (copy && !m_progress.Step()) {
            m_cancelled = true;
            break;
        }
    }
    // Failed, changed and cancelled files leave the queue too, so each is tried once and a second
    // call finds nothing to do.
    m_toKeep.clear();
}
