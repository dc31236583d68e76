#include "downloader/main_program.h"

#include "downloader/downloader_folders.h"
#include "foundation/error_message_sink.h"
#include "foundation/registry_helpers.h"
#include "launcher/main_program_request.h"
#include "platform/process.h"

namespace {

constexpr const char* kUserKey = "Software\\Marrowgate\\Kelvane";
constexpr int kSilencedQuestions = 0x01 | 0x04 | 0x10;

} // namespace

std::string GetMainProgramDirectory()
{
    std::string path = GetMainProgramPath();
    size_t slash = path.rfind('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash);
}

bool StartMainProgram()
{
    std::string path = GetMainProgramPath();
    if (path.empty()) {
        ShowErrorMessage(
            "Error", "Could not run Kelvane as there is a problem locating the Kelvane.exe file");
        return false;
    }
    std::vector<std::string> arguments { "/from:pulldock.exe" };
    // Quoted, so that a folder with blanks reaches the main program whole.
    if (const char* folder = GetCommandLineDataFolder())
        arguments.push_back(std::string("/DataFolder:\"") + folder + "\"");
    return platform::StartProgram(path, arguments);
}

void SilenceMainProgramQuestions()
{
    int flags = 0;
    GetRegValueInt(HKEY_CURRENT_USER, kUserKey, "MessageBoxFlags", &flags);
    SetRegValueInt(HKEY_CURRENT_USER, kUserKey, "MessageBoxFlags", flags | kSilencedQuestions);
}
