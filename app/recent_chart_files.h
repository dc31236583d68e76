#pragma once
// The File menu's recent chart files, kept between runs as the values "File1",
// "File2", ... (newest first) under "Software\Marrowgate\Kelvane\Recent File List".

class wxFileHistory;

// Adds the stored files to the history, the newest on top, up to its size.
void LoadRecentChartFiles(wxFileHistory& history);
// Stores the history as it stands, in place of the stored list.
void SaveRecentChartFiles(const wxFileHistory& history);
