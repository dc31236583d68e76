#include "foundation/main_program_request.h"

#include <cstring>

#include "foundation/error_message_sink.h"
#include "foundation/folders.h"
#include "foundation/registry_helpers.h"
#include "foundation/window_finder.h"
#include "platform/messages.h"
#include "platform/process.h"
#include "platform/program_message.h"

namespace {

constexpr const char* kMainProgramTag = "Kelvane";
constexpr const char* kMainWindowClass = "KelvaneMainFrmWindowClass";
constexpr const char* kMainProgramFile = "kelvane";
constexpr const char* kUserKey = "Software\\Marrowgate\\Kelvane";
constexpr const char* kInstallKey = "SOFTWARE\\Marrowgate\\Kelvane\\LatestVersion";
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

} // namespace

std::optional<std::string> FindMainProgramWindow()
{
    CWindowFinder finder;
    if (auto found = finder.Find(kMainProgramTag, kMainWindowClass))
        return found;
    return finder.Find(kMainProgramTag);
}

std::string GetMainProgramPath()
{
    std::string path = ReadStoredPath(HKEY_CURRENT_USER, kUserKey, "ApplicationPath");
    if (!path.empty())
        return path;
    std::string folder = ReadStoredPath(HKEY_LOCAL_MACHINE, kInstallKey, "AppPath");
    if (!folder.empty())
        return folder + "/" + kMainProgramFile;
    char own[kPathBufferSize] = {};
    if (GetModuleDirectory(nullptr, own, sizeof own) > 0 && StripFilenameFromPath(own) > 0)
        return std::string(own) + "/" + kMainProgramFile;
    return {};
}

std::string GetMainProgramDirectory()
{
    std::string path = GetMainProgramPath();
    size_t slash = path.rfind('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash);
}

bool StartMainProgram(const char* switchText)
{
    std::string path = GetMainProgramPath();
    if (path.empty()) {
        ShowErrorMessage(
            "Error", "Could not run Kelvane as there is a problem locating the Kelvane.exe file");
        return false;
    }
    return platform::StartProgram(path, { switchText });
}

bool RequestMainProgramUpdate(const char* switchText, uint32_t message)
{
    std::optional<std::string> mainWindow = FindMainProgramWindow();
    if (!mainWindow)
        return StartMainProgram(switchText);
    // The update-files question and bringing to the front are the main
    // program's own to do: desktops do not let another program click or raise.
    platform::PostProgramMessage(*mainWindow, platform::message_id::AnswerYes);
    platform::PostProgramMessage(*mainWindow, platform::message_id::Raise);
    return platform::PostProgramMessage(*mainWindow, message);
}
