/*
 * Signals the main program on the same data folder that update files wait, or starts one when none
 * is found. The command-line folder selects the program, and the name found for it is then used
 * for the posts. The stored version text decides which commands are tried, from the newest to the
 * oldest, until one is delivered. A run that ended without files goes another way: it leaves a
 * note with the reason and posts a different message.
 */
#include "downloader/main_program_hand_over.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <thread>
#include <vector>

#include "downloader/downloader_folders.h"
#include "downloader/main_program.h"
#include "downloader/named_mutex_wait.h"
#include "foundation/data_cache_mutex.h"
#include "foundation/main_program_request.h"
#include "foundation/nothing_downloaded_note.h"
#include "foundation/registry_helpers.h"
#include "platform/messages.h"
#include "platform/program_message.h"

namespace {

constexpr const char* kDefaultVersion = "1.0.4.10";
constexpr long kDataCacheWaitMs = 30000;
// A main program starting on a busy machine may take some seconds to listen.
constexpr auto kStartWait = std::chrono::seconds(10);
constexpr auto kStartPoll = std::chrono::milliseconds(50);

// A value that cannot be read gives empty text, just as a stored empty one does, so the caller's
// fallback covers both.
std::string ReadVersion(HKEY root, const char* key, const char* name)
{
    char buffer[80] = {};
    unsigned long size = sizeof buffer;
    if (GetRegValue(root, key, name, buffer, &size) != ERROR_SUCCESS)
        return {};
    return buffer;
}

// The main program just started, once it listens; none after the wait.
std::optional<std::string> AwaitStartedMainProgram(const std::string& dataFolder)
{
    // A steady clock, so that a change of the system time neither cuts the wait short nor
    // stretches it.
    const auto end = std::chrono::steady_clock::now() + kStartWait;
    for (;;) {
        if (auto found = FindMainProgramFor(dataFolder))
            return found;
        // Tested after the search, so a program that began to listen during the last sleep is
        // still found.
        if (std::chrono::steady_clock::now() >= end)
            return std::nullopt;
        std::this_thread::sleep_for(kStartPoll);
    }
}

// The command-line folder; empty for the usual one.
std::string OwnDataFolder()
{
    const char* folder = GetCommandLineDataFolder();
    // A std::string must not be built from a null pointer, so no folder becomes empty text here.
    return folder != nullptr ? folder : "";
}

} // namespace

std::string GetMainProgramVersionText()
{
    std::string version = ReadVersion(HKEY_CURRENT_USER, kKelvaneSettingsKey, "SoftwareVersion");
    if (version.empty())
        version = ReadVersion(HKEY_LOCAL_MACHINE, kKelvaneInstallKey, "Version");
    return version.empty() ? kDefaultVersion : version;
}

bool GetMainProgramVersion(int* first, int* second, int* third, int* fourth)
{
    const std::string text = GetMainProgramVersionText();
    int* parts[] = { first, second, third, fourth };
    std::size_t at = 0;
    for (int i = 0; i < 4; ++i) {
        const std::size_t point = text.find('.', at);
        if (point == std::string::npos && i < 3)
            return false;
        *parts[i] = std::atoi(text.substr(at, point - at).c_str());
        at = point + 1;
    }
    return true;
}

uint32_t UpdateFilesReadyCommand()
{
    int first = 0;
    int second = 0;
    int third = 0;
    int fourth = 0;
    if (!GetMainProgramVersion(&first, &second, &third, &fourth))
        return platform::message_id::UpdateFilesReadyBefore105;
    const bool from105 = first > 1 || second > 0 || third >= 5;
    return from105 ? platform::message_id::UpdateFilesReady : platform::message_id::UpdateFilesReadyBefore105;
}

bool HandOverToMainProgram(bool maximise, bool unattended, std::string* problem)
{
    const std::string dataFolder = OwnDataFolder();
    const std::optional<std::string> mainProgram = FindMainProgramFor(dataFolder);
    if (!mainProgram) {
        if (!StartMainProgram(problem))
            return false;
        // It asks whether to apply the waiting files; it answers that itself when told to.
        if (const auto started = AwaitStartedMainProgram(dataFolder))
            platform::PostProgramMessage(*started, platform::message_id::AnswerYes);
        // Still true when the started program was not listening within the wait: it then gets no
        // answer posted, and problem is only for a failed start.
        return true;
    }
    // Not while the main program works on the price data; after the wait, signal anyway.
    CNamedMutexLock dataCache(OpenDataCacheMutex(GetKelvaneDataDirectory()), kDataCacheWaitMs);
    // The lock lives until the function returns, so the mutex is let go only after the last post
    // below.
    platform::PostProgramMessage(*mainProgram, platform::message_id::Raise);
    if (maximise)
        platform::PostProgramMessage(*mainProgram, platform::message_id::Maximize);
    PostUpdateFilesReady([&](uint32_t id) { return platform::PostProgramMessage(*mainProgram, id); }, unattended);
    return true;
}

void PostUpdateFilesReady(const std::function<bool(uint32_t)>& post, bool unattended)
{
    namespace id = platform::message_id;
    const uint32_t newest = UpdateFilesReadyCommand();
    // From 1.0.5 on, an unattended run lists three commands and an attended one two; an older or
    // unknown version gets only the last. The loop stops at the first one delivered, so the main
    // program is not asked twice.
    std::vector<uint32_t> commands;
    if (unattended && newest == id::UpdateFilesReady)
        commands.push_back(id::UnattendedUpdateFilesReady);
    if (newest == id::UpdateFilesReady)
        commands.push_back(id::UpdateFilesReady);
    commands.push_back(id::UpdateFilesReadyBefore105);
    for (uint32_t command : commands)
        if (post(command))
            return;
}

void TellMainProgramNoUpdateFiles(const std::string& why)
{
    const std::optional<std::string> mainProgram = FindMainProgramFor(OwnDataFolder());
    if (!mainProgram)
        return;
    // The note comes before the message, so that the reason is already there when the main program
    // reacts.
    LeaveNothingDownloadedNote(GetKelvaneDataDirectory(), why);
    platform::PostProgramMessage(*mainProgram, platform::message_id::NoUpdateFiles);
}
