#pragma once
// The data folder that the main program, the downloader and the launcher share
// when none is given on the command line, so that a download lands where the
// main program reads: the "MainDataDirectory" setting, else the generated
// sample folder when it is there, else "data" in the main program's writable folder.

#include <string>

// {per-user application data}/Marrowgate/Kelvane/sample-data; empty when unknown.
std::string SampleDataFolder();
// The folder used while no setting names one: the sample folder when it is
// there, else {per-user application data}/Marrowgate/Kelvane/data (not made).
std::string DataFolderWithoutSetting();
// The setting when it holds a folder (not checked on disk), else DataFolderWithoutSetting.
std::string UsualDataFolder();
