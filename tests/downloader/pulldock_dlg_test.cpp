#include "downloader/pulldock_dlg.h"

#include <gtest/gtest.h>

#include <filesystem>

#include <wx/app.h>
#include <wx/bitmap.h>
#include <wx/checkbox.h>
#include <wx/datetime.h>
#include <wx/dcmemory.h>
#include <wx/dcscreen.h>
#include <wx/listbox.h>
#include <wx/spinctrl.h>
#include <wx/utils.h>

#include "downloader/downloader_folders.h"
#include "downloader/pulldock_command_line.h"
#include "downloader/pulldock_ids.h"
#include "downloader/pulldock_settings.h"
#include "platform/process.h"
#include "tests/support/temp_dir.h"

namespace {

using testsupport::TempDir;

// Where screenshots go: build/screenshots beside the test programs.
std::string ScreenshotPath(const std::string& name)
{
    const std::filesystem::path folder
        = std::filesystem::path(platform::OwnProgramFolder()) / ".." / "screenshots";
    std::filesystem::create_directories(folder);
    return (folder / (name + ".png")).string();
}

// Lets the window be drawn for a moment, then copies it from the screen.
bool SaveScreenshot(wxWindow& window, const std::string& path)
{
    const wxDateTime until = wxDateTime::UNow() + wxTimeSpan::Milliseconds(400);
    while (wxDateTime::UNow() < until) {
        wxTheApp->Yield(true);
        wxMilliSleep(10);
    }
    window.Update();
    const wxRect area = window.GetScreenRect();
    wxBitmap bitmap(area.GetSize());
    wxMemoryDC memory(bitmap);
    wxScreenDC screen;
    memory.Blit(0, 0, area.width, area.height, &screen, area.x, area.y);
    memory.SelectObject(wxNullBitmap);
    return bitmap.SaveFile(path, wxBITMAP_TYPE_PNG);
}

class PulldockDlgTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        SetPulldockArguments({ "/DataFolder:\"" + m_data.Path().string() + "\"" });
        SetPulldockSetting(pulldock_setting::TimerMinutes, 5);
        SetPulldockSetting(pulldock_setting::GetLatestContinuously, 0);
        SetPulldockSetting(pulldock_setting::LatestAtStartup, 0);
    }
    void TearDown() override
    {
        SetPulldockArguments({});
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
        wxKeyEvent escape(wxEVT_CHAR_HOOK);
        escape.m_keyCode = WXK_ESCAPE;
        dialog.ProcessWindowEvent(escape);
    });
    EXPECT_EQ(dialog.ShowModal(), wxID_CANCEL);
    EXPECT_TRUE(shotSaved) << screenshot;

    const std::string log = m_data.Read("temp/PulldockLastRunListWindow.txt");
    EXPECT_EQ(log.rfind("Using command line specified data folder: " + m_data.Path().string() + "\n", 0), 0u)
        << log;
    EXPECT_EQ(GetCommandLineDataFolder(), nullptr) << "the folder is given up on closing";
}

TEST_F(PulldockDlgTest, EnterDoesNotClose)
{
    CPulldockDlg dialog(nullptr);
    bool stillShown = false;
    dialog.CallAfter([&] {
        wxKeyEvent enter(wxEVT_CHAR_HOOK);
        enter.m_keyCode = WXK_RETURN;
        dialog.ProcessWindowEvent(enter);
        dialog.CallAfter([&] {
            stillShown = dialog.IsShown();
            dialog.EndModal(wxID_OK);
        });
    });
    EXPECT_EQ(dialog.ShowModal(), wxID_OK);
    EXPECT_TRUE(stillShown);
}

} // namespace
