// Starts wxWidgets once for the whole test program (on the X server that
// scripts/test provides), so window tests can make real windows.
#include <gtest/gtest.h>

#include <wx/app.h>
#include <wx/image.h>
#include <wx/init.h>

namespace {

class WxEnvironment : public ::testing::Environment {
public:
    void SetUp() override
    {
        static char name[] = "test_downloader";
        static char* argv[] = { name, nullptr };
        int argc = 1;
        wxApp::SetInstance(new wxApp);
        ASSERT_TRUE(wxEntryStart(argc, argv)) << "no display for the window tests";
        ASSERT_TRUE(wxTheApp->CallOnInit());
        wxImage::AddHandler(new wxPNGHandler);
    }
    void TearDown() override { wxEntryCleanup(); }
};

const auto* const registered = ::testing::AddGlobalTestEnvironment(new WxEnvironment);

} // namespace
