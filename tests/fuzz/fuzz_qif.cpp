// deps: kelvane_portfolio
// Arbitrary text as a QIF file: the converter must read it without harm, and
// every portfolio it writes must load again whole.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "portfolio/portfolio.h"
#include "portfolio/qif_converter.h"
#include "tests/support/scratch_folder.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string source = WriteScratchFile("input.qif", data, size);
    if (source.empty())
        return 0;
    QIFImportOptions options;
    options.addCashRecords = size % 2 == 0;
    options.mayOverwrite = [](const std::string&) { return true; };
    QIFImportResult result
        = ConvertQIFToPortfolios(source, std::string(scratchFolder) + "/Fund.kvp", options);
    for (const std::string& file : result.files) {
        CPortfolio portfolio;
        if (portfolio.Load(file.c_str()) != PortfolioLoad::Loaded)
            std::abort();
        std::remove(file.c_str());
    }
    return 0;
}
