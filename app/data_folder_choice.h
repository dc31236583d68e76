#pragma once
// Which data folder the main program works on: the one given on the command
// line, else the folder the downloader and the launcher use too
// (foundation/usual_data_folder.h).

#include <string>

struct DataFolderChoice {
    std::string folder;
    bool fromCommandLine = false;
    bool isSample = false;
};

// commandLineFolder: empty when none was given (or it was not usable).
DataFolderChoice ChooseDataFolder(const std::string& commandLineFolder, const std::string& settingFolder);
