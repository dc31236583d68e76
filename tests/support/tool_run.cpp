/*
 * Builds a shell command line for a tool, runs it through a pipe and collects its output and exit
 * code.
 */
#include "tests/support/tool_run.h"

#include <sys/wait.h>

#include <cstdio>

#include "tests/support/built_programs.h"

namespace testsupport {

ToolRun RunBuiltTool(const std::string& tool, const std::string& words, const std::string& folder, bool withErrors)
{
    // Only the path is quoted: the shell splits and expands the words.
    std::string command = "'" + BuildFolder() + "/tools/" + tool + "' " + words + (withErrors ? " 2>&1" : " 2>/dev/null");
    if (!folder.empty())
        command = "cd '" + folder + "' && " + command;
    // Keeps status -1 if the pipe can't be opened.
    ToolRun run;
    std::FILE* pipe = popen(command.c_str(), "r");
    if (!pipe)
        return run;
    char buffer[256];
    while (std::fgets(buffer, sizeof buffer, pipe))
        run.output += buffer;
    const int status = pclose(pipe);
    run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return run;
}

} // namespace testsupport
