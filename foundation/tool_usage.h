#pragma once
// How the developer tools answer on their command line: --help or -h anywhere
// asks for the usage, which goes to standard output (exit code 0) and does
// nothing else; a word they do not take goes with the usage to standard error
// (exit code 2). A tool never takes an option it does not know for a name.

// Whether the words ask for the usage.
bool AsksForUsage(int argc, char** argv);

// Whether the word looks like an option ("-x", "--x"); a folder or a file of
// that name is given as "./-x".
bool IsOptionWord(const char* word);

// Prints the usage ("usage: ...") where it belongs and returns the exit code:
// 0 when it was asked for, 2 when the words were wrong.
int ShowUsage(const char* usage, bool asked);
