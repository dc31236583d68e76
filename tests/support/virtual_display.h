#pragma once
// A virtual X server of its own, ended with the object (or with the process
// that started it, however that ends). Window tests each run on one, so that no
// other test's window takes their keys, pointer or focus.

#include <sys/types.h>

#include <string>

#include "tests/support/temp_dir.h"

namespace testsupport {

class VirtualDisplay {
public:
    // Whether the server is installed.
    static bool Available();

    // Starts the server, its screen "<width>x<height>", and waits until it
    // takes connections.
    explicit VirtualDisplay(const std::string& screen = "1280x1024");
    ~VirtualDisplay();
    VirtualDisplay(const VirtualDisplay&) = delete;
    VirtualDisplay& operator=(const VirtualDisplay&) = delete;

    bool Ready() const { return !m_name.empty(); }
    // ":n", for DISPLAY.
    const std::string& Name() const { return m_name; }
    // What the server said, for a failure's message.
    std::string Errors() const { return m_folder.Read("server.txt"); }

private:
    TempDir m_folder;
    pid_t m_pid = -1;
    std::string m_name;
};

} // namespace testsupport
