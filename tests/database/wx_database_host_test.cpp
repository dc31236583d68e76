#include "database/wx_database_host.h"

#include <gtest/gtest.h>
#include <wx/frame.h>

#include <filesystem>
#include <memory>

#include "foundation/registry_helpers.h"
#include "platform/registry.h"
#include "pricedata/price_data_library.h"
#include "shell/ok_cancel_prompt.h"
#include "shell/settings_table.h"
#include "tests/shell/fake_program_services.h"
#include "tests/support/temp_dir.h"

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
    testsupport::TempDir data;
    std::filesystem::create_directories(data.File("gone"));
    ASSERT_TRUE(SetDataDirectory(data.File("gone").c_str()));
    host.AddLogMessage("line");
    EXPECT_TRUE(std::filesystem::exists(GetDayLogFile()));
    // A data folder removed since (by the user, by an earlier test) stays gone.
    std::filesystem::remove_all(data.File("gone"));
    host.AddLogMessage("line");
    EXPECT_FALSE(std::filesystem::exists(data.File("gone")));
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

// The update notices are the program's own note with its Help button and
// check box, not a plain box: the silenced bit is the only way to stop them.
TEST(WxDatabaseHost, NoticesAskWithTheCheckBoxNoteAndItsBitSilencesThem)
{
    platform::DeleteRegistryValue(platform::RegistryHive::CurrentUser, kKelvaneSettingsKey, "MessageBoxFlags");
    std::vector<OkCancelCheckRequest> asked;
    SetOkCancelCheckAsker([&](const OkCancelCheckRequest& request) {
        asked.push_back(request);
        return OkCancelCheckAnswer { true, true };
    });
    WxDatabaseHost host;
    for (int round = 0; round < 2; ++round)
        EXPECT_EQ(host.OkCancelWithDontAskAgain(
                      1, nullptr, "Information", "No update files", 0x02, true, "/KelvaneHtmlHelpFiles/dataupdate.html"),
            1);
    SetOkCancelCheckAsker({});
    ASSERT_EQ(asked.size(), 1U);
    EXPECT_EQ(asked[0].title, "Information");
    EXPECT_EQ(asked[0].message, "No update files");
    EXPECT_EQ(asked[0].helpTopic, "/KelvaneHtmlHelpFiles/dataupdate.html");
    EXPECT_TRUE(asked[0].wide);
    EXPECT_TRUE(asked[0].noCancel);
    EXPECT_FALSE(asked[0].hideCheckBox);
    int flags = 0;
    GetRegValueInt(HKEY_CURRENT_USER, kKelvaneSettingsKey, "MessageBoxFlags", &flags);
    EXPECT_EQ(flags, 0x02);
}

} // namespace
