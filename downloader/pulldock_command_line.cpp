/*
 * Turns a program's arguments into request flags and a data folder path. One search for the folder
 * switch serves both parsers: one takes the folder from it, the other uses it to keep the folder's
 * name out of the flag search. A list held for the whole process carries the arguments to later
 * readers; it is empty until it has been set, and reading the system's copy does not set it.
 */
#include "downloader/pulldock_command_line.h"

#include <sys/stat.h>

#include <cstring>
#include <fstream>

#include "foundation/find_no_case.h"
#include "foundation/folders.h"
#include "foundation/pulldock_requests.h"

namespace {

constexpr const char* kDataFolderSwitch = "/DataFolder:";

// Built at its first use, so it is ready however early in start-up it is asked for.
std::vector<std::string>& StoredArguments()
{
    static std::vector<std::string> arguments;
    return arguments;
}

struct DataFolderSwitch {
    std::size_t argument = 0; // where the switch stands
    std::size_t valueArgument = 0; // where its folder text is
    std::string before; // what precedes the switch in its argument
    std::string folder;
};

// The switch and the folder text after it, quotes removed; none when absent.
bool FindDataFolderSwitch(const std::vector<std::string>& arguments, DataFolderSwitch& found)
{
    // The first argument with the switch wins. For "/DL_UPDT", "/datafolder:", "/srv/prices" the
    // result is argument 1, valueArgument 2, an empty before and the folder "/srv/prices".
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        const char* at = FindNoCase(arguments[i].c_str(), kDataFolderSwitch);
        if (at == nullptr)
            continue;
        found.argument = found.valueArgument = i;
        found.before = arguments[i].substr(0, at - arguments[i].c_str());
        const char* text = at + std::strlen(kDataFolderSwitch);
        // Bytes of 128 and above are letters of a folder name, not blanks.
        while (*text != '\0' && static_cast<unsigned char>(*text) <= ' ')
            ++text;
        if (*text == '\0' && i + 1 < arguments.size())
            text = arguments[found.valueArgument = i + 1].c_str();
        std::string value = text;
        if (!value.empty() && (value.front() == '"' || value.front() == '\'')) {
            const char quote = value.front();
            value.erase(0, 1);
            // Without a closing quote, find gives npos and the rest of the text is kept whole.
            value = value.substr(0, value.find(quote));
        }
        found.folder = value;
        return true;
    }
    return false;
}

bool IsFolder(const std::string& path)
{
    struct stat status { };
    return stat(path.c_str(), &status) == 0 && S_ISDIR(status.st_mode);
}

} // namespace

PulldockSwitches ParsePulldockSwitches(const std::vector<std::string>& arguments)
{
    DataFolderSwitch dataFolder;
    const bool hasFolder = FindDataFolderSwitch(arguments, dataFolder);
    PulldockSwitches switches;
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        // A folder's name is not read for switches.
        std::string text = arguments[i];
        // Only the text before the switch is searched: "/DL_UPDT/DataFolder:/srv/x" still sets
        // downloadAndUpdate, whatever the folder is called.
        if (hasFolder && i == dataFolder.argument)
            text = dataFolder.before;
        else if (hasFolder && i == dataFolder.valueArgument)
            text.clear();
        switches.downloadAndUpdate |= text.find(kPulldockUpdateSwitch) != std::string::npos;
        switches.emailAlerts |= text.find(kPulldockEmailConfigSwitch) != std::string::npos;
        switches.editListThenDownload |= text.find(kPulldockEditListAndUpdateSwitch) != std::string::npos;
        switches.editWorkingList |= text.find(kPulldockEditListSwitch) != std::string::npos;
    }
    // Requests are queued in this fixed order, not in that of the arguments, and once each even
    // when a switch is repeated.
    const std::pair<bool, const char*> given[] = { { switches.downloadAndUpdate, kPulldockUpdateSwitch },
        { switches.emailAlerts, kPulldockEmailConfigSwitch },
        { switches.editListThenDownload, kPulldockEditListAndUpdateSwitch },
        { switches.editWorkingList, kPulldockEditListSwitch } };
    for (const auto& [on, switchText] : given)
        if (on)
            switches.requests.push_back(PulldockCommandForSwitch(switchText));
    return switches;
}

// The buffer is written only on success, so a caller's default survives a false.
bool ParseDataFolderSwitch(const std::vector<std::string>& arguments, char* buffer, int size)
{
    DataFolderSwitch found;
    if (buffer == nullptr || size <= 0 || !FindDataFolderSwitch(arguments, found))
        return false;
    const std::string& folder = found.folder;
    // The upper limit leaves room for the closing zero: with size 260 the longest folder has 259
    // characters. At the lower one "/tmp" is refused and "/data" passes.
    if (folder.size() <= 4 || folder.size() >= static_cast<std::size_t>(size))
        return false;
    if (!IsFolder(folder))
        MakeDirectory(folder.c_str());
    // Looks again instead of relying on MakeDirectory's result, so a folder that could not be made
    // is refused here.
    if (!IsFolder(folder))
        return false;
    std::memcpy(buffer, folder.c_str(), folder.size() + 1);
    return true;
}

void SetPulldockArguments(std::vector<std::string> arguments)
{
    StoredArguments() = std::move(arguments);
}

// The reference is to the stored list itself, so a later SetPulldockArguments changes what its
// holder sees.
const std::vector<std::string>& GetPulldockArguments()
{
    return StoredArguments();
}

// The system keeps the arguments as one run of text with a zero byte after each, so blanks and
// quotes inside them survive. The result is empty when the file cannot be read.
std::vector<std::string> ReadOwnArguments()
{
    std::ifstream in("/proc/self/cmdline", std::ios::binary);
    std::vector<std::string> arguments;
    for (std::string argument; std::getline(in, argument, '\0');)
        arguments.push_back(argument);
    if (!arguments.empty())
        arguments.erase(arguments.begin());
    return arguments;
}
