#include "foundation/main_program_request.h"

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <system_error>

#include "foundation/data_folder_claim.h"
#include "foundation/file_checks.h"
#include "foundation/folders.h"
#include "foundation/program_link_file.h"
#include "foundation/registry_helpers.h"
#include "foundation/shared_settings_table.h"
#include "foundation/usual_data_folder.h"
#include "platform/messages.h"
#include "platform/process.h"
#include "platform/program_message.h"

namespace {

constexpr const char* kMainProgramTag = "Kelvane";
constexpr const char* kMainProgramFile = "kelvane";
constexpr unsigned long kPathBufferSize = 512;

// A stored text value, cut at its first NUL; empty when unreadable.
std::string ReadStoredPath(HKEY root, const char* key, const char* name)
{
    char buffer[kPathBufferSize + 1] = {};
    unsigned long size = kPathBufferSize;
    if (GetRegValueBinary(root, key, name, buffer, &size) != ERROR_SUCCESS)
        return {};
    return std::string(buffer, strnlen(buffer, size));
}

bool SameFolder(const std::string& one, const std::string& other)
{
    std::error_code error;
    return one == other || (!one.empty() && !other.empty() && std::filesystem::equivalent(one, other, error));
}

} // namespace

std::optional<std::string> FindMainProgramFor(const std::string& dataFolder)
{
    const std::string usual = UsualDataFolder();
    const std::string folder = dataFolder.empty() ? usual : dataFolder;
    // The one that claimed the folder, whatever spelling or login it started with.
    if (const std::string holder = folder.empty() ? folder : DataFolderClaim::HolderEndpoint(folder);
        !holder.empty() && platform::IsProgramListening(holder))
        return holder;
    // One that listens but has not claimed its folder yet: it is starting.
    if (!folder.empty()) {
        const CProgramLinkFile link(0, kMainProgramTag, folder);
        if (std::string endpoint = link.FindListeningEndpoint(kMainProgramTag, folder); !endpoint.empty())
            return endpoint;
    }
    const std::string withoutFolder = platform::EndpointName({ kMainProgramTag, "" });
    if (SameFolder(folder, usual) && platform::IsProgramListening(withoutFolder))
        return withoutFolder;
    return std::nullopt;
}

std::string GetMainProgramPath()
{
    std::vector<std::string> candidates;
    if (std::string path = ReadStoredPath(HKEY_CURRENT_USER, kKelvaneSettingsKey, setting::ApplicationPath);
        !path.empty())
        candidates.push_back(path);
    if (std::string folder = ReadStoredPath(HKEY_LOCAL_MACHINE, kKelvaneInstallKey, "AppPath"); !folder.empty())
        candidates.push_back(folder + "/" + kMainProgramFile);
    char own[kPathBufferSize] = {};
    if (GetModuleDirectory(nullptr, own, sizeof own) > 0)
        candidates.push_back(std::string(own) + "/" + kMainProgramFile);
    // The stored path names the copy that ran last, which may have been moved
    // or removed since: it counts only while it is there. When none is there,
    // the first place known is kept so that the failure to start names it.
    const std::string found = FirstProgramFile(candidates);
    if (!found.empty() || candidates.empty())
        return found;
    return candidates.front();
}

std::string GetMainProgramDirectory()
{
    std::string path = GetMainProgramPath();
    size_t slash = path.rfind('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash);
}

bool StartMainProgramWith(
    const std::vector<std::string>& arguments, std::string* problem, const std::string& outputLog)
{
    std::string path = GetMainProgramPath();
    if (path.empty()) {
        *problem = "Could not run Kelvane as there is a problem locating the Kelvane.exe file";
        return false;
    }
    if (platform::StartProgram(path, arguments, outputLog))
        return true;
    *problem = "Could not run Kelvane (" + path + "): " + std::strerror(errno);
    return false;
}

bool RequestMainProgramUpdate(
    const char* switchText, uint32_t message, std::string* problem, const std::string& outputLog)
{
    // The launcher has no folder of its own: it serves the usual one.
    std::optional<std::string> mainWindow = FindMainProgramFor("");
    if (!mainWindow)
        return StartMainProgramWith({ switchText }, problem, outputLog);
    // The update-files question and bringing to the front are the main
    // program's own to do: desktops do not let another program click or raise.
    platform::PostProgramMessage(*mainWindow, platform::message_id::AnswerYes);
    platform::PostProgramMessage(*mainWindow, platform::message_id::Raise);
    if (platform::PostProgramMessage(*mainWindow, message))
        return true;
    *problem = "Could not tell the running Kelvane to update: it stopped listening";
    return false;
}
