/*
 * Loads the portfolio files of a folder into a sorted list of entries, each with a name, a state
 * and two values, and makes the totals and spreadsheet text from it. Fill takes the files one by
 * one: the load result decides whether a file is listed, a password may have to be given, and only
 * then is the portfolio valued. The portfolio is dropped afterwards and the entry keeps just the
 * figures, so SelectionTotals has to load its files again. Unreadable and locked entries stay in
 * the list, but show a text in place of amounts and do not count in the grand totals.
 */
#include "portfolio/portfolios_list.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <memory>
#include <optional>
#include <strings.h>

#include "foundation/atomic_file.h"
#include "foundation/cdate.h"
#include "foundation/directory_enumerator.h"
#include "portfolio/portfolio.h"
#include "portfolio/portfolio_list_export.h"

namespace {

constexpr std::size_t kMaxName = 255;

bool IsPortfolio(PortfolioLoad result)
{
    return result == PortfolioLoad::Loaded || result == PortfolioLoad::Truncated;
}

// Files of ours, whole, damaged or beyond this program; nullopt for other files.
std::optional<PortfolioFileState> StateOf(PortfolioLoad result)
{
    switch (result) {
    case PortfolioLoad::Loaded:
        return PortfolioFileState::Whole;
    case PortfolioLoad::Truncated:
        return PortfolioFileState::ReadInPart;
    case PortfolioLoad::NewerVersion:
    case PortfolioLoad::TooManyRecords:
        return PortfolioFileState::Unreadable;
    default:
        return std::nullopt;
    }
}

// True when the portfolio needs no password, the remembered one opens it, or
// the user gives it; a right answer with "for all" ticked is remembered.
bool Unlock(const CPortfolio& portfolio, const std::string& fileName, PortfolioPasswordQuestion& question,
    std::string& remembered)
{
    if (!portfolio.HasPassword())
        return true;
    const std::string password = portfolio.GetPassword();
    // An empty remembered password means that none has been kept yet, so it must not count as a
    // match.
    if (!remembered.empty() && remembered == password)
        return true;
    // Asks again after each wrong answer; the only other way out is Ask returning false, which
    // leaves the portfolio locked.
    for (;;) {
        std::string typed;
        bool forAll = false;
        if (!question.Ask(fileName, &typed, &forAll))
            return false;
        if (typed == password) {
            if (forAll)
                remembered = typed.substr(0, CPortfoliosList::kMaxRememberedPassword);
            return true;
        }
        question.TellIncorrect();
    }
}

std::string Amount(double value)
{
    char text[64];
    std::snprintf(text, sizeof text, "%.2f", value);
    return text;
}

} // namespace

CPortfoliosList::CPortfoliosList(const CPriceFactorList& factors)
    : m_factors(factors)
{
}

std::string CPortfoliosList::NameOfPath(const std::string& path)
{
    // Without a slash find_last_of gives npos, and adding 1 wraps to 0, so the whole path is taken
    // as the name.
    std::string name = path.substr(path.find_last_of('/') + 1);
    const std::size_t dot = name.find_last_of('.');
    // Only the last extension goes: "/data/My.Fund.dat" becomes "My.Fund". A leading dot is kept,
    // since cutting there would leave no name.
    if (dot != std::string::npos && dot > 0)
        name.erase(dot);
    if (name.size() > kMaxName)
        name.resize(kMaxName);
    return name;
}

// Both totals use the same day and factors and differ only by the cash. Whether an earlier day's
// price was used is not passed on to the entry.
void CPortfoliosList::Value(const CPortfolio& portfolio, PortfolioListEntry* entry) const
{
    const CDate day = CPortfolio::GetLatestDataDay();
    bool usedEarlier = false;
    entry->total = portfolio.GetTotalValue(day, false, &usedEarlier, &m_factors);
    entry->totalWithCash = portfolio.GetTotalValue(day, true, &usedEarlier, &m_factors);
}

void CPortfoliosList::Fill(const std::string& folder, PortfolioPasswordQuestion& question)
{
    m_entries.clear();
    // Lives for one Fill, so a remembered password opens later files of this run and is asked for
    // again in the next.
    std::string remembered;
    CDirectoryEnumerator files(folder.c_str(), "*.*");
    char path[1024];
    while (files.GetNextFilePath(path, sizeof path)) {
        char name[256];
        // A temporary file of an atomic save could hold a portfolio and would then be listed
        // beside the real one.
        if (files.IsDirectory() || std::strstr(path, "psFactors.csv") || !files.GetFileName(name, sizeof name)
            || IsAtomicFileTemporaryName(name))
            continue;
        // Far too big for the stack.
        auto portfolio = std::make_unique<CPortfolio>();
        // The pattern takes in files of other kinds, so it is the load result, not the name, that
        // tells a portfolio from the rest.
        const std::optional<PortfolioFileState> state = StateOf(portfolio->Load(path));
        if (!state)
            continue;
        PortfolioListEntry entry;
        entry.path = path;
        entry.name = NameOfPath(path);
        entry.state = *state;
        // An unreadable file is listed without a password question or values. A locked one keeps
        // the default totals of its entry.
        if (entry.state != PortfolioFileState::Unreadable) {
            entry.locked
                = !Unlock(*portfolio, entry.path.substr(entry.path.find_last_of('/') + 1), question, remembered);
            if (!entry.locked)
                Value(*portfolio, &entry);
        }
        m_entries.push_back(std::move(entry));
    }
    Sort();
}

void CPortfoliosList::AddEmpty(const std::string& path)
{
    // Dropping an entry with the same path first keeps each path in the list once.
    Remove(path);
    PortfolioListEntry entry;
    entry.path = path;
    entry.name = NameOfPath(path);
    m_entries.push_back(std::move(entry));
    Sort();
}

void CPortfoliosList::Remove(const std::string& path)
{
    std::erase_if(m_entries, [&](const PortfolioListEntry& entry) { return entry.path == path; });
}

void CPortfoliosList::Sort()
{
    std::stable_sort(m_entries.begin(), m_entries.end(), [](const auto& a, const auto& b) {
        const int order = strcasecmp(a.name.c_str(), b.name.c_str());
        // Names that differ only in case compare as equal, so the path decides between them and
        // the order stays the same from one Fill to the next.
        return order != 0 ? order < 0 : a.path < b.path;
    });
}

// A file read in part still shows its amount, followed by a note, although CountsInTotals keeps it
// out of the grand totals.
std::string CPortfoliosList::TotalText(const PortfolioListEntry& entry, const std::string& amount)
{
    if (entry.state == PortfolioFileState::Unreadable)
        return kUnreadableText;
    if (entry.locked)
        return kLockedText;
    return entry.state == PortfolioFileState::ReadInPart ? amount + " " + kReadInPartText : amount;
}

bool CPortfoliosList::CountsInTotals(const PortfolioListEntry& entry)
{
    return entry.state == PortfolioFileState::Whole && !entry.locked;
}

std::pair<double, double> CPortfoliosList::GrandTotals() const
{
    std::pair<double, double> totals { 0, 0 };
    for (const PortfolioListEntry& entry : m_entries)
        if (CountsInTotals(entry)) {
            totals.first += entry.total;
            totals.second += entry.totalWithCash;
        }
    return totals;
}

// Values the files as they are on disk now, not as listed. Files read in part are added here,
// unlike in GrandTotals, and those that do not load as a portfolio are skipped.
std::pair<double, double> CPortfoliosList::SelectionTotals(const std::vector<std::string>& paths) const
{
    std::pair<double, double> totals { 0, 0 };
    for (const std::string& path : paths) {
        auto portfolio = std::make_unique<CPortfolio>();
        if (!IsPortfolio(portfolio->Load(path.c_str())))
            continue;
        PortfolioListEntry entry;
        Value(*portfolio, &entry);
        totals.first += entry.total;
        totals.second += entry.totalWithCash;
    }
    return totals;
}

std::string CPortfoliosList::SpreadsheetText() const
{
    std::string text = "Portfolio,Total,Total with cash\r\n";
    for (const PortfolioListEntry& entry : m_entries) {
        text += CsvField(entry.name, false) + ',';
        // The totals go through CsvField as well, since TotalText may give words instead of a
        // number.
        text += CsvField(TotalText(entry, Amount(entry.total)), false) + ','
            + CsvField(TotalText(entry, Amount(entry.totalWithCash)), false);
        text += "\r\n";
    }
    const auto [total, withCash] = GrandTotals();
    // The last row has an empty name cell, as in ",1500.00,1700.00", so the grand totals stand
    // under their columns.
    return text + ',' + Amount(total) + ',' + Amount(withCash) + "\r\n";
}
