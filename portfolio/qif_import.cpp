#include "portfolio/qif_import.h"

#include "shell/not_available.h"

bool ImportQIFPortfolios(wxWindow*, std::string&)
{
    ReportNotAvailable("Importing portfolios from QIF files");
    return false;
}
