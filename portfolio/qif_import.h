#pragma once
// Import of portfolios from QIF investment files: the dialog, the conversion,
// the codes QIF does not carry, the downloader's working list and the prices
// of the imported securities.

#include <string>

class CPortfolio;
class wxWindow;

// The questions an import asks, so that it also runs without windows.
class QIFImportPrompts {
public:
    virtual ~QIFImportPrompts() = default;
    // The import dialog; false when cancelled.
    virtual bool ChooseFiles(std::string* source, std::string* destination, bool* addCash) = 0;
    virtual bool AskYesNo(const std::string& text) = 0;
    virtual void Tell(const std::string& text) = 0;
    // The code of a security by its name; false when cancelled.
    virtual bool AskCode(const std::string& name, std::string* code) = 0;
};

// The number of portfolio files written, with the first in *destination.
int ImportQIFPortfolios(wxWindow* parent, std::string& destination);
int ImportQIFPortfolios(QIFImportPrompts& prompts, wxWindow* owner, std::string* destination);

// Asks for each missing code by name (until cancelled), sets it, upper-cased,
// on every record of that name and saves; the result of SaveToCurrentFile.
int AskForMissingCodes(CPortfolio& portfolio, QIFImportPrompts& prompts);
// Adds the securities of the portfolio's Buys to the downloader's working list.
bool AddPortfolioCodesToWorkingList(const CPortfolio& portfolio);
