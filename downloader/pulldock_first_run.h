#pragma once
// The first start of a newly installed downloader version: the securities
// master lists and the requires-update list are put in place from the data
// archive beside the program, and two stamps record that the version has run.

#include <string>

// The version as four numbers joined by underscores ("2_7_0_3"); names the stamps.
std::string PulldockVersionTag();

// Neither stamp of the version exists: its registry value under the
// downloader's key and its ".iif" marker file in the downloader's writable folder.
bool IsNewPulldockVersion();

// For a new version: unpacks the files (when the archive has the version's
// entry), writes both stamps, "SoftwareVersion" and the packed "KVBL".
void RunFirstRunOfVersion();
