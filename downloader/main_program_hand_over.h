#pragma once
// Telling the main program that update files wait in the data folder: the
// main program that works on the downloader's folder is signalled; when none
// runs there, one is started for it. A main program on another folder is
// never told: it would find no files and the folder's files would wait
// (FindMainProgramFor, shared with the launcher).

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

// The main program's version as four numbers separated by points: the one it
// stores at every start, else the installed one, else "1.0.4.10".
std::string GetMainProgramVersionText();
// The numbers of that text; false when it has fewer than three points.
bool GetMainProgramVersion(int* first, int* second, int* third, int* fourth);
// The command that asks the main program to apply the update files: 33019
// from version 1.0.5 on, 32894 before and when the version is not known.
uint32_t UpdateFilesReadyCommand();

// Sends the command through post; when it cannot be delivered, the older
// commands follow. unattended: nobody asked for the download at the time (the
// main program's own requests, the timers' runs), which a main program from
// 1.0.5 on is told with a command of its own, so that no box of the update
// waits for an answer.
void PostUpdateFilesReady(const std::function<bool(uint32_t)>& post, bool unattended);

// Signals the main program, raised (and maximised when asked) and holding
// "DataCacheMutex" for up to 30 s meanwhile; or starts it and answers its
// update-files question. False, with the reason in problem, when it had to be
// started and could not be.
bool HandOverToMainProgram(bool maximise, bool unattended, std::string* problem);

// Tells the main program on the downloader's folder, when one runs, that the
// download-and-update it asked for ended without update files, and why
// (nothing_downloaded_note.h).
void TellMainProgramNoUpdateFiles(const std::string& why);
