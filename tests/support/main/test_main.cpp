// Every test program's entry. A program of window tests first starts a virtual
// X server of its own and shows its windows there, so that test programs run
// side by side (and the tests ctest runs one per process) never share a screen:
// no test's window takes another's keys, pointer or focus. The programs a test
// starts inherit the display. Listing the tests needs none.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <optional>

#ifdef KELVANE_OWN_DISPLAY
#include "tests/support/virtual_display.h"
#endif

int main(int argc, char** argv)
{
    ::testing::InitGoogleTest(&argc, argv);
#ifdef KELVANE_OWN_DISPLAY
    std::optional<testsupport::VirtualDisplay> display;
    if (!GTEST_FLAG_GET(list_tests)) {
        display.emplace();
        if (!display->Ready()) {
            std::fprintf(stderr, "no display for the window tests: %s\n", display->Errors().c_str());
            return 1;
        }
        setenv("DISPLAY", display->Name().c_str(), 1);
        unsetenv("XAUTHORITY");
    }
#endif
    return RUN_ALL_TESTS();
}
