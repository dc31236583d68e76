#pragma once
// Choosing a security that is no longer listed, from the store the database
// moved such securities to.

#include <string>

class CPDCurve;

constexpr char kNoInactiveDataText[]
    = "There is currently no data available for companies that are no longer active.";

// 1 when a security was chosen: its code and name, and, when curve is given, a
// copy of its price curve (the caller owns it; null when it has none).
int PickInactiveCompany(std::string& code, std::string& name, CPDCurve** curve);
