#pragma once
// The main program's command line: who started it, the data folder it was
// given and a chart file to open. Read from the argument vector, so a folder
// never runs on into the arguments after it.

#include <string>
#include <vector>

struct KelvaneCommandLine {
    bool startedByPulldock = false; // "/from:pulldock.exe"
    bool startedBySchedule = false; // "/sched_dl_updt"
    bool shellOpen = false; // "/dde", or a chart file given to open
    std::string dataFolder; // "/DataFolder:"; empty when none was usable
    std::string fileToOpen; // the first argument that is no switch

    static constexpr std::size_t kMaxDataFolderLength = 512;
};

// arguments: without the program's own name.
KelvaneCommandLine ParseKelvaneCommandLine(const std::vector<std::string>& arguments);
