/*
 * Runs a program with its standard streams bound to three temporary files. The input is written
 * and rewound before the spawn, and the outputs are read only after the wait, so no thread or poll
 * loop is needed. An early return hands back the default result, whose status of -1 does not count
 * as success.
 */
#include "platform/command_runner.h"

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <memory>

extern char** environ;

namespace platform {
namespace {

using TempStream = std::unique_ptr<std::FILE, int (*)(std::FILE*)>;

// Unlinked temporary files stand in for pipes: the command can write any amount
// without a reader keeping pace, so neither side can block the other.
TempStream OpenTempStream()
{
    return TempStream(std::tmpfile(), &std::fclose);
}

std::string ReadAll(std::FILE* file)
{
    std::string text;
    // The child wrote through a duplicate that shares this file's offset, so the position stands
    // at the end of its output until it is moved back.
    std::rewind(file);
    char block[4096];
    size_t count = 0;
    while ((count = std::fread(block, 1, sizeof block, file)) > 0)
        text.append(block, count);
    return text;
}

class SystemRunner : public CommandRunner {
public:
    CommandResult Run(const std::vector<std::string>& command, const std::string& input) override
    {
        CommandResult result;
        TempStream in = OpenTempStream();
        TempStream out = OpenTempStream();
        TempStream err = OpenTempStream();
        if (command.empty() || !in || !out || !err)
            return result;
        // The flush puts the input into the file itself; bytes left in the stream's own buffer
        // would not reach the child.
        if (std::fwrite(input.data(), 1, input.size(), in.get()) != input.size() || std::fflush(in.get()) != 0)
            return result;
        std::rewind(in.get());

        std::vector<char*> argv;
        // The pointers borrow from the caller's strings, which outlive the spawn; the list must
        // end in a null pointer.
        for (const std::string& argument : command)
            argv.push_back(const_cast<char*>(argument.c_str()));
        argv.push_back(nullptr);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, fileno(in.get()), STDIN_FILENO);
        posix_spawn_file_actions_adddup2(&actions, fileno(out.get()), STDOUT_FILENO);
        posix_spawn_file_actions_adddup2(&actions, fileno(err.get()), STDERR_FILENO);
        pid_t pid = 0;
        int started = posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ);
        posix_spawn_file_actions_destroy(&actions);
        if (started != 0)
            return result;
        int status = 0;
        while (waitpid(pid, &status, 0) < 0) {
            if (errno != EINTR)
                return result;
        }
        // A command ended by a signal keeps status -1, yet what it wrote before that is still
        // collected.
        if (WIFEXITED(status))
            result.status = WEXITSTATUS(status);
        result.output = ReadAll(out.get());
        result.errors = ReadAll(err.get());
        return result;
    }
};

} // namespace

CommandRunner& SystemCommandRunner()
{
    static SystemRunner runner;
    return runner;
}

} // namespace platform
