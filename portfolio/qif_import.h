#pragma once
// Import of portfolios from QIF investment files.

#include <string>

class wxWindow;

// True with the file of the created portfolio to open.
bool ImportQIFPortfolios(wxWindow* parent, std::string& createdFile);
