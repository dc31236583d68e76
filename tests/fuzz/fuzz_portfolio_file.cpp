// deps: kelvane_portfolio
// Arbitrary bytes as a portfolio file: whatever loads, whole or in part, must
// save and load again to the same records and notes.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>

#include "portfolio/portfolio.h"
#include "tests/support/scratch_folder.h"

namespace {

bool SameRecords(const CPortfolio& a, const CPortfolio& b)
{
    // Equal counts come first, so that every index below is valid in both portfolios.
    if (a.GetRecordCount() != b.GetRecordCount())
        return false;
    for (int i = 0; i < a.GetRecordCount(); ++i) {
        const CPMSRecord* x = a.GetRecord(i);
        const CPMSRecord* y = b.GetRecord(i);
        if (std::strcmp(x->GetCode(), y->GetCode()) != 0 || std::strcmp(x->GetName(), y->GetName()) != 0
            || std::strcmp(x->GetComment(), y->GetComment()) != 0 || x->GetRecordID() != y->GetRecordID()
            || x->GetTransactionType() != y->GetTransactionType())
            return false;
    }
    const char* notesA = a.GetNotes();
    const char* notesB = b.GetNotes();
    // Missing notes and empty notes are different: both must be null, or both present with the
    // same text. The null tests also keep strcmp from a null pointer.
    return (notesA == nullptr) == (notesB == nullptr)
        && (notesA == nullptr || std::strcmp(notesA, notesB) == 0);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string path = WriteScratchFile("input.kvp", data, size);
    if (path.empty())
        return 0;
    CPortfolio portfolio;
    PortfolioLoad result = portfolio.Load(path.c_str());
    // A truncated file goes on to the round trip with the records that were read; any other
    // failure ends the run.
    if (result != PortfolioLoad::Loaded && result != PortfolioLoad::Truncated)
        return 0;
    const std::string copy = std::string(scratchFolder) + "/copy.kvp";
    if (portfolio.Save(copy.c_str()) != 0)
        std::abort();
    CPortfolio again;
    // The copy must load as Loaded even when the input was Truncated, since saving a partly read
    // portfolio has to give a complete file.
    if (again.Load(copy.c_str()) != PortfolioLoad::Loaded || !SameRecords(portfolio, again))
        std::abort();
    return 0;
}
