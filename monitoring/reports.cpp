/*
 * Reports the price look-up as not available instead of opening a dialog.
 */
#include "monitoring/reports.h"

#include "shell/not_available.h"

void ShowPriceLookupDialog()
{
    ReportNotAvailable("The price look-up");
}
