// deps: kelvane_pricedata kelvane_platform
// Start-up of the Kelvane program to its first painted main window, on a
// database of 2,500 securities over 5,200 weekdays: the program runs as a
// child (on the display of DISPLAY, e.g. under xvfb-run) with private settings
// and tells it is painted by saving a snapshot of its window.
#include <benchmark/benchmark.h>

#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "bench/large_database.h"
#include "platform/messages.h"
#include "platform/process.h"
#include "platform/program_message.h"

// Times a child process from its spawn until its snapshot file appears, and repeats that for each
// iteration. The benchmark prepares one work folder with the price data, builds a fresh argument
// list and environment for every pass, polls for the snapshot, then posts a quit message to the
// endpoint derived from the data folder. That folder also goes on the command line, so both sides
// must use the same path.
extern char** environ;

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

const fs::path& WorkFolder()
{
    // The static initialiser runs once, so later calls return the same tree. The process id in the
    // name keeps two simultaneous runs apart.
    static const fs::path folder = [] {
        fs::path dir = fs::temp_directory_path() / ("kelvane-startup-bench-" + std::to_string(::getpid()));
        for (const char* sub : { "data", "home/config", "home/share", "run" })
            fs::create_directories(dir / sub);
        // The XDG rules require a runtime folder that its owner alone can access.
        fs::permissions(dir / "run", fs::perms::owner_all);
        return dir;
    }();
    return folder;
}

std::vector<std::string> ProgramEnvironment(const fs::path& work, const fs::path& snapshot)
{
    std::vector<std::string> environment { "HOME=" + (work / "home").string(),
        "XDG_CONFIG_HOME=" + (work / "home/config").string(),
        "XDG_DATA_HOME=" + (work / "home/share").string(), "XDG_RUNTIME_DIR=" + (work / "run").string(),
        "KELVANE_REGISTRY=" + (work / "registry.sqlite").string(), "KELVANE_SNAPSHOT=" + snapshot.string() };
    for (char** entry = environ; *entry; ++entry) {
        const std::string text = *entry;
        const std::string name = text.substr(0, text.find('='));
        // Inherited values of the names set above are dropped, as a second HOME entry could
        // compete with the private one. Others pass: "DISPLAY=:99" is cut to the name "DISPLAY"
        // and kept.
        if (name != "HOME" && name.rfind("XDG_", 0) != 0 && name.rfind("KELVANE_", 0) != 0)
            environment.push_back(text);
    }
    return environment;
}

// The result points into the strings themselves, so the vector passed in must outlive it and stay
// unchanged until the spawn.
std::vector<char*> Pointers(std::vector<std::string>& texts)
{
    std::vector<char*> pointers;
    for (std::string& text : texts)
        pointers.push_back(text.data());
    // posix_spawn finds the end of both arrays by this null entry.
    pointers.push_back(nullptr);
    return pointers;
}

void BM_StartupToPaintedWindow(benchmark::State& state)
{
    if (!std::getenv("DISPLAY")) {
        state.SkipWithError("needs a display (run under xvfb-run)");
        return;
    }
    const fs::path work = WorkFolder();
    const fs::path data = work / "data";
    if (!fs::exists(data / "kvprices.cache"))
        WriteLargeDatabase(data);
    const std::string program
        = (fs::path(platform::OwnProgramFolder()).parent_path() / "bin/kelvane").string();
    const fs::path snapshot = work / "painted.png";
    const std::string endpoint = platform::EndpointName({ "Kelvane", data.string() });
    for (auto _ : state) {
        // A snapshot left by the previous pass would end the wait below at once.
        fs::remove(snapshot);
        std::vector<std::string> arguments { program, "/DataFolder:" + data.string() };
        std::vector<std::string> environment = ProgramEnvironment(work, snapshot);
        auto argv = Pointers(arguments);
        auto envp = Pointers(environment);
        pid_t pid = -1;
        const auto start = Clock::now();
        if (posix_spawn(&pid, program.c_str(), nullptr, nullptr, argv.data(), envp.data()) != 0) {
            state.SkipWithError("the kelvane program is not built");
            return;
        }
        // Polling adds about 2 ms at most to a normal reading; the wait gives up after 60 seconds.
        while (!fs::exists(snapshot) && Clock::now() - start < std::chrono::seconds(60))
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        // Taken before the quit message, so shutdown is not part of the time.
        state.SetIterationTime(std::chrono::duration<double>(Clock::now() - start).count());
        platform::PostProgramMessage(endpoint, platform::message_id::Quit);
        // Allows about 10 seconds for the exit, 200 waits of 50 ms. With WNOHANG, waitpid gives 0
        // while the child still runs and its pid once it has ended.
        for (int i = 0; i < 200 && waitpid(pid, nullptr, WNOHANG) != pid; ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        kill(pid, SIGKILL);
        waitpid(pid, nullptr, WNOHANG);
    }
}
// Manual time makes the report use the value from SetIterationTime, leaving out the setup and
// shutdown of each pass.
BENCHMARK(BM_StartupToPaintedWindow)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

} // namespace
