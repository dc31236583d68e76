#pragma once
// A program that has been told to end (a Quit from another program, a
// termination signal) is ending for good: no close it runs asks anything that
// could keep it, so whatever it was about to start would outlive it or find it
// gone. From then on it starts no other program (StartProgram refuses), its
// own steps ask IsProgramEnding before they begin, and a step under way gives
// up what it waits for (a web request, another program's lock on the data).

#include <string>

namespace platform {

// Safe in a signal handler: a caught termination signal marks it at once, and
// is kept as what ended the program.
void MarkProgramEnding(int signal = 0);
bool IsProgramEnding();
// The name of the termination signal that marked it ("SIGTERM"); empty when
// none did (a Quit, or the program is not ending).
std::string ProgramEndingSignalName();
// Unmarks it: for test programs, where each test plays a program's life in
// one process.
void ForgetProgramEnding();

} // namespace platform
