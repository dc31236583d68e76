#pragma once
// The version checks against the maker's server: the Help menu's check, the
// notices after data updates when a newer program or downloader exists, and
// the latest versions known to this run.

#include <string>
#include <vector>

#include "app/version_number.h"

class wxWindow;

// The latest versions known to this run; each part is kept as a byte. A record
// whose first part is 0 counts as empty.
void SetLatestKelvaneVersion(int a, int b, int c, int d);
void SetLatestPulldockVersion(int a, int b, int c, int d);

// The four numbers a version page of the maker's server answers; all 0 and
// false when it cannot be had.
bool GetLatestVersionFromServer(const char* page, int* a, int* b, int* c, int* d);
bool GetLatestKelvaneVersion(int* a, int* b, int* c, int* d);
bool GetLatestPulldockVersion(int* a, int* b, int* c, int* d);
// Asks the server for both and keeps what it answers as the latest versions.
void RefreshLatestVersions();

// This program's version from its version block.
bool GetOwnVersion(int* a, int* b, int* c, int* d);

// The site answers within 12 seconds with 200 or 302.
bool IsMakerSiteReachable();

// The lines of the notice that a newer version exists; empty when current is
// not older than latest.
std::vector<std::string> NewerKelvaneNoticeLines(
    const VersionNumbers& latest, const VersionNumbers& own, const char* site);
std::vector<std::string> NewerPulldockNoticeLines(
    const VersionNumbers& latest, const VersionNumbers& installed, const char* site);
// After each database update: a note for each newer version known, once, in
// place of an earlier update's notes still shown.
void ShowNewerVersionNotices();

// The Help menu's Check For Software Updates.
void CheckForSoftwareUpdates(wxWindow* parent);
// Its message, and whether it offers the newer version.
std::string SoftwareUpdateMessage(
    const VersionNumbers& latest, const VersionNumbers& own, const char* site, bool* newer);
