/*
 * Checks how the program and its downloader, Pulldock, learn of newer versions and tell the user.
 * The first tests call the message builders directly with fixed version numbers. The others run
 * against a local fixture server: Offer sets what its two version pages answer and points the
 * server setting at it, UseDownloader sets which downloader file is looked at, and the notices
 * then appear as real windows that Notes collects. Those tests need OpenMainWindow before any
 * notice is shown, and TearDown replaces the settings and removes the window.
 */
#include "app/version_checks.h"

#include <gtest/gtest.h>

#include <wx/app.h>
#include <wx/frame.h>

#include <algorithm>

#include "app/kelvane_database_host.h"
#include "app/pulldock_launcher.h"
#include "app/transient_message_window.h"
#include "downloader/pulldock_version.h"
#include "foundation/pulldock_setting_names.h"
#include "foundation/registry_helpers.h"
#include "shell/settings_helpers.h"
#include "shell/settings_table.h"
#include "tests/app/version_block_bytes.h"
#include "tests/support/built_programs.h"
#include "tests/support/fixture_server.h"
#include "tests/support/temp_dir.h"
#include "tests/support/wx_pump.h"

namespace {

TEST(VersionChecksTest, NoticesOnlyForAnOlderVersion)
{
    struct Case {
        VersionNumbers latest;
        VersionNumbers own;
        bool notice;
    };
    const Case cases[] = {
        { { 2, 6, 0, 0 }, { 2, 5, 1, 20 }, true },
        { { 2, 5, 1, 20 }, { 2, 6, 0, 0 }, false },
        { { 1, 0, 5, 0 }, { 1, 0, 5, 0 }, false },
    };
    // No lines means no notice. An equal version counts as not newer, as does an older one on the
    // server.
    for (const Case& c : cases) {
        EXPECT_EQ(NewerKelvaneNoticeLines(c.latest, c.own, "www.site").empty(), !c.notice);
        EXPECT_EQ(NewerPulldockNoticeLines(c.latest, c.own, "www.site").empty(), !c.notice);
    }
    const auto lines = NewerPulldockNoticeLines({ 2, 6, 0, 0 }, { 2, 5, 1, 20 }, "www.site");
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[1],
        "The latest version of Pulldock is 2.6.0.0 and the version of Pulldock that you have is 2.5.1.20.");
    EXPECT_EQ(lines[2], "you can get the latest version of Pulldock from www.site");
}

TEST(VersionChecksTest, HelpMenuCheckMessage)
{
    // Starts as true so that the second call has to clear it.
    bool newer = true;
    // 2.6.0.0 is newer than 2.5.1.20 although a*1000+b*100+c*10+d ranks it lower.
    EXPECT_EQ(SoftwareUpdateMessage({ 2, 6, 0, 0 }, { 2, 5, 1, 20 }, "www.site", &newer),
        "The latest version is 2.6.0.0 and this version is 2.5.1.20\nYou can get the latest version from "
        "www.site/downloads.html\nDo you want to download the latest version now?");
    EXPECT_TRUE(newer);
    EXPECT_EQ(SoftwareUpdateMessage({ 1, 0, 5, 0 }, { 1, 0, 5, 0 }, "www.site", &newer),
        "The latest version is 1.0.5.0 and this version is 1.0.5.0\nYou are running the latest version.");
    EXPECT_FALSE(newer);
}

// The maker's server, answering the two version pages as told.
class VersionServerTest : public ::testing::Test {
protected:
    // An ASSERT leaves only the function it stands in, so callers wrap this in
    // ASSERT_NO_FATAL_FAILURE to stop the test as well.
    void Offer(const char* kelvane, const char* pulldock)
    {
        server.Serve("/kvswvers20.php", 200, kelvane);
        server.Serve("/pulldockswvers20.php", 200, pulldock);
        ASSERT_EQ(
            SetRegValue(HKEY_CURRENT_USER, kKelvaneSettingsKey, "ServerHostName", server.Host().c_str()),
            ERROR_SUCCESS);
    }
    void UseDownloader(const std::string& path)
    {
        ASSERT_EQ(SetRegValue(HKEY_CURRENT_USER, kPulldockKey, "ApplicationPathPulldock", path.c_str()),
            ERROR_SUCCESS);
    }
    // A main window for the notices to show over.
    void OpenMainWindow()
    {
        m_frame = new wxFrame(nullptr, wxID_ANY, "Kelvane", wxPoint(0, 0), wxSize(600, 400));
        m_frame->Show();
        wxTheApp->SetTopWindow(m_frame);
    }
    // The notes not closed.
    static std::vector<CTransientMessageWindow*> Notes()
    {
        // wxWidgets may delete a closed top-level window later, from its pending list, and until
        // then it can still be in wxTopLevelWindows. Both conditions below keep such notes out of
        // the count.
        std::vector<CTransientMessageWindow*> notes;
        for (wxWindow* window : wxTopLevelWindows)
            if (auto* note = dynamic_cast<CTransientMessageWindow*>(window);
                note && !note->IsBeingDeleted() && !wxPendingDelete.Member(note))
                notes.push_back(note);
        return notes;
    }
    static void CloseNotes()
    {
        // Notes returns its own vector, so closing a window cannot disturb the list being walked.
        for (CTransientMessageWindow* note : Notes())
            note->Close();
    }
    void TearDown() override
    {
        // Both settings outlive the fixture; left alone, they would send a later test to this
        // test's server and downloader.
        SetRegValue(HKEY_CURRENT_USER, kKelvaneSettingsKey, "ServerHostName", "");
        SetRegValue(HKEY_CURRENT_USER, kPulldockKey, "ApplicationPathPulldock", "");
        if (m_frame) {
            // Cleared first, so the application does not keep a pointer to the frame that is
            // destroyed next.
            wxTheApp->SetTopWindow(nullptr);
            testsupport::DestroyAndPump(m_frame);
        }
    }

    // GoogleTest builds a new fixture for every test, so the request log and counts start empty
    // each time.
    testsupport::FixtureServer server;
    wxFrame* m_frame = nullptr;
};

TEST_F(VersionServerTest, LatestVersionComesFromTheServersPage)
{
    ASSERT_NO_FATAL_FAILURE(Offer("2,6,0,1", "garbage"));

    VersionNumbers v { 9, 9, 9, 9 };
    EXPECT_TRUE(GetLatestKelvaneVersion(&v.a, &v.b, &v.c, &v.d));
    EXPECT_EQ(FormatVersionWithDots(v), "2.6.0.1");
    EXPECT_EQ(server.Log().at(0).method, "POST");
    EXPECT_FALSE(GetLatestPulldockVersion(&v.a, &v.b, &v.c, &v.d));
    EXPECT_EQ(FormatVersionWithDots(v), "0.0.0.0");
}

// Every database update's notices ask the maker's server for the latest
// versions first (nothing else fills them): the program's notice and the
// downloader's show after each update that finds a newer one offered, in place
// of those of an earlier update still shown, which they would cover.
TEST_F(VersionServerTest, EachUpdatesNoticesAskTheServerForTheLatestVersions)
{
    ASSERT_NO_FATAL_FAILURE(Offer("2,6,0,0", "1,2,0,0"));
    testsupport::TempDir folder;
    const std::string pulldock = folder.Write(
        "pulldock", "#!/bin/sh\nexit 0\n" + testsupport::VersionBlockBytes("1,1,0,0", "notice"));
    ASSERT_NO_FATAL_FAILURE(UseDownloader(pulldock));
    OpenMainWindow();

    std::vector<CTransientMessageWindow*> earlier;
    for (int update = 1; update <= 2; ++update) {
        SCOPED_TRACE(update);
        CKelvaneDatabaseHost().ShowNewerVersionNotices();
        // The server counts over the whole test, so one request a round gives 1 and then 2.
        EXPECT_EQ(server.Requests("/kvswvers20.php"), update);
        EXPECT_EQ(server.Requests("/pulldockswvers20.php"), update);
        const std::vector<CTransientMessageWindow*> shown = Notes();
        EXPECT_EQ(shown.size(), 2u) << "the program's notice and the downloader's";
        // Only addresses are compared, so it does not matter that the earlier notes may be deleted
        // by now.
        for (CTransientMessageWindow* note : earlier)
            EXPECT_EQ(std::count(shown.begin(), shown.end(), note), 0) << "an earlier notice left under the new";
        earlier = shown;
    }
}

// The downloader as built carries its own version, which the main program
// reads from its executable: it is compatible, and the notice of a newer one
// tells the user which version is installed.
TEST_F(VersionServerTest, TheBuiltDownloadersVersionIsReadForTheCheckAndTheNotice)
{
    ASSERT_NO_FATAL_FAILURE(UseDownloader(testsupport::BuiltProgramPath("pulldock")));
    // The expected version comes from the constant compiled into this test, the other from the
    // built program file; the two must agree.
    VersionNumbers own;
    ASSERT_TRUE(ParseVersionText(kPulldockVersion, &own));
    VersionNumbers read;
    ASSERT_TRUE(GetPulldockVersion(&read.a, &read.b, &read.c, &read.d));
    EXPECT_EQ(FormatVersionWithDots(read), FormatVersionWithDots(own));
    EXPECT_TRUE(IsPulldockCompatible());
    OpenMainWindow();

    struct Case {
        const char* offered;
        bool notice;
    };
    // The same version offered back is not newer, so the second case expects no window.
    const Case cases[] = { { "9,0,0,0", true }, { kPulldockVersion, false } };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.offered);
        ASSERT_NO_FATAL_FAILURE(Offer("0,0,0,0", c.offered));
        // Removes the first case's note, which would otherwise be counted in the second.
        CloseNotes();
        CKelvaneDatabaseHost().ShowNewerVersionNotices();
        const std::vector<CTransientMessageWindow*> shown = Notes();
        // Has to stop the test on failure, because shown[0] is read below.
        ASSERT_EQ(shown.size(), c.notice ? 1u : 0u);
        if (c.notice) {
            ASSERT_EQ(shown[0]->Lines().size(), 3u);
            EXPECT_EQ(shown[0]->Lines()[1],
                "The latest version of Pulldock is 9.0.0.0 and the version of Pulldock that you have is "
                    + FormatVersionWithDots(own) + ".");
        }
    }
}

} // namespace
