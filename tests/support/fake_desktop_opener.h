#pragma once
// The desktop's opener (xdg-open) replaced, for the life of the object, by one
// that notes what it is asked to open, one target a line, and opens nothing.

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "tests/support/scoped_env.h"
#include "tests/support/temp_dir.h"

namespace testsupport {

class FakeDesktopOpener {
public:
    FakeDesktopOpener();

    // What was opened so far, in order.
    std::vector<std::string> Opened() const;
    // The first target opened, once there is one, running `step` (a window
    // test's event pump) while it waits; empty when none came.
    std::string FirstOpened(const std::function<void()>& step) const;

private:
    TempDir m_dir;
    std::optional<ScopedEnv> m_path;
};

} // namespace testsupport
