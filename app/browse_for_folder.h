#pragma once
// The folder chooser: starts at the caller's folder and hands back the chosen one.

class wxWindow;

// The "new dialog" style that lets the user make a folder; other Windows flags have no use here.
inline constexpr unsigned kBrowseNewFolderButton = 0x40;

// 1 and the chosen path in folder (capacity size) when a folder was chosen and
// fits; else 0 and folder unchanged. Each call takes its style afresh.
int BrowseForFolder(
    wxWindow* owner, const char* title, char* folder, unsigned long size, bool newStyle, unsigned extraFlags);
