/*
 * Finds the Pulldock executable, tells whether a downloader runs, and starts one or sends messages
 * to the one that runs. RunPulldockOnDataFolder is the main path: it checks the version, finds the
 * file, waits for a downloader already on its way, then signals it or starts a new process.
 * StartedDownloaders is the state these calls share: a start adds an entry, IsComingUp reads the
 * list to decide whether waiting is worthwhile, and QuitRunningPulldock ends what is still in it.
 * A downloader is known by its endpoint or by the mutex, so it can count as running while no
 * endpoint to signal is found.
 */
#include "app/pulldock_launcher.h"

#include <algorithm>
#include <filesystem>
#include <thread>

#include "app/program_version.h"
#include "foundation/file_checks.h"
#include "foundation/program_link_file.h"
#include "foundation/pulldock_setting_names.h"
#include "foundation/registry_helpers.h"
#include "foundation/text_copy.h"
#include "foundation/ui/endable_message_box.h"
#include "foundation/ui/paint_message_pump.h"
#include "foundation/window_finder.h"
#include "platform/messages.h"
#include "platform/named_mutex.h"
#include "platform/process.h"
#include "platform/program_message.h"
#include "shell/main_window_lookup.h"
#include "shell/preferences_dlg.h"

namespace {

constexpr const char* kPulldockInstallKey = "SOFTWARE\\Kelvane\\Pulldock\\LatestVersion";
constexpr const char* kPulldockFile = "pulldock";
constexpr const char* kPulldockTag = "Pulldock";
constexpr const char* kKelvaneTag = "Kelvane";
constexpr const char* kRunningMutex = "PulldockRunningMutex";
constexpr unsigned long kPathSize = 512;
// The pause between two tests in WaitPainting. The windows are painted once per pause, so a much
// longer one would make them lag.
constexpr std::chrono::milliseconds kRunningPoll { 20 };
// A downloader on a busy machine may take some seconds to come up.
constexpr std::chrono::seconds kComingUpLimit { 30 };

// A downloader this program started, while it runs, and the command-line
// data folder it was started on.
struct StartedDownloader {
    int pid;
    std::string dataFolder;
};

std::vector<StartedDownloader>& StartedDownloaders()
{
    // One list for the whole run of the program. Each call first drops the entries whose process
    // has ended, so an iterator into the list must not be kept across another call.
    static std::vector<StartedDownloader> started;
    std::erase_if(started, [](const StartedDownloader& downloader) {
        return !platform::IsStartedProgramRunning(downloader.pid);
    });
    return started;
}

bool IsComingUp(const char* dataFolder)
{
    // Null is compared as an empty text, the form in which RunPulldockOnDataFolder stores it, so a
    // downloader started without a folder is found again when asked for with null.
    const std::string folder = dataFolder ? dataFolder : "";
    const std::vector<StartedDownloader>& started = StartedDownloaders();
    return std::any_of(started.begin(), started.end(),
        [&folder](const StartedDownloader& downloader) { return downloader.dataFolder == folder; });
}

std::string ReadStoredText(HKEY root, const char* key, const char* name)
{
    char buffer[kPathSize] = {};
    unsigned long size = sizeof buffer;
    if (GetRegValue(root, key, name, buffer, &size) != ERROR_SUCCESS)
        return {};
    return buffer;
}

// The endpoint of a downloader to signal, when one runs.
std::string FindRunningPulldock(const char* dataFolder, bool* running)
{
    std::string endpoint;
    // The link file is tried only with a data folder; without one, the mutex and the window search
    // have to do.
    if (dataFolder) {
        const CProgramLinkFile link(0, kKelvaneTag, dataFolder);
        endpoint = link.FindListeningEndpoint(kPulldockTag, dataFolder);
    }
    *running = !endpoint.empty() || platform::NamedMutex::Exists(kRunningMutex);
    // The mutex shows that a downloader runs but not where to reach it, so the endpoint is looked
    // for by window. That can fail too: the result is then empty while *running stays true.
    if (*running && endpoint.empty()) {
        CWindowFinder finder;
        endpoint = finder.Find(kPulldockTag, kPulldockTag).value_or("");
    }
    return endpoint;
}

// Whether done() came true within the limit; the windows are painted meanwhile.
template <class Done>
bool WaitPainting(std::chrono::milliseconds limit, Done done)
{
    // A steady clock, so that setting the system time neither shortens nor stretches the wait.
    const auto end = std::chrono::steady_clock::now() + limit;
    // The condition is tested before the limit, so even a limit of zero gives done() one chance.
    while (!done()) {
        if (std::chrono::steady_clock::now() >= end)
            return false;
        PumpPaintMessages();
        std::this_thread::sleep_for(kRunningPoll);
    }
    return true;
}

// The endpoint of the downloader to signal, as FindRunningPulldock; one this
// program started and that has not come up yet is waited for.
std::string AwaitRunningPulldock(const char* dataFolder, bool* running)
{
    std::string endpoint;
    // Ends at the first endpoint found, or once no downloader started on this folder is still
    // running; with no start pending, the first test ends it at once. The return value is not
    // needed: after the 30 seconds the endpoint is empty and *running holds the last finding.
    WaitPainting(kComingUpLimit, [&] {
        endpoint = FindRunningPulldock(dataFolder, running);
        return !endpoint.empty() || !IsComingUp(dataFolder);
    });
    return endpoint;
}

void SignalPulldock(const std::string& endpoint, const char* switchText)
{
    const uint32_t command = PulldockCommandForSwitch(switchText);
    // Done before anything is posted, so that the set-up is finished when the downloader gets the
    // command.
    if (command == platform::message_id::DownloadForEmailAlerts)
        SetPulldockUpForEmails();
    platform::PostProgramMessage(endpoint, platform::message_id::Raise);
    // A switch that maps to 0 has no command of its own, and the downloader is only raised.
    if (command != 0)
        platform::PostProgramMessage(endpoint, command);
}

} // namespace

std::string FindPulldockExecutableFrom(const std::string& ownFolder)
{
    // The downloader installed with this program comes before the one another
    // copy of the programs (a build tree, another prefix) stored when it last ran.
    std::vector<std::string> candidates;
    if (!ownFolder.empty()) {
        const std::filesystem::path own(ownFolder);
        // With "/opt/kelvane" as own folder, the first two tries are "/opt/kelvane/pulldock" and
        // "/opt/kelvane/Pulldock/pulldock".
        candidates.push_back((own / kPulldockFile).string());
        candidates.push_back((own / "Pulldock" / kPulldockFile).string());
    }
    candidates.push_back(ReadStoredText(HKEY_CURRENT_USER, kPulldockKey, "ApplicationPathPulldock"));
    const std::string installed = ReadStoredText(HKEY_LOCAL_MACHINE, kPulldockInstallKey, "AppPath");
    // The stored value is a folder and needs the file name added; an empty one would turn into
    // "/pulldock" at the root.
    if (!installed.empty())
        candidates.push_back(installed + "/" + kPulldockFile);
    return FirstProgramFile(candidates, kPathSize);
}

bool FindPulldockExecutable(char* out, int capacity)
{
    const std::string path = FindPulldockExecutableFrom(platform::OwnProgramFolder());
    if (path.empty())
        return false;
    // A path too long for the buffer gives false as well, so the caller cannot tell it from a
    // missing executable.
    return out && capacity > 0 && CopyTextIfFits(path, out, static_cast<std::size_t>(capacity));
}

bool IsPulldockRunning()
{
    return IsPulldockRunningFor(thePreferences.GetCommandLineDataFolder());
}

bool IsPulldockRunningFor(const char* dataFolder)
{
    bool running = false;
    FindRunningPulldock(dataFolder, &running);
    return running;
}

void QuitRunningPulldock()
{
    bool running = false;
    const std::string target = FindRunningPulldock(thePreferences.GetCommandLineDataFolder(), &running);
    // The message can reach a downloader that this program did not start; the loop below covers
    // the started ones.
    if (!target.empty())
        platform::PostProgramMessage(target, platform::message_id::Quit);
    // One that does not listen yet cannot be told: it ends as on the system's end.
    for (const StartedDownloader& downloader : StartedDownloaders())
        platform::EndStartedProgram(downloader.pid);
}

bool AwaitPulldockRunning(std::chrono::milliseconds limit)
{
    // This asks for no endpoint, unlike AwaitRunningPulldock: a downloader that merely holds the
    // mutex ends the wait with true.
    return WaitPainting(limit, [] { return IsPulldockRunning(); });
}

std::vector<std::string> BuildPulldockArguments(
    const char* switchText, const char* argument2, const char* argument3, const char* dataFolder)
{
    std::vector<std::string> arguments;
    // The first null ends the list and whatever follows it is dropped: "/S", null, "x" with the
    // folder "/data" gives "/S" and /DataFolder:"/data". With three arguments given, no place is
    // left for the folder.
    for (const char* argument : { switchText, argument2, argument3 }) {
        if (!argument)
            break;
        arguments.emplace_back(argument);
    }
    if (dataFolder && arguments.size() < 3)
        arguments.push_back(std::string("/DataFolder:\"") + dataFolder + "\"");
    return arguments;
}

bool GetPulldockVersion(int* a, int* b, int* c, int* d)
{
    char path[kPathSize];
    return FindPulldockExecutable(path, sizeof path) && GetFileVersion(path, a, b, c, d);
}

bool IsPulldockVersionCompatible(const VersionNumbers& version)
{
    return version.a >= 1 && version.b >= 1 && version.c >= 0 && version.d >= 0;
}

bool IsPulldockCompatible()
{
    VersionNumbers version;
    // A version that cannot be read counts as compatible, so a missing executable passes here and
    // is caught by the path look-up in RunPulldockOnDataFolder.
    if (!GetPulldockVersion(&version.a, &version.b, &version.c, &version.d))
        return true;
    return IsPulldockVersionCompatible(version);
}

bool RunPulldock(const char* switchText, const char* argument2, const char* argument3)
{
    return RunPulldockOnDataFolder(
        thePreferences.GetCommandLineDataFolder(), switchText, argument2, argument3);
}

bool RunPulldockOnDataFolder(
    const char* dataFolder, const char* switchText, const char* argument2, const char* argument3)
{
    if (!IsPulldockCompatible() && FindMainWindow()) {
        EndableMessageBox("You do not have a compatible version of Pulldock installed",
            "Incompatible Pulldock", wxOK | wxICON_EXCLAMATION, FindMainWindow());
        return false;
    }
    char path[kPathSize];
    if (!FindPulldockExecutable(path, sizeof path))
        return false;
    bool running = false;
    // Waiting comes before starting, so that of two quick calls on the same folder the second
    // signals the first one's downloader once it listens, rather than starting another.
    const std::string target = AwaitRunningPulldock(dataFolder, &running);
    if (running && !target.empty()) {
        SignalPulldock(target, switchText);
        return false;
    }
    int pid = 0;
    if (!platform::StartProgram(path, BuildPulldockArguments(switchText, argument2, argument3, dataFolder), {}, &pid))
        return false;
    // Recorded so that a later call waits for this process and QuitRunningPulldock can end it. A
    // null folder becomes an empty text, as a std::string must not be built from null.
    StartedDownloaders().push_back({ pid, dataFolder ? dataFolder : "" });
    return true;
}

bool IsPulldockSetUpForEmails()
{
    int continuously = 0;
    int update = 0;
    GetRegValueInt(HKEY_CURRENT_USER, kPulldockKey, pulldock_setting::GetLatestContinuously, &continuously);
    GetRegValueInt(HKEY_CURRENT_USER, kPulldockKey, pulldock_setting::UpdateAfterLatest, &update);
    return continuously != 0 && update != 0;
}
