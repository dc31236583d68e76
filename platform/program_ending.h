#pragma once
// A program that has been told to end (a Quit from another program, a
// termination signal) is ending for good: no close it runs asks anything that
// could keep it, so whatever it was about to start would outlive it or find it
// gone. From then on it starts no other program (StartProgram refuses) and its
// own steps ask IsProgramEnding before they begin.

namespace platform {

// Safe in a signal handler: a caught termination signal marks it at once.
void MarkProgramEnding();
bool IsProgramEnding();
// Unmarks it: for test programs, where each test plays a program's life in
// one process.
void ForgetProgramEnding();

} // namespace platform
