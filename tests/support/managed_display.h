#pragma once
// A virtual display of its own with a stacking window manager on it: the tests'
// shared display has none, and some faults show only under one (a window held
// back until the manager knows its frame, a box stacked under another window).
// Its own server keeps the other tests' windows where they are.

#include <memory>
#include <string>

#include "tests/support/running_program.h"
#include "tests/support/temp_dir.h"

namespace testsupport {

class ManagedDisplay {
public:
    // Whether the server and the window manager are installed.
    static bool Available();

    // Starts both and waits until the manager runs.
    ManagedDisplay();
    ~ManagedDisplay();
    ManagedDisplay(const ManagedDisplay&) = delete;
    ManagedDisplay& operator=(const ManagedDisplay&) = delete;

    bool Ready() const { return m_ready; }
    // ":n", for DISPLAY.
    const std::string& Name() const { return m_name; }
    // "DISPLAY=:n", for a program's environment.
    std::string Environment() const { return "DISPLAY=" + m_name; }
    // What the server and the manager said, for a failure's message.
    std::string Errors() const;

private:
    TempDir m_folder;
    std::unique_ptr<RunningProgram> m_server;
    std::unique_ptr<RunningProgram> m_manager;
    std::string m_name;
    bool m_ready = false;
};

} // namespace testsupport
