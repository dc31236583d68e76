// Starts wxWidgets once for the whole test program (on the X server that
// scripts/test provides), so window tests can make real windows.
#include "tests/support/gtk_leak_suppressions.h"
#include <gtest/gtest.h>

#include <wx/app.h>
#include <wx/init.h>

namespace {

class WxEnvironment : public ::testing::Environment {
public:
    void SetUp() override
    {
        static char name[] = "test_foundation_ui";
        static char* argv[] = { name, nullptr };
        int argc = 1;
        wxApp::SetInstance(new wxApp);
        ASSERT_TRUE(wxEntryStart(argc, argv)) << "no display for the window tests";
        ASSERT_TRUE(wxTheApp->CallOnInit());
    }
    void TearDown() override { wxEntryCleanup(); }
};

const auto* const registered = ::testing::AddGlobalTestEnvironment(new WxEnvironment);

} // namespace

extern "C" const char* __lsan_default_suppressions()
{
    return GtkLeakSuppressions();
}
