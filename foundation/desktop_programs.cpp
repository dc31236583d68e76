/*
 * Looks programs up on a search path and starts them through the platform layer, turning each
 * failure into a sentence for the user. An empty string means success in the functions that
 * explain and "not found" in those that search. Opening a target can fail twice: at once, which
 * the return value tells, or after the opener has started, which reaches the caller through a
 * callback with the opener's exit status.
 */
#include "foundation/desktop_programs.h"

#include <unistd.h>

#include <cstdlib>
#include <sstream>

#include "platform/process.h"

namespace {

constexpr const char* kOpener = "xdg-open";
constexpr int kNotFoundStatus = 2;
// The usual calculators of the desktops, the one of the default desktop first.
constexpr const char* kCalculators[]
    = { "gnome-calculator", "kcalc", "mate-calc", "galculator", "qalculate-gtk", "xcalc" };

} // namespace

std::string FindProgramOnPath(const std::string& name, const std::string& searchPath)
{
    std::istringstream folders(searchPath);
    std::string folder;
    while (std::getline(folders, folder, ':')) {
        // An empty entry, as in "/usr/bin::/bin", stands for the current folder by PATH
        // convention. An empty searchPath has no entries at all, so nothing is found.
        const std::string path = (folder.empty() ? std::string(".") : folder) + "/" + name;
        if (access(path.c_str(), X_OK) == 0)
            return path;
    }
    return {};
}

std::string FindProgramOnPath(const std::string& name)
{
    const char* path = std::getenv("PATH");
    return FindProgramOnPath(name, path ? path : "");
}

std::string FindCalculator()
{
    // The order of the table decides which one wins when several are installed.
    for (const char* name : kCalculators)
        if (std::string path = FindProgramOnPath(name); !path.empty())
            return path;
    return {};
}

std::string OpenerEndedText(const std::string& target, const std::string& what, int status)
{
    if (status == 0)
        return {};
    // The opener's own statuses: 2 the file is not there, 3 no program can open it.
    if (status == kNotFoundStatus)
        return "Could not open " + what + ": " + target + " was not found.";
    if (status == 3)
        return "Could not open " + what + " (" + target
            + "): the desktop has no program that opens it.\nInstall one (a web browser opens pages), then try "
              "again.";
    return "Could not open " + what + " (" + target + "): the desktop's opener (" + kOpener
        + ") failed with status " + std::to_string(status) + ".";
}

std::string OpenWithDesktopOrExplain(const std::string& target, const std::string& what,
    std::function<void(const std::string& problem)> laterProblem)
{
    // Stays empty when the caller gave no laterProblem, so a late failure is then told to nobody.
    std::function<void(int)> whenEnded;
    if (laterProblem)
        whenEnded = [target, what, laterProblem = std::move(laterProblem)](int status) {
            // Success gives an empty text, so laterProblem hears of failures only.
            if (const std::string problem = OpenerEndedText(target, what, status); !problem.empty())
                laterProblem(problem);
        };
    if (platform::OpenWithDesktopThen(target, std::move(whenEnded)))
        return {};
    // The start has already failed here; the checks from here on only find the most helpful
    // reason, a missing opener first.
    if (FindProgramOnPath(kOpener).empty())
        return "Could not open " + what + ": the desktop's opener (" + kOpener
            + ") is not installed.\nInstall the package xdg-utils (sudo apt-get install xdg-utils), then try "
              "again.";
    // No usable argument for the target is reported with the same words as the opener's own "not
    // there" status.
    if (platform::DesktopOpenArgument(target).empty())
        return OpenerEndedText(target, what, kNotFoundStatus);
    return "Could not open " + what + " (" + target + ").";
}

std::string StartCalculatorOrExplain()
{
    const std::string calculator = FindCalculator();
    if (calculator.empty())
        return "No calculator is installed.\nInstall one of the desktop's calculators, for example the "
               "package "
               "gnome-calculator (sudo apt-get install gnome-calculator), then try again.";
    // FindCalculator gave a full path, so the program started is the very one that was found.
    if (!platform::StartProgram(calculator, {}))
        return "The calculator " + calculator + " could not be started.";
    return {};
}
