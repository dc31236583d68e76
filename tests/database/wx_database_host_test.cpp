#include "database/wx_database_host.h"

#include <gtest/gtest.h>
#include <wx/frame.h>

#include <memory>

#include "tests/shell/fake_program_services.h"

namespace {

// Frames are destroyed, not deleted, once wxWidgets has seen them.
struct FrameCloser {
    void operator()(wxFrame* frame) const { frame->Destroy(); }
};

TEST(WxDatabaseHost, InTheProgramTheMainFrameTakesTheMessagesAndTheUnattendedFlag)
{
    FakeProgramServices program;
    std::unique_ptr<wxFrame, FrameCloser> frame(new wxFrame(nullptr, wxID_ANY, "main"));
    program.mainWindow = frame.get();
    program.clientRect = wxRect(0, 0, 640, 480);
    WxDatabaseHost host;

    EXPECT_EQ(host.MainWindow(), frame.get());
    wxRect rect;
    EXPECT_TRUE(host.MainClientRect(&rect));
    EXPECT_EQ(rect, program.clientRect);
    host.AddLogMessage("line");
    host.ShowStatusMessage("status");
    host.RefreshAllViews();
    host.CloseWebBrowser();
    EXPECT_EQ(program.calls,
        (std::vector<std::string> { "log: line", "status: status", "refresh: ", "close browser: " }));

    host.SetScheduledUpdateMode(true);
    EXPECT_TRUE(program.scheduled);
    program.scheduled = false;
    EXPECT_FALSE(host.IsScheduledUpdateMode());
}

TEST(WxDatabaseHost, BeforeTheMainFrameIsMadeNothingIsSentToIt)
{
    FakeProgramServices program;
    WxDatabaseHost host;
    EXPECT_EQ(host.MainWindow(), nullptr);
    // The line goes to the day log instead; the status pane still belongs to the program.
    host.AddLogMessage("line");
    host.RefreshAllViews();
    host.CloseWebBrowser();
    host.ShowStatusMessage("status");
    EXPECT_EQ(program.calls, std::vector<std::string> { "status: status" });
}

TEST(WxDatabaseHost, OutsideTheProgramItKeepsTheUnattendedFlagItself)
{
    WxDatabaseHost host;
    EXPECT_FALSE(host.IsScheduledUpdateMode());
    host.SetScheduledUpdateMode(true);
    EXPECT_TRUE(host.IsScheduledUpdateMode());
    std::string name = host.ApplicationName();
    EXPECT_EQ(name, "Kelvane");
}

} // namespace
