#include "platform/process.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <optional>
#include <set>
#include <sstream>
#include <thread>

#include "platform/program_ending.h"

extern char** environ;

namespace platform {
namespace {

// How a started program begins: in a session of its own, with its standard
// streams on /dev/null or its output on a log. A program that waits for its
// starter (a timer, cron, a shell pipeline) so waits for the starter alone, not
// for a main program that lives on, and a signal to the starter's group does
// not reach it.
class DetachedStart {
public:
    explicit DetachedStart(const std::string& outputLog)
    {
        posix_spawnattr_init(&m_attributes);
        posix_spawnattr_setflags(&m_attributes, POSIX_SPAWN_SETSID);
        posix_spawn_file_actions_init(&m_actions);
        posix_spawn_file_actions_addopen(&m_actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
        // Opened here, so that a log that cannot be opened costs the output only, not the start.
        if (!outputLog.empty())
            m_log = open(outputLog.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0600);
        if (m_log >= 0) {
            posix_spawn_file_actions_adddup2(&m_actions, m_log, STDOUT_FILENO);
            posix_spawn_file_actions_adddup2(&m_actions, m_log, STDERR_FILENO);
        } else {
            posix_spawn_file_actions_addopen(&m_actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
            posix_spawn_file_actions_addopen(&m_actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
        }
    }
    ~DetachedStart()
    {
        if (m_log >= 0)
            close(m_log);
        posix_spawn_file_actions_destroy(&m_actions);
        posix_spawnattr_destroy(&m_attributes);
    }
    DetachedStart(const DetachedStart&) = delete;
    DetachedStart& operator=(const DetachedStart&) = delete;

    const posix_spawn_file_actions_t* Actions() const { return &m_actions; }
    const posix_spawnattr_t* Attributes() const { return &m_attributes; }

private:
    posix_spawnattr_t m_attributes;
    posix_spawn_file_actions_t m_actions;
    int m_log = -1;
};

// The programs started here that have not been seen to end. The reaper
// takes a program out before it collects it, under the lock, so its id is
// never signalled after the system may have given it to another process.
// Never destroyed: a reaper may wake as the process exits.
struct StartedPrograms {
    std::mutex lock;
    std::set<pid_t> running;
};

StartedPrograms& Started()
{
    static auto* started = new StartedPrograms;
    return *started;
}

void AwaitEnd(pid_t pid, const std::function<void(int)>& whenEnded)
{
    siginfo_t info {};
    while (waitid(P_PID, static_cast<id_t>(pid), &info, WEXITED | WNOWAIT) < 0 && errno == EINTR) { }
    int status = 0;
    pid_t ended = -1;
    {
        const std::lock_guard<std::mutex> lock(Started().lock);
        Started().running.erase(pid);
        while ((ended = waitpid(pid, &status, 0)) < 0 && errno == EINTR) { }
    }
    if (whenEnded && ended == pid)
        whenEnded(WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status));
}

// posix_spawn reports a failed exec as its result, so a wrong path or a file
// that is not a program fails here rather than in a child nobody watches.
bool Spawn(const std::string& program, const std::vector<std::string>& arguments, bool searchPath,
    const std::string& outputLog = {}, std::function<void(int)> whenEnded = {}, int* started = nullptr)
{
    if (IsProgramEnding()) {
        errno = ECANCELED;
        return false;
    }
    std::vector<char*> argv;
    argv.reserve(arguments.size() + 2);
    argv.push_back(const_cast<char*>(program.c_str()));
    for (const std::string& argument : arguments)
        argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);
    const DetachedStart start(outputLog);
    pid_t pid = 0;
    int result = searchPath
        ? posix_spawnp(&pid, program.c_str(), start.Actions(), start.Attributes(), argv.data(), environ)
        : posix_spawn(&pid, program.c_str(), start.Actions(), start.Attributes(), argv.data(), environ);
    if (result != 0) {
        errno = result;
        return false;
    }
    {
        const std::lock_guard<std::mutex> lock(Started().lock);
        Started().running.insert(pid);
    }
    std::thread([pid, whenEnded = std::move(whenEnded)] { AwaitEnd(pid, whenEnded); }).detach();
    if (started)
        *started = pid;
    return true;
}

bool StartsWith(const std::string& text, const char* start)
{
    return text.rfind(start, 0) == 0;
}

} // namespace

bool StartProgram(
    const std::string& path, const std::vector<std::string>& arguments, const std::string& outputLog, int* started)
{
    if (path.empty()) {
        errno = ENOENT;
        return false;
    }
    return Spawn(path, arguments, false, outputLog, {}, started);
}

bool IsStartedProgramRunning(int pid)
{
    const std::lock_guard<std::mutex> lock(Started().lock);
    return Started().running.count(pid) > 0;
}

bool EndStartedProgram(int pid)
{
    const std::lock_guard<std::mutex> lock(Started().lock);
    return Started().running.count(pid) > 0 && kill(pid, SIGTERM) == 0;
}

constexpr const char* kMailtoCharacters
    = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789@+-._~%";

std::string DesktopOpenArgument(const std::string& target)
{
    if (StartsWith(target, "http://") || StartsWith(target, "https://")) {
        bool plain = target.find_first_of(" \t\r\n") == std::string::npos;
        return plain ? target : std::string();
    }
    if (StartsWith(target, "mailto:")) {
        // Recipients only: no "?" for a subject, body or copies, nothing a handler reads as more.
        bool plain = target.find_first_not_of(kMailtoCharacters, 7) == std::string::npos;
        return plain ? target : std::string();
    }
    if (target.empty() || (target.find(':') != std::string::npos && !StartsWith(target, "/")))
        return {};
    std::error_code error;
    auto path = std::filesystem::absolute(target, error);
    if (error || !std::filesystem::exists(path, error))
        return {};
    return path.lexically_normal().string();
}

bool OpenWithDesktop(const std::string& target)
{
    return OpenWithDesktopThen(target, {});
}

bool OpenWithDesktopThen(const std::string& target, std::function<void(int status)> whenEnded)
{
    std::string argument = DesktopOpenArgument(target);
    return !argument.empty() && Spawn("xdg-open", { argument }, true, {}, std::move(whenEnded));
}

namespace {

// What /proc says of a process: its state letter, and when it started in clock
// ticks after the boot; nothing when it says nothing.
struct ProcessState {
    char state = 0;
    unsigned long long startTicks = 0;
};

std::optional<ProcessState> ReadProcessState(int pid)
{
    std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
    std::string line;
    if (!std::getline(stat, line))
        return std::nullopt;
    // "pid (name) state ...": the name may hold blanks and parentheses. The
    // start time is the 22nd field, the 20th after the state.
    const size_t close = line.rfind(')');
    if (close == std::string::npos || close + 2 >= line.size())
        return std::nullopt;
    std::istringstream fields(line.substr(close + 2));
    ProcessState process;
    fields >> process.state;
    std::string skipped;
    for (int i = 0; i < 18 && fields >> skipped; ++i) { }
    if (!(fields >> process.startTicks))
        return std::nullopt;
    return process;
}

// The time the system started, in whole seconds; 0 when it cannot be read.
std::time_t BootTime()
{
    std::ifstream stat("/proc/stat");
    std::string word;
    while (stat >> word)
        if (word == "btime" && stat >> word)
            return static_cast<std::time_t>(std::stoll(word));
    return 0;
}

} // namespace

bool IsProcessRunning(int pid)
{
    if (pid <= 0 || kill(pid, 0) != 0)
        return false;
    // A process that has ended but whose parent has not collected it yet (a
    // zombie) still answers kill(); its state in /proc says it has ended.
    const std::optional<ProcessState> process = ReadProcessState(pid);
    return !process || (process->state != 'Z' && process->state != 'X');
}

bool IsProcessRunningSince(int pid, std::chrono::system_clock::time_point time)
{
    if (!IsProcessRunning(pid))
        return false;
    const std::optional<ProcessState> process = ReadProcessState(pid);
    const std::time_t boot = BootTime();
    const long ticks = sysconf(_SC_CLK_TCK);
    if (!process || boot == 0 || ticks <= 0)
        return true;
    // The boot time is told in whole seconds, and the clock may have been set
    // since: a start within a few seconds after `time` still counts.
    constexpr auto kSlack = std::chrono::seconds(3);
    const auto started = std::chrono::system_clock::from_time_t(boot)
        + std::chrono::milliseconds(process->startTicks * 1000 / static_cast<unsigned long long>(ticks));
    return started <= time + kSlack;
}

std::string OwnProgramPath()
{
    std::error_code error;
    auto path = std::filesystem::read_symlink("/proc/self/exe", error);
    return error ? std::string() : path.string();
}

std::string OwnProgramFolder()
{
    return std::filesystem::path(OwnProgramPath()).parent_path().string();
}

} // namespace platform
