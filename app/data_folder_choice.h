#pragma once
// Which data folder the main program works on: the one given on the command
// line, else the "MainDataDirectory" setting, else, on a machine that has
// none, the generated sample data folder when it is there, else the "data"
// folder of the per-user writable folder.

#include <string>

struct DataFolderChoice {
    std::string folder;
    bool fromCommandLine = false;
    bool isSample = false;
};

// "$XDG_DATA_HOME/Marrowgate/Kelvane/sample-data" (XDG_DATA_HOME defaults to ~/.local/share).
std::string SampleDataFolder();

// commandLineFolder: empty when none was given (or it was not usable).
DataFolderChoice ChooseDataFolder(const std::string& commandLineFolder, const std::string& settingFolder,
    const std::string& writableFolder);
