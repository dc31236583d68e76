/*
 * Starts programs for tests with posix_spawn and makes sure they are reaped. A positive m_pid
 * means a child not yet reaped; WaitForExit resets it to -1 once it has collected the status, and
 * Stop and the destructor rely on that. The recording script and RecordedArguments work as a pair,
 * sharing a file named after the script with ".args" added.
 */
#include "tests/support/running_program.h"

#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <fstream>

#include "tests/support/built_programs.h"
#include "tests/support/gtk_leak_suppressions.h"

extern char** environ;

namespace testsupport {

namespace {

// This environment and the extra entries, with the leak checker of a sanitized
// program told about GTK's own leaks.
std::vector<std::string> ProgramEnvironment(const std::vector<std::string>& extra)
{
    const std::string suppressions = std::string(std::getenv("HOME")) + "/gtk-leaks.supp";
    std::ofstream(suppressions) << GtkLeakSuppressions();
    std::vector<std::string> environment = extra;
    environment.push_back("LSAN_OPTIONS=suppressions=" + suppressions);
    // A variable given (DISPLAY for another display) replaces this one's.
    const auto given = [&](const std::string& entry) {
        // The "=" stays in the name, so a given DISPLAY= does not hide a variable such as
        // DISPLAY_MODE=.
        const std::string name = entry.substr(0, entry.find('=') + 1);
        // Runs up to and including extra.size(), the index of the LSAN_OPTIONS entry added above,
        // so an inherited one is left out as well.
        for (size_t i = 0; i <= extra.size(); ++i)
            if (environment[i].rfind(name, 0) == 0)
                return true;
        return false;
    };
    for (char** entry = environ; *entry != nullptr; ++entry)
        if (!given(*entry))
            environment.push_back(*entry);
    return environment;
}

// The pointers lead into the strings, so the vector passed in must stay alive and unchanged while
// they are used; the null ends the list as posix_spawn expects.
std::vector<char*> Pointers(const std::vector<std::string>& texts)
{
    std::vector<char*> pointers;
    for (const std::string& text : texts)
        pointers.push_back(const_cast<char*>(text.c_str()));
    pointers.push_back(nullptr);
    return pointers;
}

} // namespace

RunningProgram::RunningProgram(const std::string& path, const std::vector<std::string>& arguments,
    const std::vector<std::string>& extraEnvironment)
{
    std::vector<std::string> texts { path };
    texts.insert(texts.end(), arguments.begin(), arguments.end());
    const std::vector<std::string> environment = ProgramEnvironment(extraEnvironment);
    std::vector<char*> argv = Pointers(texts);
    std::vector<char*> envp = Pointers(environment);
    pid_t pid = -1;
    if (posix_spawn(&pid, path.c_str(), nullptr, nullptr, argv.data(), envp.data()) == 0)
        m_pid = pid;
}

RunningProgram::~RunningProgram()
{
    if (m_pid <= 0)
        return;
    kill(m_pid, SIGKILL);
    // A signal can interrupt the wait, which is then repeated so that no zombie stays behind.
    while (waitpid(m_pid, nullptr, 0) < 0 && errno == EINTR) { }
}

std::optional<int> RunningProgram::WaitForExit(std::chrono::milliseconds timeout)
{
    // With no child to wait for, the answer is -1 and not nullopt, which would mean still running;
    // Stop therefore sends no kill then.
    if (m_pid <= 0)
        return -1;
    int status = 0;
    const bool ended = Eventually([&] { return waitpid(m_pid, &status, WNOHANG) == m_pid; }, timeout);
    if (!ended)
        return std::nullopt;
    // Once reaped, the pid may be given to another process, so it must not be signalled again.
    m_pid = -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

void RunningProgram::Stop()
{
    if (m_pid > 0)
        kill(m_pid, SIGTERM);
    // A program that outlasts the wait is killed here and reaped by the destructor, as m_pid is
    // still set.
    if (!WaitForExit(kPatience).has_value())
        kill(m_pid, SIGKILL);
}

std::string PulldockProgramPath()
{
    return BuiltProgramPath("pulldock");
}

std::string TockmereProgramPath()
{
    return BuiltProgramPath("tockmere");
}

std::string WriteRecordingProgram(const std::string& folder, const std::string& name)
{
    const std::string path = folder + "/" + name;
    const std::string record = path + ".args";
    // The arguments go to a ".tmp" file that is then renamed, so a reader waiting for the ".args"
    // file finds it complete.
    std::ofstream(path) << "#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\"; done > '" << record
                        << ".tmp'\nmv '" << record << ".tmp' '" << record << "'\n";
    chmod(path.c_str(), S_IRWXU);
    return path;
}

std::vector<std::string> RecordedArguments(const std::string& folder, const std::string& name)
{
    const std::string record = folder + "/" + name + ".args";
    std::vector<std::string> arguments;
    if (!Eventually([&] { return access(record.c_str(), F_OK) == 0; }))
        return arguments;
    std::ifstream in(record);
    for (std::string line; std::getline(in, line);)
        arguments.push_back(line);
    return arguments;
}

} // namespace testsupport
