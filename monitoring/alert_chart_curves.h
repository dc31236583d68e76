#pragma once
// An alert drawn on its security's chart: the price level as a line, or the
// moving averages the alert compares, each added to the chart's main plot.

class CKelvaneDoc;
class CPriceAlert;

// Returns how many curves were added (none for "latest price" alerts or a
// chart without a main curve).
int AddAlertCurves(CKelvaneDoc& doc, const CPriceAlert& alert);
