#pragma once
// The list behind the portfolios manager: every portfolio file of a folder
// with its value and its value with cash at the database's latest day, the
// grand totals over those the user unlocked, the totals of a selection and the
// spreadsheet text. Portfolios with a password stay locked unless the user
// gives it; their values are then left out of the grand totals, as are those
// of files read only in part and of our files that cannot be read at all.

#include <cstddef>
#include <string>
#include <utility>
#include <vector>

class CPortfolio;
class CPriceFactorList;

// How much of a listed file could be read.
enum class PortfolioFileState {
    Whole,
    ReadInPart, // damaged: valued at the whole records before the damage
    Unreadable, // a portfolio file this program cannot read (newer, too many records)
};

struct PortfolioListEntry {
    std::string path;
    std::string name; // the file name without folder and extension
    PortfolioFileState state = PortfolioFileState::Whole;
    bool locked = false;
    double total = 0;
    double totalWithCash = 0;
};

// Asks for the password of a protected portfolio.
class PortfolioPasswordQuestion {
public:
    virtual ~PortfolioPasswordQuestion() = default;
    // fileName is the name with its extension. False when the user cancelled;
    // *forAll is whether the answer may serve the following portfolios.
    virtual bool Ask(const std::string& fileName, std::string* password, bool* forAll) = 0;
    virtual void TellIncorrect() = 0;
};

class CPortfoliosList {
public:
    static constexpr const char* kLockedText = "PW protected";
    static constexpr const char* kUnreadableText = "Cannot be read";
    static constexpr const char* kReadInPartText = "(read in part)";
    // The longest password remembered for the following portfolios.
    static constexpr std::size_t kMaxRememberedPassword = 127;

    explicit CPortfoliosList(const CPriceFactorList& factors);

    // Lists the portfolio files of the folder (nothing else it holds), sorted
    // by name, asking for the passwords of protected ones.
    void Fill(const std::string& folder, PortfolioPasswordQuestion& question);
    const std::vector<PortfolioListEntry>& Entries() const { return m_entries; }
    // Adds an entry for a new, empty portfolio file, in place of one of that path.
    void AddEmpty(const std::string& path);
    void Remove(const std::string& path);

    // Over the unlocked entries only.
    std::pair<double, double> GrandTotals() const;
    // Each file valued again, locked or not; a file that no longer loads counts 0.
    std::pair<double, double> SelectionTotals(const std::vector<std::string>& paths) const;
    // The spreadsheet text: a title line, one line per entry and the grand totals.
    std::string SpreadsheetText() const;

    static std::string NameOfPath(const std::string& path);
    // The text of one of an entry's totals, given as text: the note in its
    // place when the entry has no value, or after it when read in part.
    static std::string TotalText(const PortfolioListEntry& entry, const std::string& amount);
    // Whether the entry's values count in the grand totals.
    static bool CountsInTotals(const PortfolioListEntry& entry);

private:
    void Value(const CPortfolio& portfolio, PortfolioListEntry* entry) const;
    void Sort();

    const CPriceFactorList& m_factors;
    std::vector<PortfolioListEntry> m_entries;
};
