// Starts wxWidgets once for the whole test program (on the X server that
// scripts/test provides), so window tests can make real windows. A failed wx
// check fails the test instead of opening a box nobody closes.
#include "tests/support/gtk_leak_suppressions.h"
#include <gtest/gtest.h>

#include <wx/app.h>
#include <wx/debug.h>
#include <wx/image.h>
#include <wx/init.h>

namespace {

void FailOnAssert(const wxString& file, int line, const wxString& function, const wxString& condition,
    const wxString& message)
{
    ADD_FAILURE_AT(file.utf8_str(), line) << "wx check failed in " << function << ": " << condition << " "
                                          << message;
}

class WxEnvironment : public ::testing::Environment {
public:
    void SetUp() override
    {
        static char name[] = "kelvane_tests";
        static char* argv[] = { name, nullptr };
        int argc = 1;
        wxApp::SetInstance(new wxApp);
        ASSERT_TRUE(wxEntryStart(argc, argv)) << "no display for the window tests";
        ASSERT_TRUE(wxTheApp->CallOnInit());
        wxSetAssertHandler(&FailOnAssert);
        if (!wxImage::FindHandler(wxBITMAP_TYPE_PNG))
            wxImage::AddHandler(new wxPNGHandler);
    }
    void TearDown() override { wxEntryCleanup(); }
};

const auto* const registered = ::testing::AddGlobalTestEnvironment(new WxEnvironment);

} // namespace

extern "C" const char* __lsan_default_suppressions()
{
    return GtkLeakSuppressions();
}
