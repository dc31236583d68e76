#include "monitoring/reports.h"

#include "shell/not_available.h"

void ShowGoldenCrossReport()
{
    ReportNotAvailable("The golden cross report");
}

void ShowPriceLookupDialog()
{
    ReportNotAvailable("The price look-up");
}
