// The indicator dialogs as the user meets them: opened by the chart's menu
// commands, driven by their buttons, and a chart with the usual indicators.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <wx/combobox.h>

#include "charts/chart_command_ids.h"
#include "charts/date_range_dlg.h"
#include "charts/indicator_commands.h"
#include "charts/indicator_param_dlg.h"
#include "foundation/registry_helpers.h"
#include "foundation/ui/title_width.h"
#include "shell/settings_table.h"
#include "tests/charts/chart_window_fixture.h"
#include "tests/support/fake_desktop_opener.h"
#include "tests/support/wx_pump.h"
#include "tests/support/wx_screenshot.h"
#include "tests/support/wx_window_driving.h"

namespace {

class IndicatorDialogsTest : public ChartWindowsTest {
protected:
    void SetUp() override
    {
        ChartWindowsTest::SetUp();
        CKelvaneDoc* doc = OpenChartByName("KVA");
        ASSERT_NE(doc, nullptr);
        m_view = doc->GetFirstView();
    }
    // The command as the menu sends it to the chart window.
    void Command(int id)
    {
        wxCommandEvent command(wxEVT_MENU, id);
        m_view->GetFrame()->GetEventHandler()->ProcessEvent(command);
    }
    static void Type(CIndicatorParamDlg& dialog, int field, const char* text)
    {
        static_cast<wxComboBox*>(dialog.FieldControl(field))->SetValue(text);
    }
    int Panes() const { return m_view->GetPaneList().GetCount(); }

    CKelvaneView* m_view = nullptr;
};

// The volume dialog's Help button and F1 from any of its controls open its
// page; a dialog without help has no Help button.
TEST_F(IndicatorDialogsTest, HelpButtonAndF1OpenTheDialogsPage)
{
    testsupport::FakeDesktopOpener opener;
    bool helpButton = false;
    testsupport::WhenOpen<CIndicatorParamDlg>([&](CIndicatorParamDlg& dialog) {
        helpButton = dialog.FindWindow(wxID_HELP) != nullptr;
        testsupport::TakeScreenshot(dialog, "indicator_dialog_with_help");
        testsupport::PressButton(dialog, wxID_HELP);
        wxKeyEvent f1(wxEVT_CHAR_HOOK);
        f1.m_keyCode = WXK_F1;
        dialog.FieldControl(0)->ProcessWindowEvent(f1);
        testsupport::PressButton(dialog, wxID_CANCEL);
    });
    Command(chartcmd::Volume);
    EXPECT_TRUE(helpButton);
    ASSERT_TRUE(testsupport::PumpUntil([&] { return opener.Opened().size() == 2; }))
        << opener.Opened().size();
    for (const std::string& opened : opener.Opened())
        EXPECT_THAT(opened, testing::EndsWith("/help/html/volume.html"));

    bool bandsHelpButton = true;
    testsupport::WhenOpen<CIndicatorParamDlg>([&](CIndicatorParamDlg& dialog) {
        bandsHelpButton = dialog.FindWindow(wxID_HELP) != nullptr;
        testsupport::PressButton(dialog, wxID_CANCEL);
    });
    Command(chartcmd::BollingerBands);
    EXPECT_FALSE(bandsHelpButton);
}

TEST_F(IndicatorDialogsTest, RsiDialogPreviewsAndOkKeepsThePane)
{
    int panesAtPreview = -1;
    testsupport::WhenOpen<CIndicatorParamDlg>([&](CIndicatorParamDlg& dialog) {
        Type(dialog, 0, "14");
        testsupport::PressButton(dialog, CIndicatorParamDlg::kPreviewId);
        panesAtPreview = Panes();
        testsupport::PressButton(dialog, wxID_OK);
    });
    Command(chartcmd::RSI);
    EXPECT_EQ(panesAtPreview, 1);
    EXPECT_EQ(Panes(), 1);
    int range = 0;
    ASSERT_EQ(GetRegValueInt(HKEY_CURRENT_USER, kKelvaneSettingsKey, "RSIRange", &range), ERROR_SUCCESS);
    EXPECT_EQ(range, 14);
}

TEST_F(IndicatorDialogsTest, PeriodBeyondTheListKeepsTheDialogOpenAndCancelLeavesNothing)
{
    bool stayedOpen = false;
    testsupport::WhenOpen<CIndicatorParamDlg>([&](CIndicatorParamDlg& dialog) {
        Type(dialog, 1, "999");
        testsupport::PressButton(dialog, wxID_OK);
        stayedOpen = dialog.IsModal();
        testsupport::PressButton(dialog, CIndicatorParamDlg::kPreviewId);
        dialog.EndModal(wxID_CANCEL);
    });
    Command(chartcmd::MACD);
    EXPECT_TRUE(stayedOpen);
    EXPECT_EQ(Panes(), 0) << "the preview went with Cancel";
    int range = 0;
    EXPECT_NE(GetRegValueInt(HKEY_CURRENT_USER, kKelvaneSettingsKey, "MACDAvg2Range", &range), ERROR_SUCCESS);
}

// Each dialog shows its whole caption, and the security chooser's "..." fits its text.
TEST_F(IndicatorDialogsTest, DialogsShowTheirCaptionsAndTheSecurityButtonItsText)
{
    const struct {
        int command;
        const char* screenshot;
        bool chooser;
    } cases[] = { { chartcmd::AdvanceDeclineLine, "advance_decline_dialog", false },
        { chartcmd::PriceRelative, "price_relative_dialog", true },
        { chartcmd::OtherEquity, "other_equity_dialog", true } };
    for (const auto& c : cases) {
        bool seen = false;
        testsupport::WhenOpen<CIndicatorParamDlg>([&](CIndicatorParamDlg& dialog) {
            seen = true;
            EXPECT_GE(dialog.GetSize().x, TitleBarWidth(dialog)) << dialog.GetTitle();
            if (c.chooser) {
                wxWindow* chooser = dialog.FindWindow(CIndicatorParamDlg::kChooseSecurityId);
                EXPECT_TRUE(chooser && chooser->GetSize().x >= chooser->GetBestSize().x);
            }
            testsupport::SaveScreenshot(dialog, testsupport::ScreenshotPath(c.screenshot));
            dialog.EndModal(wxID_CANCEL);
        });
        Command(c.command);
        EXPECT_TRUE(seen) << c.screenshot;
    }
    bool seen = false;
    testsupport::WhenOpen<CDateRangeDlg>([&](CDateRangeDlg& dialog) {
        seen = true;
        EXPECT_GE(dialog.GetSize().x, TitleBarWidth(dialog));
        testsupport::SaveScreenshot(dialog, testsupport::ScreenshotPath("date_range_dialog"));
        dialog.EndModal(wxID_CANCEL);
    });
    Command(chartcmd::DisplayedDateRange);
    EXPECT_TRUE(seen);
}

// Enter is OK in every indicator dialog: the keyboard starts in the first
// value box, or on OK in a dialog without one (Coppock and Volume start with
// their colour button, which Enter would press).
TEST_F(IndicatorDialogsTest, TheKeyboardStartsInTheFirstValueBoxOrOnOk)
{
    constexpr int kOk = -1;
    const struct {
        int command;
        int field; // of the layout, or kOk
    } cases[] = { { chartcmd::Coppock, kOk }, { chartcmd::Volume, kOk }, { chartcmd::Ticks, kOk },
        { chartcmd::BestFitLine, kOk }, { chartcmd::AdvanceDeclineLine, kOk }, { chartcmd::RSI, 0 },
        { chartcmd::MACD, 0 }, { chartcmd::Stochastic, 0 }, { chartcmd::Trix, 0 },
        { chartcmd::BollingerBands, 0 }, { chartcmd::MovingAverage, 0 }, { chartcmd::PointAndFigure, 0 },
        { chartcmd::GapCurve, 0 } };
    for (const auto& c : cases) {
        bool seen = false;
        testsupport::WhenOpen<CIndicatorParamDlg>([&](CIndicatorParamDlg& dialog) {
            seen = true;
            wxWindow* start = c.field == kOk ? dialog.FindWindow(wxID_OK) : dialog.FieldControl(c.field);
            EXPECT_TRUE(testsupport::PumpUntil([start] { return wxWindow::FindFocus() == start; }))
                << dialog.GetTitle() << ": "
                << (wxWindow::FindFocus() ? wxWindow::FindFocus()->GetName() : "none");
            if (c.command == chartcmd::Coppock)
                testsupport::TakeScreenshot(dialog, "coppock_dialog");
            dialog.EndModal(wxID_CANCEL);
        });
        Command(c.command);
        EXPECT_TRUE(seen) << c.command;
    }
}

TEST_F(IndicatorDialogsTest, ChartWithTheUsualIndicators)
{
    for (int id : { chartcmd::QuickMovingAverage1, chartcmd::QuickMovingAverage2, chartcmd::QuickRSI,
             chartcmd::QuickMACD, chartcmd::QuickStochastics })
        Command(id);
    testsupport::WhenOpen<CIndicatorParamDlg>(
        [](CIndicatorParamDlg& dialog) { testsupport::PressButton(dialog, wxID_OK); });
    Command(chartcmd::BollingerBands);
    EXPECT_EQ(Panes(), 3);
    EXPECT_EQ(m_view->GetChartCurveCount(), 4) << "the price, two averages and the bands";
    EXPECT_GT(DrawnPixels(m_view, m_dir.File("indicators.png")), 1000);
    EXPECT_TRUE(testsupport::SaveScreenshot(*m_view->GetFrame(), testsupport::ScreenshotPath("chart_indicators")));
}

} // namespace
