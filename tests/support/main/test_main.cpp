// Every test program's entry. A program of window tests first starts a virtual
// X server of its own and shows its windows there, so that test programs run
// side by side (and the tests ctest runs one per process) never share a screen:
// no test's window takes another's keys, pointer or focus. The programs a test
// starts inherit the display. Listing the tests needs none. There, every
// critical or warning of the toolkit fails a test (toolkit_fault_check.h).
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <optional>

#ifdef KELVANE_OWN_DISPLAY
#include "tests/support/main/toolkit_fault_check.h"
#include "tests/support/virtual_display.h"
#endif

int main(int argc, char** argv)
{
    ::testing::InitGoogleTest(&argc, argv);
#ifdef KELVANE_OWN_DISPLAY
    std::optional<testsupport::VirtualDisplay> display;
    std::optional<testsupport::ToolkitFaultCheck> toolkitFaults;
    if (!GTEST_FLAG_GET(list_tests)) {
        display.emplace();
        if (!display->Ready()) {
            std::fprintf(stderr, "no display for the window tests: %s\n", display->Errors().c_str());
            return 1;
        }
        setenv("DISPLAY", display->Name().c_str(), 1);
        unsetenv("XAUTHORITY");
        // Nor do the tests' programs look for what the display has not: a
        // session bus to save the toolkit's own settings (a file chooser's
        // folder) through dconf, and GL for a web view to draw with.
        setenv("GSETTINGS_BACKEND", "memory", 1);
        setenv("WEBKIT_DISABLE_COMPOSITING_MODE", "1", 1);
        toolkitFaults.emplace();
    }
#endif
    const int result = RUN_ALL_TESTS();
#ifdef KELVANE_OWN_DISPLAY
    if (toolkitFaults && !toolkitFaults->NoneOutsideTests())
        return 1;
#endif
    return result;
}
