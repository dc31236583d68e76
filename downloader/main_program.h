#pragma once
// The main program as the downloader sees it: where it is installed, starting it,
// and silencing the questions it would ask about files the downloader left.
// Its path and window search are shared with the launcher (foundation/main_program_request.h).

#include <string>

// Starts the main program with "/from:pulldock.exe" and, when the downloader runs on
// a command-line data folder, "/DataFolder:" with that folder, without waiting.
// What it writes on its standard output and error goes to the download log of the
// last run (or of a run starting now, when there was none), after a line saying so.
// False, with the reason in problem, when it could not be started.
bool StartMainProgram(std::string* problem);

// Sets bits 0x01, 0x04 and 0x10 of the main program's "MessageBoxFlags" setting.
void SilenceMainProgramQuestions();
