#include "downloader/main_program.h"

#include "downloader/downloader_folders.h"
#include "foundation/main_program_request.h"
#include "foundation/registry_helpers.h"

namespace {

constexpr int kSilencedQuestions = 0x01 | 0x04 | 0x10;

} // namespace

bool StartMainProgram(std::string* problem)
{
    std::vector<std::string> arguments { "/from:pulldock.exe" };
    // Quoted, so that a folder with blanks reaches the main program whole.
    if (const char* folder = GetCommandLineDataFolder())
        arguments.push_back(std::string("/DataFolder:\"") + folder + "\"");
    return StartMainProgramWith(arguments, problem);
}

void SilenceMainProgramQuestions()
{
    int flags = 0;
    GetRegValueInt(HKEY_CURRENT_USER, kKelvaneUserKey, "MessageBoxFlags", &flags);
    SetRegValueInt(HKEY_CURRENT_USER, kKelvaneUserKey, "MessageBoxFlags", flags | kSilencedQuestions);
}
