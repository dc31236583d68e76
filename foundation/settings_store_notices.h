#pragma once
// What the programs tell their user of the settings store's troubles
// (platform/registry.h).

#include <string>
#include <vector>

// The troubles met since the last call, as the user reads them: each a few
// lines, the paths on lines of their own, joined by lineBreak ("\n" for a box,
// " " for a line of a log).
std::vector<std::string> TakeSettingsStoreNotices(const std::string& lineBreak);
