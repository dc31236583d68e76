/*
 * Runs a window manager on a virtual X display and drives the windows there through shell
 * commands. The constructor starts the manager once the server is ready, then waits for a file
 * that the manager's startup command touches. Window queries and input go through Run, which puts
 * DISPLAY before the command and returns its output, so window ids stay text and are compared as
 * strings. Keys and clicks pass through Activate first and are dropped when it fails.
 */
#include "tests/support/managed_display.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <string>

namespace testsupport {

namespace {

constexpr const char* kManager = "/usr/bin/openbox";

} // namespace

bool ManagedDisplay::Available()
{
    return VirtualDisplay::Available() && std::filesystem::exists(kManager);
}

ManagedDisplay::ManagedDisplay(const std::string& screen)
    : m_server(screen)
{
    if (!Available() || !m_server.Ready())
        return;
    const std::string ready = m_folder.File("manager-ready");
    // The exec replaces the shell with the manager, so the process held here is the manager itself
    // and Stop's signal reaches it.
    m_manager = std::make_unique<RunningProgram>("/bin/sh",
        std::vector<std::string> { "-c",
            std::string("exec ") + kManager + " --startup 'touch \"" + ready + "\"' 2>'"
                + m_folder.File("manager.txt") + "'" },
        std::vector<std::string> { Environment() });
    m_ready = Eventually([&] { return std::filesystem::exists(ready); });
}

ManagedDisplay::~ManagedDisplay()
{
    // Null when the constructor returned early. The manager ends here, while the server, a member
    // destroyed after this body, still runs.
    if (m_manager)
        m_manager->Stop();
}

std::string ManagedDisplay::Errors() const
{
    return m_server.Errors() + m_folder.Read("manager.txt");
}

bool ManagedDisplay::CanDrive()
{
    return std::system("command -v xdotool >/dev/null 2>&1") == 0;
}

std::string ManagedDisplay::Run(const std::string& command) const
{
    std::string text;
    if (std::FILE* pipe = popen(("DISPLAY=" + Name() + " " + command + " 2>/dev/null").c_str(), "r")) {
        char buffer[256];
        for (size_t n; (n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;)
            text.append(buffer, n);
        pclose(pipe);
    }
    return text;
}

std::vector<std::string> ManagedDisplay::ShownWindows(pid_t pid, const std::string& title) const
{
    std::vector<std::string> titled;
    std::istringstream windows(Xdotool("search --onlyvisible --pid " + std::to_string(pid)));
    // xdotool ends the name with a newline; comparing it too keeps the match exact, so "Open" does
    // not take "Open file".
    for (std::string window; windows >> window;)
        if (Xdotool("getwindowname " + window) == title + "\n")
            titled.push_back(window);
    return titled;
}

bool ManagedDisplay::IsShown(const std::string& window) const
{
    std::istringstream windows(Xdotool("search --onlyvisible --name ''"));
    for (std::string shown; windows >> shown;)
        if (shown == window)
            return true;
    return false;
}

bool ManagedDisplay::Activate(const std::string& window) const
{
    // Not xdotool's own wait (windowactivate --sync): a window hidden but not
    // yet destroyed, such as a box that an earlier press has just answered,
    // holds it 15 s, and then it types the keys into whatever has the focus.
    Xdotool("windowactivate " + window);
    const auto active = [&] { return Xdotool("getactivewindow") == window + "\n"; };
    // The wait also ends when the window goes away; asking active() again tells the two outcomes
    // apart.
    return Eventually([&] { return active() || !IsShown(window); }) && active();
}

void ManagedDisplay::PressKeys(const std::string& window, const std::string& keys) const
{
    if (Activate(window))
        Xdotool("key " + keys);
}

void ManagedDisplay::Click(const std::string& window, int x, int y) const
{
    if (Activate(window))
        Xdotool("mousemove --window " + window + " " + std::to_string(x) + " " + std::to_string(y) + " click 1");
}

} // namespace testsupport
