/*
 * Turns the argument vector into a KelvaneCommandLine in one pass from left to right. An argument
 * that matches no switch is a candidate for the file to open, and later candidates are ignored
 * once one is stored. A data folder may stand in the switch's own argument or in the next one, so
 * a step of the loop can consume two.
 */
#include "app/kelvane_command_line.h"

#include <strings.h>

namespace {

constexpr char kDataFolderSwitch[] = "/DataFolder:";
// sizeof counts the terminating zero, so one is taken off, which leaves 12.
constexpr std::size_t kDataFolderSwitchLength = sizeof(kDataFolderSwitch) - 1;

bool IsDataFolderSwitch(const std::string& argument)
{
    // Letter case is ignored here, while the other switches must match exactly.
    return argument.size() >= kDataFolderSwitchLength
        && strncasecmp(argument.c_str(), kDataFolderSwitch, kDataFolderSwitchLength) == 0;
}

bool IsSwitch(const std::string& argument)
{
    // Must name the same switches as the parse loop, or one of them could be swallowed as a
    // folder.
    return argument == "/from:pulldock.exe" || argument == "/sched_dl_updt" || argument == "/dde"
        || argument == "/DDE" || IsDataFolderSwitch(argument);
}

std::string SkipControlAndBlanks(const std::string& text)
{
    // Without the cast, bytes from 0x80 up are negative where char is signed and would be skipped
    // as blanks.
    std::size_t start = 0;
    while (start < text.size() && static_cast<unsigned char>(text[start]) <= 32)
        ++start;
    return text.substr(start);
}

// One opening quote is dropped and the folder ends at its closing partner; an
// unquoted folder is the whole argument, blanks and all (the shell split the
// arguments already).
std::string UnquoteFolder(const std::string& value)
{
    if (value.empty() || (value[0] != '"' && value[0] != '\''))
        return value;
    const std::size_t close = value.find(value[0], 1);
    // For "C D" in double quotes the partner is at 4, so 3 characters are taken from 1; without a
    // partner, the rest is.
    return value.substr(1, close == std::string::npos ? std::string::npos : close - 1);
}

} // namespace

KelvaneCommandLine ParseKelvaneCommandLine(const std::vector<std::string>& arguments)
{
    KelvaneCommandLine result;
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        const std::string& argument = arguments[i];
        if (argument == "/from:pulldock.exe")
            result.startedByPulldock = true;
        else if (argument == "/sched_dl_updt")
            result.startedBySchedule = true;
        else if (argument == "/dde" || argument == "/DDE")
            result.shellOpen = true;
        else if (IsDataFolderSwitch(argument)) {
            std::string value = SkipControlAndBlanks(argument.substr(kDataFolderSwitchLength));
            // "/DataFolder:" "folder" as two arguments.
            if (value.empty() && i + 1 < arguments.size() && !IsSwitch(arguments[i + 1]))
                value = SkipControlAndBlanks(arguments[++i]);
            const std::string folder = UnquoteFolder(value);
            // An empty or overlong folder leaves an earlier one in place, so the last usable one
            // wins.
            if (!folder.empty() && folder.size() <= KelvaneCommandLine::kMaxDataFolderLength)
                result.dataFolder = folder;
        } else if (result.fileToOpen.empty() && !argument.empty()) {
            result.fileToOpen = UnquoteFolder(argument);
            result.shellOpen = true;
        }
    }
    return result;
}
