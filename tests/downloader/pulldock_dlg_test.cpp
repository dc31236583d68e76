/*
 * Runs the downloader's main dialog through its real modal loop and checks what it shows, how it
 * closes and the log it leaves. ShowModal blocks, so a test that shows the dialog first queues its
 * steps with CallAfter; they run once the loop turns, and what they capture is checked after it
 * returns. Those steps must end the dialog, or the test hangs in ShowModal. The data folder comes
 * from a fixture that passes a temporary directory as a command-line switch.
 */
#include "downloader/pulldock_dlg.h"

#include <gtest/gtest.h>

#include <filesystem>

#include <wx/app.h>
#include <wx/checkbox.h>
#include <wx/datetime.h>
#include <wx/listbox.h>
#include <wx/msgdlg.h>
#include <wx/spinctrl.h>
#include <wx/timer.h>
#include <wx/utils.h>

#include "downloader/downloader_folders.h"
#include "downloader/program_version.h"
#include "downloader/pulldock_about_dlg.h"
#include "downloader/pulldock_command_line.h"
#include "downloader/pulldock_ids.h"
#include "downloader/pulldock_settings.h"
#include "platform/process.h"
#include "platform/program_message.h"
#include "tests/support/modal_dialog_script.h"
#include "tests/support/temp_dir.h"
#include "tests/support/wx_screenshot.h"
#include "tests/support/wx_window_driving.h"

namespace {

using testsupport::ScreenshotPath;
using testsupport::SaveScreenshot;
using testsupport::TempDir;

class PulldockDlgTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        SetPulldockArguments({ "/DataFolder:\"" + m_data.Path().string() + "\"" });
        // The first test expects the Minutes control to show 20 with 5 stored here, so it also
        // pins down that a stored 5 is not shown as it stands.
        SetPulldockSetting(pulldock_setting::TimerMinutes, 5);
        // Both switches are written out so that values left in the settings cannot decide what a
        // dialog does when it opens.
        SetPulldockSetting(pulldock_setting::GetLatestContinuously, 0);
        SetPulldockSetting(pulldock_setting::LatestAtStartup, 0);
    }
    void TearDown() override
    {
        SetPulldockArguments({});
        // Closing a dialog already gives the folder up, as the first test checks; clearing it here
        // covers a test that ends without closing one, so the next test does not inherit a deleted
        // folder.
        SetCommandLineDataFolder(nullptr);
    }

    TempDir m_data;
};

TEST_F(PulldockDlgTest, OpensWithItsControlsAndClosesOnEscapeWritingTheLog)
{
    CPulldockDlg dialog(nullptr);
    std::string screenshot;
    bool shotSaved = false;
    dialog.CallAfter([&] {
        EXPECT_EQ(dialog.GetTitle(), "Pulldock");
        EXPECT_EQ(dynamic_cast<wxSpinCtrl*>(dialog.FindWindow(pulldock_id::Minutes))->GetValue(), 20);
        EXPECT_FALSE(dialog.FindWindow(pulldock_id::StopLatest)->IsEnabled());
        EXPECT_TRUE(dialog.FindWindow(pulldock_id::DownloadEndOfDay)->IsEnabled());
        screenshot = ScreenshotPath("pulldock_main_dialog");
        shotSaved = SaveScreenshot(dialog, screenshot);
        // The key event is handed straight to the dialog, so the test needs neither keyboard focus
        // nor a real key press.
        wxKeyEvent escape(wxEVT_CHAR_HOOK);
        escape.m_keyCode = WXK_ESCAPE;
        dialog.ProcessWindowEvent(escape);
    });
    EXPECT_EQ(dialog.ShowModal(), wxID_CANCEL);
    EXPECT_TRUE(shotSaved) << screenshot;

    const std::string log = m_data.Read("temp/PulldockLastRunListWindow.txt");
    // rfind with position 0 matches only at the very start, so this is a prefix test: the folder
    // line must come first, and whatever follows it is accepted.
    EXPECT_EQ(log.rfind("Using command line specified data folder: " + m_data.Path().string() + "\n", 0), 0u)
        << log;
    EXPECT_EQ(GetCommandLineDataFolder(), nullptr) << "the folder is given up on closing";
}

// Brought forward by another program (a refused second downloader, the main
// program before a request), the window comes to the front and no more: its
// start-up (the switches, their work, the first lines of its list) ran once.
TEST_F(PulldockDlgTest, BroughtForwardItDoesNotStartAgain)
{
    CPulldockDlg dialog(nullptr);
    dialog.CallAfter([&] {
        dialog.OnProgramMessage(platform::message_id::Raise);
        dialog.OnProgramMessage(platform::message_id::Raise);
        // Escape is queued from inside the first callback, so work that the two Raise messages
        // queue themselves runs before the dialog closes.
        dialog.CallAfter([&] {
            wxKeyEvent escape(wxEVT_CHAR_HOOK);
            escape.m_keyCode = WXK_ESCAPE;
            dialog.ProcessWindowEvent(escape);
        });
    });
    EXPECT_EQ(dialog.ShowModal(), wxID_CANCEL);
    const std::string log = m_data.Read("temp/PulldockLastRunListWindow.txt");
    // The whole log is compared, not just its beginning: a second start-up would repeat the folder
    // line and fail here.
    EXPECT_EQ(log, "Using command line specified data folder: " + m_data.Path().string() + "\n");
}

// "Close Pulldock after getting latest price data" closes the way the other closes do.
// A run's lines name securities and files, which may hold "&".
TEST_F(PulldockDlgTest, StatusAndProgressLinesShowNamesAsWritten)
{
    CPulldockDlg dialog(nullptr);
    dialog.SetStatusText("Getting latest prices for M&G Holdings", false);
    dialog.SetProgressText("R&D plc: 12 days of data", false);
    // GetLabelText drops mnemonic markers, so a label set to the raw "M&G" would read back as
    // "MG". Getting "M&G" back means the dialog escaped the ampersand, as "M&&G", when it set the
    // label.
    const auto shown = [&dialog](int id) {
        return static_cast<wxControl*>(dialog.FindWindow(id))->GetLabelText().ToStdString();
    };
    EXPECT_EQ(shown(pulldock_id::StatusLine), "Getting latest prices for M&G Holdings");
    EXPECT_EQ(shown(pulldock_id::ProgressLine), "R&D plc: 12 days of data");
}

TEST_F(PulldockDlgTest, ClosingAfterTheLatestPricesWritesTheLog)
{
    CPulldockDlg dialog(nullptr);
    // What the window's quit timer (id 3), started by that setting, delivers.
    wxTimer quitTimer(&dialog, 3);
    dialog.CallAfter([&] {
        // The event takes its id, 3, from the timer it is built from, which is how the dialog
        // recognises it. The timer itself is never started, so there is nothing to wait for.
        wxTimerEvent tick(quitTimer);
        dialog.ProcessWindowEvent(tick);
    });
    EXPECT_EQ(dialog.ShowModal(), wxID_CANCEL);
    EXPECT_TRUE(std::filesystem::exists(m_data.File("temp/PulldockLastRunListWindow.txt")));
}

// The window's title and its About box give the program's one version.
TEST_F(PulldockDlgTest, AboutBoxNamesTheProgramAndItsVersion)
{
    CPulldockDlg dialog(nullptr);
    int major = 0;
    int minor = 0;
    ASSERT_TRUE(GetProgramVersionNumbers(&major, &minor, nullptr, nullptr));
    EXPECT_EQ(dialog.FindWindow(pulldock_id::Title)->GetLabel().ToStdString(),
        "Kelvane Data Downloader " + std::to_string(major) + "." + std::to_string(minor));
    std::string title;
    std::string versionLine;
    // Order matters here: opening the About box blocks inside ProcessWindowEvent, so the callback
    // that reads and closes it must be queued first. The box's own modal loop then runs it, and
    // only after that does the outer callback go on to end the main dialog.
    dialog.CallAfter([&] {
        // Looked at while the About box is open over the window.
        dialog.CallAfter([&] {
            for (wxWindow* window : wxTopLevelWindows)
                if (auto* about = dynamic_cast<CPulldockAboutDlg*>(window)) {
                    title = about->GetTitle().ToStdString();
                    versionLine
                        = about->FindWindow(CPulldockAboutDlg::kVersionTextId)->GetLabel().ToStdString();
                    about->EndModal(wxID_OK);
                }
        });
        wxCommandEvent about(wxEVT_MENU, pulldock_id::About);
        dialog.ProcessWindowEvent(about);
        dialog.EndModal(wxID_OK);
    });
    EXPECT_EQ(dialog.ShowModal(), wxID_OK);
    char version[64] = {};
    ASSERT_GT(GetProgramVersion(version, sizeof version, nullptr, 0), 0);
    EXPECT_EQ(title, "About Pulldock");
    EXPECT_EQ(versionLine, std::string("Pulldock (Kelvane Data Downloader) Version ") + version);
}

// The question about update files the main program has not applied yet is a
// run's box, captioned as the run's messages are; No stops the download.
TEST_F(PulldockDlgTest, WaitingUpdateFilesQuestionIsCaptionedInformation)
{
    m_data.Write("temp/keep.txt", "");
    // One file in the update folder gives the "1 update files" the question is expected to open
    // with.
    m_data.Write("update/pt/VOD.csv", "Date,Open,High,Low,Close,Volume\n2009-01-12,1,1,1,1,1\n");
    CPulldockDlg dialog(nullptr);
    std::string caption;
    std::string question;
    // The window itself is the first modal dialog the script meets.
    testsupport::ModalDialogScript script({ [](wxDialog&) {},
        [&](wxDialog& box) {
            caption = box.GetTitle().ToStdString();
            question = static_cast<wxMessageDialogBase&>(box).GetMessage().ToStdString();
            testsupport::PressEscape(box);
        } });
    dialog.CallAfter([&] {
        testsupport::PressButton(dialog, pulldock_id::DownloadEndOfDay);
        testsupport::PressEscape(dialog);
    });
    dialog.ShowModal();
    // The count covers the main dialog and the question. It is an ASSERT because caption and
    // question stay empty if the second step never ran.
    ASSERT_EQ(script.Played(), 2u);
    EXPECT_EQ(caption, "Information");
    EXPECT_EQ(question.rfind("There are already 1 update files in the update folder.\n", 0), 0u) << question;
    // Turning the question down must leave the waiting file where it was.
    EXPECT_TRUE(std::filesystem::exists(m_data.File("update/pt/VOD.csv")));
}

TEST_F(PulldockDlgTest, EnterDoesNotClose)
{
    CPulldockDlg dialog(nullptr);
    bool stillShown = false;
    dialog.CallAfter([&] {
        wxKeyEvent enter(wxEVT_CHAR_HOOK);
        enter.m_keyCode = WXK_RETURN;
        dialog.ProcessWindowEvent(enter);
        // The check waits for another turn of the loop, so a close set off by Enter would have
        // taken effect by then. The return value alone could not tell, since an Enter that
        // accepted the dialog would give wxID_OK too.
        dialog.CallAfter([&] {
            stillShown = dialog.IsShown();
            dialog.EndModal(wxID_OK);
        });
    });
    EXPECT_EQ(dialog.ShowModal(), wxID_OK);
    EXPECT_TRUE(stillShown);
}

} // namespace
