#pragma once
// The downloader's command line: the switches the main program starts it with
// and the data folder it may be given. Arguments are those after the program's
// own name, as the system hands them over.

#include <cstdint>
#include <string>
#include <vector>

// The switches, each set when its exact text occurs in an argument.
struct PulldockSwitches {
    bool downloadAndUpdate = false; // "/DL_UPDT"
    bool emailAlerts = false; // "/DL_EML_CONFIG"
    bool editListThenDownload = false; // "/EDT_SCRTY_LIST_DL_AND_UPDT"
    bool editWorkingList = false; // "/EDT_WORKING_SCRTY_LIST"
    // The same requests as the commands a running downloader is sent for them.
    std::vector<uint32_t> requests;
};

PulldockSwitches ParsePulldockSwitches(const std::vector<std::string>& arguments);

// True and the folder in buffer when an argument holds a usable "/DataFolder:"
// switch (any letter case): the folder follows it in the same argument,
// optionally quoted, or is the next argument when nothing follows. It must be
// shorter than size and longer than 4 characters; it is made when missing.
bool ParseDataFolderSwitch(const std::vector<std::string>& arguments, char* buffer, int size);

// The process's arguments, kept once by the application for whoever parses them later.
void SetPulldockArguments(std::vector<std::string> arguments);
const std::vector<std::string>& GetPulldockArguments();

// This process's arguments after its own name, byte for byte as it was started.
std::vector<std::string> ReadOwnArguments();
