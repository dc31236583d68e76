/*
 * Keeps the user's working list in memory beside the entries the master list offers, and
 * reconciles it with its file. Load comes before editing and saving: it fills the own rows and
 * notes in m_fileCodes which codes the file held. Save compares those with the file as it is by
 * then, takes up what another program changed, and writes the result. InsertOwn keeps the rows
 * sorted, while AddMaster and RemoveOwn keep the m_inOwnList flags in step with them.
 */
#include "downloader/share_list_editor.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <filesystem>
#include <set>
#include <sstream>
#include <strings.h>

#include "downloader/files/binary_reader.h"
#include "downloader/files/safe_code.h"
#include "foundation/atomic_file.h"
#include "foundation/file_checks.h"

namespace {

constexpr size_t kMaxTypedCode = 29;
constexpr size_t kMinTypedCode = 2;
// The table's reader passes over lines shorter than this.
constexpr size_t kShortLine = 5;

std::string CannotSaveText(const std::string& path)
{
    return "Cannot save to file: " + path + ",\nfile may be write protected.";
}

// The list's folder is made first: a new data folder has none yet, and
// the user's list must not be lost for want of it.
bool WriteListFile(const std::string& path, const std::string& text)
{
    // With an error_code a failure here throws nothing; the result rests on the write alone.
    std::error_code error;
    std::filesystem::create_directories(std::filesystem::path(path).parent_path(), error);
    return WriteFileAtomically(path, text);
}

size_t NameLength(const char* name)
{
    return name ? std::strlen(name) : 0;
}

} // namespace

CShareListEditor::CShareListEditor(const CNameTable* master, std::string workingListPath)
    : m_master(master)
    , m_path(std::move(workingListPath))
{
    if (!m_master)
        return;
    m_inOwnList.assign(static_cast<size_t>(m_master->GetNumRecs()), false);
    for (int i = 0; i < m_master->GetNumRecs(); ++i) {
        const char* code = m_master->GetCode(i);
        // The same limits as in AddMaster, so an entry on offer is not refused there for its name.
        // They also keep null names away from the strcmp below.
        if (code && *code && NameLength(m_master->GetName(i)) > 1)
            m_available.push_back(i);
    }
    // Entries with equal names stay in master-list order.
    std::stable_sort(m_available.begin(), m_available.end(),
        [this](int a, int b) { return std::strcmp(m_master->GetName(a), m_master->GetName(b)) < 0; });
}

void CShareListEditor::Load()
{
    // Before the read: a file replaced during it is taken as changed, never as read.
    m_readGuard.Remember(m_path);
    CNameTable working;
    working.LoadCodeNameText(m_path.c_str());
    for (int i = 0; i < working.GetNumRecs(); ++i)
        AddLoaded(working.GetCode(i), working.GetName(i) ? working.GetName(i) : "");
    // Lines too short for the table's reader ("BT,B") are the user's entries all the same.
    std::string text;
    BinaryReader::LoadFile(m_path.c_str(), text);
    std::istringstream lines(text);
    for (std::string line; std::getline(lines, line);) {
        const size_t comma = line.find(',');
        // Takes only what the table's reader left: "BT,B" has 4 characters with its comma at 2, so
        // it passes, while a line of 5 or more does not. Nothing after the comma means no entry.
        if (comma == std::string::npos || comma + 1 >= line.size() || line.size() >= kShortLine)
            continue;
        std::string name = line.substr(comma + 1);
        // For a name of blanks only, find_last_not_of gives npos, and npos + 1 is 0, so the whole
        // name is erased.
        name.erase(name.find_last_not_of("\r\n ") + 1);
        AddLoaded(line.substr(0, comma).c_str(), name);
    }
    RememberFileCodes();
    // InsertOwn set the flag for each row loaded, but loading is no edit of the user's.
    m_listChanged = false;
}

void CShareListEditor::RememberFileCodes()
{
    m_fileCodes.clear();
    // The rows stand for the file here: this runs after Load has read it or Save has written it.
    for (const OwnRow& row : m_own)
        m_fileCodes.insert(StoredCode(row.code));
}

// The main program adds codes to the file (a portfolio import) and removes them
// (deleting securities) while this editor is open; writing the list as loaded
// would undo that.
void CShareListEditor::TakeUpChangesMadeElsewhere()
{
    std::string text;
    if (!BinaryReader::LoadFile(m_path.c_str(), text))
        return; // a file gone or unreadable tells nothing of what was removed
    // A second editor reads the file by the same rules as Load, so its m_fileCodes are the codes
    // on disk now.
    CShareListEditor onDisk(m_master, m_path);
    onDisk.Load();
    std::vector<size_t> removed;
    for (size_t i = 0; i < m_own.size(); ++i) {
        const std::string code = StoredCode(m_own[i].code);
        // Held by the file when read but gone now means removed elsewhere. With A and B read and A
        // and C on disk, B goes here and C is added below; a row the user added is in neither set
        // and stays.
        if (m_fileCodes.count(code) > 0 && onDisk.m_fileCodes.count(code) == 0)
            removed.push_back(i);
    }
    RemoveOwn(removed);
    for (const OwnRow& row : onDisk.m_own)
        if (m_fileCodes.count(StoredCode(row.code)) == 0)
            AddLoaded(row.code.c_str(), row.name);
}

void CShareListEditor::AddLoaded(const char* code, const std::string& name)
{
    // The first line for a code wins; later ones are dropped.
    if (!code || !*code || IsCodeListed(code))
        return;
    const int master = m_master ? m_master->FindCode(code) : -1;
    // An entry on offer takes its code and name from the master list, whatever name the file gives
    // it.
    if (master >= 0 && NameLength(m_master->GetName(master)) > 1)
        AddMaster(master);
    else
        InsertOwn({ code, name, -1 });
}

bool CShareListEditor::IsCodeListed(const std::string& code) const
{
    return std::any_of(m_own.begin(), m_own.end(),
        [&code](const OwnRow& row) { return strcasecmp(row.code.c_str(), code.c_str()) == 0; });
}

// False for typed rows (-1) and for indexes past the end; without a master list the flags are
// empty, so it is false throughout.
bool CShareListEditor::IsInOwnList(int master) const
{
    return master >= 0 && static_cast<size_t>(master) < m_inOwnList.size() && m_inOwnList[master];
}

void CShareListEditor::InsertOwn(OwnRow row)
{
    const std::string text = row.Text();
    // The tab in Text() sorts before letters and digits, so code "AB" comes before "ABC" whatever
    // their names are.
    auto at = std::lower_bound(
        m_own.begin(), m_own.end(), text, [](const OwnRow& r, const std::string& t) { return r.Text() < t; });
    m_own.insert(at, std::move(row));
    m_listChanged = true;
}

bool CShareListEditor::AddMaster(int master, std::string* problem)
{
    // A bad index or an entry not on offer is refused with problem left untouched; only a code
    // already listed gets a reason.
    if (!m_master || master < 0 || master >= m_master->GetNumRecs())
        return false;
    const char* code = m_master->GetCode(master);
    const char* name = m_master->GetName(master);
    if (!code || !*code || NameLength(name) <= 1)
        return false;
    if (IsInOwnList(master) || IsCodeListed(code)) {
        if (problem)
            *problem = ListedText(code);
        return false;
    }
    m_inOwnList[master] = true;
    InsertOwn({ code, name, master });
    return true;
}

std::string CShareListEditor::StoredCode(const std::string& typed)
{
    std::string code = typed.substr(0, kMaxTypedCode);
    // std::toupper is undefined for negative values, which a plain char above 127 can be, hence
    // the unsigned char.
    std::transform(code.begin(), code.end(), code.begin(),
        [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    return code;
}

// Tests only what the buttons need; whether the code is usable and not yet listed is for AddTyped
// to decide.
bool CShareListEditor::CanAddTyped(const std::string& code, const std::string& name)
{
    return code.size() >= kMinTypedCode && !name.empty();
}

bool CShareListEditor::AddTyped(const std::string& typedCode, const std::string& name, std::string* problem)
{
    const std::string code = StoredCode(typedCode);
    if (!IsUsableCode(code)) {
        if (problem)
            *problem = kUnsafeCodeMessage;
        return false;
    }
    if (IsCodeListed(code)) {
        if (problem)
            *problem = ListedText(code);
        return false;
    }
    InsertOwn({ code, name.substr(0, CNameTable::kMaxName), -1 });
    // The typed text is in the list now, so closing need not ask about it; InsertOwn has marked
    // the list as changed.
    m_fieldsChanged = false;
    return true;
}

void CShareListEditor::RemoveOwn(std::vector<size_t> rows)
{
    // Highest position first: with rows 1 and 3, erasing 3 leaves 1 where it was, while the other
    // order would shift the second. Duplicates must go too, or the row that moved into the gap
    // would be erased as well.
    std::sort(rows.rbegin(), rows.rend());
    rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
    for (size_t row : rows) {
        if (row >= m_own.size())
            continue;
        // Clearing the flag lets the master entry be added again.
        if (m_own[row].master >= 0)
            m_inOwnList[m_own[row].master] = false;
        m_own.erase(m_own.begin() + static_cast<long>(row));
        m_listChanged = true;
    }
}

bool CShareListEditor::Save(std::string* problem)
{
    if (!m_master) {
        if (problem)
            *problem = "The list of securities on offer could not be read, so the working list was left as "
                       "it was.";
        return false;
    }
    const std::string backup = m_path + "_backup";
    std::string old;
    // A backup already there is left alone, so later saves do not replace the earliest list. With
    // no list file yet there is nothing to keep.
    if (!FileExists(backup.c_str()) && BinaryReader::LoadFile(m_path.c_str(), old))
        WriteFileAtomically(backup, old);
    // This must come before OwnListText builds the text, or the other program's changes would be
    // overwritten.
    TakeUpChangesMadeElsewhere();
    if (!WriteListFile(m_path, OwnListText())) {
        if (problem)
            *problem = CannotSaveText(m_path);
        return false;
    }
    // Without this the editor's own write would look like a change made elsewhere.
    m_readGuard.Remember(m_path);
    RememberFileCodes();
    m_listChanged = m_fieldsChanged = false;
    return true;
}

std::string CShareListEditor::OwnListText() const
{
    std::string text;
    for (const OwnRow& row : m_own)
        text += row.code + "," + row.name + "\n";
    return text;
}

bool CShareListEditor::SaveCopy(const std::string& path, std::string* problem) const
{
    if (WriteListFile(path, OwnListText()))
        return true;
    if (problem)
        *problem = CannotSaveText(path);
    return false;
}

// Works on the file's text alone: the own rows in memory, and so the list on screen, do not
// change.
bool CShareListEditor::AddToWorkingListFile(
    const std::vector<OwnRow>& rows, bool* added, std::string* problem)
{
    *added = false;
    std::string text;
    BinaryReader::LoadFile(m_path.c_str(), text);
    std::set<std::string> listed;
    std::istringstream lines(text);
    for (std::string line; std::getline(lines, line);) {
        // In a line without a comma, find gives npos and the whole line counts as the code.
        std::string code = line.substr(0, line.find(','));
        code.erase(code.find_last_not_of("\r ") + 1);
        listed.insert(StoredCode(code));
    }
    for (const OwnRow& row : rows) {
        // The insert fails for a code in the file and also for one repeated within rows, so each
        // is written once.
        if (!listed.insert(StoredCode(row.code)).second)
            continue;
        // A last line without its line end would otherwise run together with the first entry
        // added.
        if (!text.empty() && text.back() != '\n')
            text += '\n';
        text += row.code + "," + row.name + "\n";
        *added = true;
    }
    // A file changed elsewhere since it was read stays so for OK's question.
    const bool asRead = !m_readGuard.ChangedSinceRead(m_path);
    if (*added && !WriteListFile(m_path, text)) {
        if (problem)
            *problem = CannotSaveText(m_path);
        return false;
    }
    if (*added && asRead)
        m_readGuard.Remember(m_path);
    // Written by this editor: a later removal here is the user's.
    for (const OwnRow& row : rows)
        m_fileCodes.insert(StoredCode(row.code));
    return true;
}
