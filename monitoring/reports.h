#pragma once
// The reports the main frame opens: the golden-cross report over all securities.

#include <string>

// Asks for the settings, computes the report over every security with a
// progress window that cancels, and lists it in a warnings window.
void ShowGoldenCrossReport();
// Opens the golden-cross chart of the code in the first column of a report
// row: the price curve, both averages and the crosses.
int OpenGoldenCrossChart(const std::string& rowText);
