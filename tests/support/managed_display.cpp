#include "tests/support/managed_display.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <sstream>

namespace testsupport {

namespace {

constexpr const char* kServer = "/usr/bin/Xvfb";
constexpr const char* kManager = "/usr/bin/openbox";

} // namespace

bool ManagedDisplay::Available()
{
    return std::filesystem::exists(kServer) && std::filesystem::exists(kManager);
}

ManagedDisplay::ManagedDisplay()
{
    if (!Available())
        return;
    // The server picks a free display itself and writes its number (-displayfd).
    const std::string number = m_folder.File("display");
    const std::string serverLog = m_folder.File("server.txt");
    m_server = std::make_unique<RunningProgram>("/bin/sh",
        std::vector<std::string> { "-c",
            std::string("exec ") + kServer + " -displayfd 3 -noreset -r -nolisten tcp -screen 0 1280x1024x24 3>'"
                + number + "' 2>'" + serverLog + "'" });
    const bool numbered = Eventually([&] {
        std::istringstream lines(m_folder.Read("display"));
        std::string line;
        if (std::getline(lines, line) && !line.empty() && line.find_first_not_of("0123456789") == std::string::npos)
            m_name = ":" + line;
        return !m_name.empty();
    });
    if (!numbered)
        return;
    const std::string ready = m_folder.File("manager-ready");
    m_manager = std::make_unique<RunningProgram>("/bin/sh",
        std::vector<std::string> { "-c",
            std::string("exec ") + kManager + " --startup 'touch \"" + ready + "\"' 2>'"
                + m_folder.File("manager.txt") + "'" },
        std::vector<std::string> { Environment() });
    m_ready = Eventually([&] { return std::filesystem::exists(ready); });
}

ManagedDisplay::~ManagedDisplay()
{
    if (m_manager)
        m_manager->Stop();
    if (m_server)
        m_server->Stop();
}

std::string ManagedDisplay::Errors() const
{
    std::string text;
    for (const char* name : { "server.txt", "manager.txt" })
        if (std::filesystem::exists(m_folder.File(name)))
            text += m_folder.Read(name);
    return text;
}

bool ManagedDisplay::CanDrive()
{
    return std::system("command -v xdotool >/dev/null 2>&1") == 0;
}

std::string ManagedDisplay::Run(const std::string& command) const
{
    std::string text;
    if (std::FILE* pipe = popen(("DISPLAY=" + m_name + " " + command + " 2>/dev/null").c_str(), "r")) {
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
    for (std::string window; windows >> window;)
        if (Xdotool("getwindowname " + window) == title + "\n")
            titled.push_back(window);
    return titled;
}

void ManagedDisplay::PressKeys(const std::string& window, const std::string& keys) const
{
    Xdotool("windowactivate --sync " + window + " key " + keys);
}

} // namespace testsupport
