/*
 * Keeps a sorted vector of entries in step with the CSV files of one folder. Load builds it,
 * reading each file for its code; afterwards AddNewDataFile, Delete and Save work on the disk
 * first and change the vector only when that has succeeded, so a failure leaves the entries as
 * they were. An index is a position in the sorted vector and shifts when an entry before it is
 * added or removed. Failures come back as text in *message, which those three and ReadCurve clear
 * first.
 */
#include "database/manual_input_select.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <filesystem>
#include <memory>
#include <strings.h>
#include <system_error>

#include "database/date_text.h"
#include "foundation/text_helpers.h"
#include "pricedata/cpdcurve.h"

namespace fs = std::filesystem;

namespace {

// File names hold at most 255 bytes: room for ".csv" and the ".tmp-XXXXXX" of
// the temporary file it is written through.
constexpr size_t kMaxBaseName = 240;

// Curves are given back through DeletePDCurve, not with a plain delete.
struct CurveDeleter {
    void operator()(CPDCurve* curve) const { CPDCurve::DeletePDCurve(curve); }
};
using CurvePtr = std::unique_ptr<CPDCurve, CurveDeleter>;

// Names that differ only in case are ordered by their bytes, so "ABC" comes before "abc" and the
// order does not depend on how the folder lists them.
bool NameBefore(const ManualDataEntry& a, const ManualDataEntry& b)
{
    int order = strcasecmp(a.name.c_str(), b.name.c_str());
    return order != 0 ? order < 0 : a.name < b.name;
}

std::string Upper(std::string text)
{
    // The lambda takes unsigned char because toupper is undefined for negative values, which
    // accented bytes are where char is signed.
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::toupper(c); });
    return text;
}

} // namespace

ManualInputSelect::ManualInputSelect(std::string folder)
    : m_folder(std::move(folder))
{
}

void ManualInputSelect::Load()
{
    m_entries.clear();
    if (m_folder.empty())
        return;
    std::error_code ec;
    // Errors go to ec instead of being thrown: a folder that cannot be opened gives an empty list.
    for (fs::directory_iterator it(m_folder, ec); !ec && it != fs::directory_iterator(); it.increment(ec)) {
        if (!it->is_regular_file(ec) || strcasecmp(it->path().extension().c_str(), ".csv") != 0)
            continue;
        // A file that does not read is still listed, without a code.
        CurvePtr curve(AllocateCPDCurve());
        curve->ReadCSV(it->path().c_str(), 0);
        m_entries.push_back({ it->path().stem().string(), curve->GetCode(), it->path().string() });
    }
    std::sort(m_entries.begin(), m_entries.end(), NameBefore);
}

std::string ManualInputSelect::RowText(const ManualDataEntry& entry)
{
    return entry.code.empty() ? entry.name : entry.name + " \t" + entry.code;
}

// The cut comes first, then the replacing, then the trimming of the front. A name of "..." leaves
// nothing and gives an empty string, which AddNewDataFile refuses.
std::string ManualInputSelect::FileBaseName(const std::string& name)
{
    std::string base = name.substr(0, kMaxBaseName);
    ReplaceInvalidFileNameChars(base.data());
    for (char& c : base)
        if (static_cast<unsigned char>(c) < ' ' || c == ':' || c == '"')
            c = '_';
    // "..", ".hidden": a dot in front would hide the file or name a folder.
    size_t start = base.find_first_not_of(". ");
    return start == std::string::npos ? std::string() : base.substr(start);
}

// The search uses the same order as Load's sort. The index is taken before the insertion, which
// makes the iterator invalid.
int ManualInputSelect::Insert(ManualDataEntry entry)
{
    const auto at = std::upper_bound(m_entries.begin(), m_entries.end(), entry, NameBefore);
    const auto index = at - m_entries.begin();
    m_entries.insert(at, std::move(entry));
    return static_cast<int>(index);
}

int ManualInputSelect::AddNewDataFile(const std::string& name, const std::string& code, std::string* message)
{
    message->clear();
    if (name.empty() || name[0] == ' ' || m_folder.empty())
        return -1;
    const std::string base = FileBaseName(name);
    if (base.empty()) {
        *message = "\"" + name + "\" cannot be used as a file name: choose another name.";
        return -1;
    }
    const std::string path = m_folder + "/" + base + ".csv";
    std::error_code ec;
    // A check that itself fails counts as an existing file, so nothing is written over in doubt.
    if (fs::exists(path, ec) || ec) {
        *message = "Manual data for " + base + " already exists: choose another name.";
        return -1;
    }
    CPDCurve curve(PDCT_PRICE);
    curve.SetCode(Upper(code).c_str());
    curve.SetName(base.c_str());
    if (curve.CreateCSV(path.c_str()) != 0) {
        *message = "The file " + path + " could not be written.";
        return -1;
    }
    // The entry is listed under the cleaned base name, not the typed one.
    return Insert({ base, curve.GetCode(), path });
}

bool ManualInputSelect::Delete(int index, std::string* message)
{
    message->clear();
    if (index < 0 || index >= Size())
        return false;
    std::error_code ec;
    // remove also returns false when the file was already gone; exists tells that from a real
    // failure, and the entry is then dropped too.
    if (!fs::remove(Entry(index).path, ec) && fs::exists(Entry(index).path)) {
        *message = "The file " + Entry(index).path + " could not be deleted: " + ec.message();
        return false;
    }
    m_entries.erase(m_entries.begin() + index);
    return true;
}

CPDCurve* ManualInputSelect::ReadCurve(int index, int flags, std::string* message) const
{
    message->clear();
    if (index < 0 || index >= Size())
        return nullptr;
    CurvePtr curve(AllocateCPDCurve());
    if (curve->ReadCSV(Entry(index).path.c_str(), flags) != 0) {
        *message = "The file " + Entry(index).path
            + " could not be read as manual data; it is left as it is.";
        return nullptr;
    }
    curve->SetName(Entry(index).name.c_str());
    // The caller owns the curve from here; on the failure path above the smart pointer frees it.
    return curve.release();
}

bool ManualInputSelect::Save(int index, const CPDCurve& curve, std::string* message)
{
    message->clear();
    if (index < 0 || index >= Size())
        return false;
    if (curve.CreateCSV(Entry(index).path.c_str()) != 0) {
        *message = "The data could not be written to " + Entry(index).path
            + "; the file is as it was before the edit.";
        return false;
    }
    // Name and path stay, and with them the sort position; only the code can differ.
    m_entries[static_cast<size_t>(index)].code = curve.GetCode();
    return true;
}

std::string ManualInputSelect::InfoText(const std::string& name, const CPDCurve& curve, DateFormatSpecifier order)
{
    // An empty curve is answered first, as it has no first and last date to format.
    if (curve.Size() == 0)
        return name + " Does not contain any data";
    return name + ", " + std::to_string(curve.Size()) + " days of data, " + FormattedDate(curve.StartDate(), order)
        + " to " + FormattedDate(curve.EndDate(), order);
}

bool ManualInputSelect::CanDisplay(const CPDCurve& curve)
{
    return curve.Size() > 1;
}
