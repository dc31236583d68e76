#pragma once
// A virtual display of its own with a stacking window manager on it: a test
// program's own display has none, and some faults show only under one (a window
// held back until the manager knows its frame, a box stacked under another
// window).

#include <sys/types.h>

#include <memory>
#include <string>
#include <vector>

#include "tests/support/running_program.h"
#include "tests/support/temp_dir.h"
#include "tests/support/virtual_display.h"

namespace testsupport {

class ManagedDisplay {
public:
    // Whether the server and the window manager are installed.
    static bool Available();

    // Starts both, the screen "<width>x<height>", and waits until the manager runs.
    explicit ManagedDisplay(const std::string& screen = "1280x1024");
    ~ManagedDisplay();
    ManagedDisplay(const ManagedDisplay&) = delete;
    ManagedDisplay& operator=(const ManagedDisplay&) = delete;

    bool Ready() const { return m_ready; }
    // ":n", for DISPLAY.
    const std::string& Name() const { return m_server.Name(); }
    // "DISPLAY=:n", for a program's environment.
    std::string Environment() const { return "DISPLAY=" + Name(); }
    // What the server and the manager said, for a failure's message.
    std::string Errors() const;

    // Whether xdotool, which the tests drive the windows with, is installed.
    static bool CanDrive();
    // What a shell command prints, run on this display.
    std::string Run(const std::string& command) const;
    // What xdotool prints, run with the arguments on this display.
    std::string Xdotool(const std::string& arguments) const { return Run("xdotool " + arguments); }
    // The process's shown windows of exactly that title, as xdotool names them
    // (its own search by name also matches windows without one).
    std::vector<std::string> ShownWindows(pid_t pid, const std::string& title) const;
    // Whether the window is on the screen (mapped and not hidden).
    bool IsShown(const std::string& window) const;
    // Types the keys into the window, as a user at the keyboard, once it is the
    // active one; nothing when it is no longer shown.
    void PressKeys(const std::string& window, const std::string& keys) const;
    // Clicks the window at that place of its own, as a user with the mouse,
    // once it is the active one; nothing when it is no longer shown.
    void Click(const std::string& window, int x, int y) const;

private:
    // Asks the window manager to make the window the active one; true once it is.
    bool Activate(const std::string& window) const;

    TempDir m_folder;
    VirtualDisplay m_server;
    std::unique_ptr<RunningProgram> m_manager;
    bool m_ready = false;
};

} // namespace testsupport
