#pragma once
// The desktop's programs that menu commands start (a calculator, the opener
// of folders, files and web pages), and what the user is told when one is
// missing: what is missing and how to get it.

#include <functional>
#include <string>

// The full path of the program `name` in the folders of `searchPath` (a PATH
// list); empty when it is in none of them.
std::string FindProgramOnPath(const std::string& name, const std::string& searchPath);
// The same on this process's PATH.
std::string FindProgramOnPath(const std::string& name);

// The first of the desktop's usual calculators that is installed; empty when none is.
std::string FindCalculator();

// Opens the target (a folder, a file or a web page) with the desktop's
// opener. Empty when it started; else what to tell the user. `what` names the
// target in that text ("the help pages", "the data folder"). An opener that
// starts may still fail (no program for the page): laterProblem, when given,
// then gets what to tell the user, on another thread, once the opener has
// ended; nobody waits for it, since an opener may stay until its browser closes.
std::string OpenWithDesktopOrExplain(const std::string& target, const std::string& what,
    std::function<void(const std::string& problem)> laterProblem = {});
// What to tell the user when the opener ended with that status; empty for success.
std::string OpenerEndedText(const std::string& target, const std::string& what, int status);
// Starts the calculator: empty when it started, else what to tell the user.
std::string StartCalculatorOrExplain();
