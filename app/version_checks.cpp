/*
 * Compares the versions the maker's server names with those installed, and tells the user in two
 * ways. For data updates, the latest versions are kept in two records, filled by the setters or
 * RefreshLatestVersions and emptied by ShowNewerVersionNotices, which turns them into short-lived
 * notes. The menu's check asks the server afresh, leaves those records alone and answers in a
 * message box. Both ways rank versions through Older, and their texts are built by functions that
 * open no window.
 */
#include "app/version_checks.h"

#include <wx/app.h>
#include <wx/weakref.h>

#include <cstdint>
#include <cstdio>

#include "app/program_version.h"
#include "app/pulldock_launcher.h"
#include "app/transient_message_window.h"
#include "foundation/ui/desktop_opener.h"
#include "foundation/ui/endable_message_box.h"
#include "shell/settings_helpers.h"
#include "shell/web_address.h"
#include "web/maker_server.h"

namespace {

constexpr const char* kKelvaneVersionPage = "kvswvers20.php";
constexpr const char* kPulldockVersionPage = "pulldockswvers20.php";
constexpr const char* kDownloadsPage = "downloads.html";
constexpr long kSiteTimeoutMs = 12000;
constexpr int kKelvaneNoticeSeconds = 30;
constexpr int kPulldockNoticeSeconds = 15;
constexpr int kPulldockNoticeOffset = 70;

// Each part keeps only its low eight bits, so parts must lie in 0..255: 300 would be kept as 44. A
// first part of 0 marks the record as empty, whatever the other three hold.
struct LatestRecord {
    uint8_t parts[4] = {};
    bool IsEmpty() const { return parts[0] == 0; }
    VersionNumbers Version() const { return { parts[0], parts[1], parts[2], parts[3] }; }
    void Set(int a, int b, int c, int d)
    {
        const int values[] = { a, b, c, d };
        for (int i = 0; i < 4; ++i)
            parts[i] = static_cast<uint8_t>(values[i]);
    }
    void Clear() { Set(0, 0, 0, 0); }
};

LatestRecord latestKelvane;
LatestRecord latestPulldock;

// The notices of the last update that showed any, while they are shown.
std::vector<wxWeakRef<CTransientMessageWindow>> shownNotices;

// The format must hold exactly eight %d: the first four print `first`, the rest `second`. Text
// beyond 255 characters is cut.
std::string Format(const char* format, const VersionNumbers& first, const VersionNumbers& second)
{
    char text[256];
    std::snprintf(text, sizeof text, format, first.a, first.b, first.c, first.d, second.a, second.b, second.c,
        second.d);
    return text;
}

// The format must hold one %s; a null site prints as nothing.
std::string WithSite(const char* format, const char* site)
{
    char text[600];
    std::snprintf(text, sizeof text, format, site ? site : "");
    return text;
}

bool Older(const VersionNumbers& version, const VersionNumbers& than)
{
    return ComposeVersionNumber(version) < ComposeVersionNumber(than);
}

std::string SiteAddress()
{
    char address[512];
    return GetWebSiteAddressOrDefault(address, sizeof address);
}

wxString AppName()
{
    return wxTheApp ? wxTheApp->GetAppDisplayName() : wxString("Kelvane");
}

// Writes all four numbers or, when one of the pointers is null, none of them.
bool Store(const VersionNumbers& version, int* a, int* b, int* c, int* d)
{
    if (!a || !b || !c || !d)
        return false;
    *a = version.a;
    *b = version.b;
    *c = version.c;
    *d = version.d;
    return true;
}

} // namespace

void SetLatestKelvaneVersion(int a, int b, int c, int d)
{
    latestKelvane.Set(a, b, c, d);
}

void SetLatestPulldockVersion(int a, int b, int c, int d)
{
    latestPulldock.Set(a, b, c, d);
}

bool GetLatestVersionFromServer(const char* page, int* a, int* b, int* c, int* d)
{
    int numbers[4] = {};
    const bool ok = FetchVersionNumbers(page, numbers);
    // Store stands before ok so that the caller's numbers are written even when the fetch failed;
    // the result is true only if both succeeded.
    return Store({ numbers[0], numbers[1], numbers[2], numbers[3] }, a, b, c, d) && ok;
}

bool GetLatestKelvaneVersion(int* a, int* b, int* c, int* d)
{
    return GetLatestVersionFromServer(kKelvaneVersionPage, a, b, c, d);
}

bool GetLatestPulldockVersion(int* a, int* b, int* c, int* d)
{
    return GetLatestVersionFromServer(kPulldockVersionPage, a, b, c, d);
}

void RefreshLatestVersions()
{
    // One variable serves both programs: a successful fetch overwrites all four parts, so nothing
    // of the first answer gets into the second. A failed fetch leaves that program's record as it
    // was.
    VersionNumbers v;
    if (GetLatestKelvaneVersion(&v.a, &v.b, &v.c, &v.d))
        SetLatestKelvaneVersion(v.a, v.b, v.c, v.d);
    if (GetLatestPulldockVersion(&v.a, &v.b, &v.c, &v.d))
        SetLatestPulldockVersion(v.a, v.b, v.c, v.d);
}

bool GetOwnVersion(int* a, int* b, int* c, int* d)
{
    char text[64];
    VersionNumbers version;
    // The steps run left to right and stop at the first failure, so the caller's numbers stay
    // untouched unless the version text was found and parsed.
    return GetProgramVersion(text, sizeof text, nullptr, 0) > 0 && ParseVersionText(text, &version)
        && Store(version, a, b, c, d);
}

bool IsMakerSiteReachable()
{
    // The argument selects the overload that takes a timeout, so this is no call to itself.
    return IsMakerSiteReachable(kSiteTimeoutMs);
}

std::vector<std::string> NewerKelvaneNoticeLines(
    const VersionNumbers& latest, const VersionNumbers& own, const char* site)
{
    // The empty list is the signal for no notice; ShowNewerVersionNotices tests for it.
    if (!Older(own, latest))
        return {};
    // The latest version goes first, to match the order of the numbers in the sentence.
    return { "You are not running the latest version.",
        Format("The latest version is %d.%d.%d.%d and this version is %d.%d.%d.%d", latest, own),
        WithSite("you can get the latest version from %s", site) };
}

std::vector<std::string> NewerPulldockNoticeLines(
    const VersionNumbers& latest, const VersionNumbers& installed, const char* site)
{
    if (!Older(installed, latest))
        return {};
    return { "You are not running the latest version of Pulldock.",
        Format("The latest version of Pulldock is %d.%d.%d.%d and the version of Pulldock that you have is "
               "%d.%d.%d.%d.",
            latest, installed),
        WithSite("you can get the latest version of Pulldock from %s", site) };
}

void ShowNewerVersionNotices()
{
    const std::string site = SiteAddress();
    VersionNumbers current;
    std::vector<std::string> kelvaneLines;
    // The record is tested first, so the program's own version is read only when there is
    // something to compare it with.
    if (!latestKelvane.IsEmpty() && GetOwnVersion(&current.a, &current.b, &current.c, &current.d))
        kelvaneLines = NewerKelvaneNoticeLines(latestKelvane.Version(), current, site.c_str());
    // Emptied whether or not a notice came of it, so the same answer is not announced again after
    // the next update unless a setter fills the record anew.
    latestKelvane.Clear();
    std::vector<std::string> pulldockLines;
    if (!latestPulldock.IsEmpty() && GetPulldockVersion(&current.a, &current.b, &current.c, &current.d))
        pulldockLines = NewerPulldockNoticeLines(latestPulldock.Version(), current, site.c_str());
    latestPulldock.Clear();
    // With nothing new to say, an earlier update's notes stay up for the rest of their time.
    if (kelvaneLines.empty() && pulldockLines.empty())
        return;
    // A later update's notices take the place of an earlier one's still shown,
    // which they would otherwise cover all but a strip of.
    for (const wxWeakRef<CTransientMessageWindow>& notice : shownNotices)
        if (notice)
            notice->Close();
    // The list holds weak references, which turn null when a note's window is destroyed; that is
    // why the loop above tests each one before closing it.
    shownNotices.clear();
    if (!kelvaneLines.empty())
        shownNotices.emplace_back(ShowTransientNote(kKelvaneNoticeSeconds, 0, kelvaneLines));
    if (!pulldockLines.empty())
        shownNotices.emplace_back(ShowTransientNote(kPulldockNoticeSeconds, kPulldockNoticeOffset, pulldockLines));
}

std::string SoftwareUpdateMessage(
    const VersionNumbers& latest, const VersionNumbers& own, const char* site, bool* newer)
{
    const bool isNewer = Older(own, latest);
    // The caller may pass null when it needs only the text.
    if (newer)
        *newer = isNewer;
    std::string text
        = Format("The latest version is %d.%d.%d.%d and this version is %d.%d.%d.%d\n", latest, own);
    // An equal version, or an own version ahead of the server's, also counts as the latest.
    if (!isNewer)
        return text + "You are running the latest version.";
    char more[700];
    std::snprintf(more, sizeof more,
        "You can get the latest version from %s/%s\nDo you want to download the latest version now?",
        site ? site : "", kDownloadsPage);
    return text + more;
}

void CheckForSoftwareUpdates(wxWindow* parent)
{
    if (!IsMakerSiteReachable()) {
        EndableMessageBox(
            "An internet connection does not appear to be available.\nYou will need to have a working "
            "internet connection to check if you are running the latest version.",
            AppName(), wxOK | wxICON_INFORMATION, parent);
        return;
    }
    VersionNumbers latest;
    VersionNumbers own;
    // Fetched into local variables only, so this check neither uses up nor fills the notices
    // waiting for the next data update.
    if (!GetLatestKelvaneVersion(&latest.a, &latest.b, &latest.c, &latest.d)
        || !GetOwnVersion(&own.a, &own.b, &own.c, &own.d))
        return;
    const std::string site = SiteAddress();
    bool newer = false;
    const std::string message = SoftwareUpdateMessage(latest, own, site.c_str(), &newer);
    // The flag and the text come from the same comparison, so the Yes and No buttons appear only
    // with the message that ends in a question.
    if (!newer) {
        EndableMessageBox(message, AppName(), wxOK | wxICON_INFORMATION, parent);
        return;
    }
    if (EndableMessageBox(message, AppName(), wxYES_NO | wxICON_QUESTION, parent) == wxYES)
        OpenWithDesktopOrTell(
            MakerPageAddress(site, kDownloadsPage), "the downloads page", AppName().ToStdString());
}
