#pragma once
// Why the downloader's download-and-update for the main program handed no
// files over. A program message carries no text, so the downloader leaves the
// reason in the data folder before it says that no files come, and the main
// program takes it for the line that ends its update.

#include <string>

// Replaces the folder's note; an empty reason removes it. False when it could not be written.
bool LeaveNothingDownloadedNote(const std::string& dataFolder, const std::string& why);
// The folder's note, removed as it is read: each note ends one update. Empty when there is none.
std::string TakeNothingDownloadedNote(const std::string& dataFolder);
