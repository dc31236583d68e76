#pragma once
// The questions of the data-folder search shown as windows: a notice, the folder
// browser and the try-again question. The program installs it at start-up.

#include <string>

#include "downloader/downloader_folders.h"

class wxWindow;

// The folder browser with the title, opened at folder; on a choice writes it back
// (up to 511 characters) and returns 1, else 0. newStyle lets the user make folders;
// extraFlags are added to the browser's style.
int BrowseForFolder(wxWindow* owner, const char* title, char* folder, bool newStyle, long extraFlags);

class CWxDataFolderChooser : public CDataFolderChooser {
public:
    void ShowNotFound() override;
    bool Browse(std::string& folder) override;
    bool AskTryAgain() override;
};
