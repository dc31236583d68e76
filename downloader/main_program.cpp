#include "downloader/main_program.h"

#include "downloader/download_log.h"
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
    // Nobody watches a main program started from here: its output goes to the
    // download log after this line, so that a start that failed says why there.
    CDownloadLog& log = GetDownloadLog();
    const std::string outputLog = log.LastOrNewPath(GetDataTempDirectory());
    log.WriteToLastFile("Starting Kelvane.\n");
    return StartMainProgramWith(arguments, problem, outputLog);
}

void SilenceMainProgramQuestions()
{
    AddRegValueBits(HKEY_CURRENT_USER, kKelvaneSettingsKey, "MessageBoxFlags", kSilencedQuestions);
}
