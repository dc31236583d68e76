// The indicator dialogs as the user meets them: opened by the chart's menu
// commands, driven by their buttons, and a chart with the usual indicators.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <string>
#include <vector>

#include <wx/button.h>
#include <wx/combobox.h>
#include <wx/frame.h>
#include <wx/listbox.h>
#include <wx/listctrl.h>
#include <wx/menu.h>
#include <wx/timer.h>
#include <wx/uiaction.h>
#include <wx/odcombo.h>
#include <wx/textctrl.h>

#include "charts/chart_command_ids.h"
#include "charts/date_range_dlg.h"
#include "charts/golden_cross_settings_dlg.h"
#include "charts/indicator_commands.h"
#include "charts/indicator_param_dlg.h"
#include "database/select_companies_dlg.h"
#include "foundation/registry_helpers.h"
#include "foundation/ui/title_width.h"
#include "shell/settings_table.h"
#include "tests/charts/chart_window_fixture.h"
#include "tests/support/fake_desktop_opener.h"
#include "tests/support/modal_dialog_script.h"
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
// their colour button, which Enter would press). The security's name, which
// comes first where there is one, is no value box: it cannot be typed into.
TEST_F(IndicatorDialogsTest, TheKeyboardStartsInTheFirstValueBoxOrOnOk)
{
    // The price relative curve averaged: its days box is open to typing. The
    // other security's curve has its security, so OK is not greyed.
    ASSERT_EQ(SetRegValueInt(HKEY_CURRENT_USER, kKelvaneSettingsKey, "PriceRelativeAverageCurveDays", 10),
        ERROR_SUCCESS);
    ASSERT_EQ(SetRegValue(HKEY_CURRENT_USER, kKelvaneSettingsKey, "AddCurveCode", "KVA"), ERROR_SUCCESS);
    constexpr int kOk = -1;
    const struct {
        int command;
        int field; // of the layout, or kOk
    } cases[] = { { chartcmd::Coppock, kOk }, { chartcmd::Volume, kOk }, { chartcmd::Ticks, kOk },
        { chartcmd::BestFitLine, kOk }, { chartcmd::AdvanceDeclineLine, kOk }, { chartcmd::RSI, 0 },
        { chartcmd::MACD, 0 }, { chartcmd::Stochastic, 0 }, { chartcmd::Trix, 0 },
        { chartcmd::BollingerBands, 0 }, { chartcmd::MovingAverage, 0 }, { chartcmd::PointAndFigure, 0 },
        { chartcmd::GapCurve, 0 }, { chartcmd::PriceRelative, 1 }, { chartcmd::OtherEquity, kOk } };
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

// After a pick with "..." the keyboard moves on from it, to OK where no value
// is open to typing after it, so that Enter does not ask for a security again;
// the golden-cross window opens in its one value box, the days.
TEST_F(IndicatorDialogsTest, APickMovesTheKeyboardOnAndTheGoldenCrossStartsInItsDays)
{
    std::string afterPick;
    testsupport::ModalDialogScript script({ [](wxDialog& dialog) {
                                               wxWindow* choose = dialog.FindWindow(CIndicatorParamDlg::kChooseSecurityId);
                                               // A click leaves the keyboard on the button.
                                               choose->SetFocus();
                                               wxTheApp->CallAfter([&dialog] {
                                                   testsupport::PressButton(dialog, CIndicatorParamDlg::kChooseSecurityId);
                                               });
                                           },
        [&afterPick](wxDialog& select) {
            dynamic_cast<CSelectCompaniesDlg&>(select).CodeFilter()->SetValue("KVA");
            testsupport::PressButton(select, wxID_OK);
            wxTheApp->CallAfter([&afterPick] {
                auto* dialog = testsupport::FindTopLevel<CIndicatorParamDlg>();
                ASSERT_NE(dialog, nullptr);
                wxWindow* ok = dialog->FindWindow(wxID_OK);
                testsupport::PumpUntil([ok] { return wxWindow::FindFocus() == ok; }, std::chrono::seconds(5));
                wxWindow* focus = wxWindow::FindFocus();
                afterPick = focus ? focus->GetLabel().ToStdString() : "none";
                dialog->EndModal(wxID_CANCEL);
            });
        } });
    Command(chartcmd::PriceRelative);
    EXPECT_EQ(script.Played(), 2u);
    EXPECT_EQ(afterPick, "OK");

    bool inDays = false;
    testsupport::WhenOpen<CGoldenCRossSettings>([&inDays](CGoldenCRossSettings& dialog) {
        auto* days = static_cast<wxOwnerDrawnComboBox*>(dialog.FindWindow(CGoldenCRossSettings::kWithinDaysId));
        wxWindow* typing = days->GetTextCtrl();
        // wx names the list its text belongs to as the holder.
        inDays = testsupport::PumpUntil(
            [days, typing] { return wxWindow::FindFocus() == days || wxWindow::FindFocus() == typing; },
            std::chrono::seconds(5));
        dialog.EndModal(wxID_CANCEL);
    });
    Command(chartcmd::GoldenCrosses);
    EXPECT_TRUE(inDays);
}

// Plays the user of every dialog that opens: notes whether the keyboard is
// where typing goes (a box open to typing or a list where the dialog has one,
// else its default button), then gives it up.
class DialogSweep : public wxTimer {
public:
    DialogSweep() { Start(20); }
    ~DialogSweep() override { Stop(); }
    const std::vector<std::string>& Seen() const { return m_seen; }
    const std::vector<std::string>& Wrong() const { return m_wrong; }

    void Notify() override
    {
        for (wxWindow* window : wxTopLevelWindows) {
            auto* dialog = dynamic_cast<wxDialog*>(window);
            if (!dialog || !dialog->IsModal() || !dialog->IsShownOnScreen())
                continue;
            Stop();
            const bool right = testsupport::PumpUntil([dialog] { return WhereTypingGoes(*dialog); }, std::chrono::seconds(2));
            m_seen.push_back(dialog->GetTitle().ToStdString());
            if (!right) {
                wxWindow* focus = wxWindow::FindFocus();
                const wxString what = focus ? wxString(focus->GetClassInfo()->GetClassName()) : wxString("none");
                m_wrong.push_back(m_seen.back() + ": " + what.ToStdString());
            }
            dialog->EndModal(wxID_CANCEL);
            Start(20);
            return;
        }
    }

private:
    static bool OpenToTyping(const wxWindow& control)
    {
        const auto* entry = dynamic_cast<const wxTextEntry*>(&control);
        return (entry && entry->IsEditable()) || dynamic_cast<const wxListBox*>(&control)
            || dynamic_cast<const wxListCtrl*>(&control);
    }
    static bool HasPlaceForTyping(const wxWindow& parent)
    {
        for (const wxWindow* child : parent.GetChildren())
            if (child->IsShown() && child->IsEnabled()
                && (OpenToTyping(*child) || HasPlaceForTyping(*child)))
                return true;
        return false;
    }
    static bool WhereTypingGoes(wxDialog& dialog)
    {
        const wxWindow* focus = wxWindow::FindFocus();
        if (!focus || !dialog.IsDescendant(const_cast<wxWindow*>(focus)))
            return false;
        // Without a place, the keyboard is on OK, or on the button that
        // leads on where OK is greyed (the security chooser's).
        if (!HasPlaceForTyping(dialog))
            return dynamic_cast<const wxButton*>(focus)
                && (focus == dialog.GetDefaultItem() || !dialog.GetDefaultItem()->IsEnabled());
        for (; focus && focus != &dialog; focus = focus->GetParent())
            if (OpenToTyping(*focus))
                return true;
        return false;
    }

    std::vector<std::string> m_seen;
    std::vector<std::string> m_wrong;
};

// Every dialog that the chart window's own menus open starts with the
// keyboard where typing goes.
TEST_F(IndicatorDialogsTest, EveryDialogOfTheChartsMenusOpensWithTheKeyboardWhereTypingGoes)
{
    auto* frame = dynamic_cast<wxFrame*>(m_view->GetFrame());
    ASSERT_NE(frame, nullptr);
    wxMenuBar* bar = frame->GetMenuBar();
    ASSERT_NE(bar, nullptr);
    // The desktop's own font chooser runs a loop of its own that no test can end.
    const std::set<int> skipped { chartcmd::Font };
    std::vector<int> commands;
    const std::function<void(wxMenu&)> collect = [&](wxMenu& menu) {
        for (wxMenuItem* item : menu.GetMenuItems())
            if (item->IsSubMenu())
                collect(*item->GetSubMenu());
            else if (!item->IsSeparator() && !skipped.count(item->GetId()))
                commands.push_back(item->GetId());
    };
    for (const char* title : { "&Edit", "&View", "&Indicators", "&Add Curve", "&Market Indicators" }) {
        const int at = bar->FindMenu(title);
        if (at != wxNOT_FOUND)
            collect(*bar->GetMenu(static_cast<size_t>(at)));
    }
    ASSERT_GT(commands.size(), 30u);
    const auto modalOpen = [] {
        for (wxWindow* window : wxTopLevelWindows)
            if (auto* dialog = dynamic_cast<wxDialog*>(window); dialog && dialog->IsModal())
                return true;
        return false;
    };
    DialogSweep sweep;
    for (int id : commands) {
        const wxWindowList before = wxTopLevelWindows;
        Command(id);
        testsupport::PumpUntil([&] { return !modalOpen(); });
        // Windows left open (a list of the curve's data) go before the next command.
        std::vector<wxWindow*> left;
        for (wxWindow* window : wxTopLevelWindows)
            if (!before.Find(window) && !wxTheApp->IsScheduledForDestruction(window))
                left.push_back(window);
        for (wxWindow* window : left)
            window->Destroy();
        testsupport::PumpEvents();
    }
    EXPECT_GT(sweep.Seen().size(), 25u);
    EXPECT_TRUE(sweep.Wrong().empty()) << testing::PrintToString(sweep.Wrong());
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

// A chart of many years offers each period from 2 up to its length: the list
// that drops down stays short enough for GTK to show and the user to scroll,
// any period still typed in its box.
TEST_F(IndicatorDialogsTest, APeriodListOfALongChartDropsDownWhole)
{
    CKelvaneDoc* doc = OpenCurveInNewChart(MakeCurve(PDCT_PRICE, 31000, 2000), "Long");
    ASSERT_NE(doc, nullptr);
    m_view = doc->GetFirstView();
    unsigned listed = 0;
    testsupport::WhenOpen<CIndicatorParamDlg>([&](CIndicatorParamDlg& dialog) {
        auto* average = static_cast<wxComboBox*>(dialog.FieldControl(0));
        listed = average->GetCount();
        // Dropped down by a click on its arrow, as the user does: GTK sizes the
        // list's window then, and a list too tall for it brought warnings,
        // which fail the test.
        bool dropped = false;
        average->Bind(wxEVT_COMBOBOX_DROPDOWN, [&](wxCommandEvent&) { dropped = true; });
        average->SetFocus();
        testsupport::PumpUntil([&] { return wxWindow::FindFocus() == average; });
        wxUIActionSimulator().Char(WXK_DOWN, wxMOD_ALT);
        EXPECT_TRUE(testsupport::PumpUntil([&] { return dropped; }));
        testsupport::PumpUntil([] { return false; }, std::chrono::milliseconds(300));
        average->Dismiss();
        testsupport::PumpEvents();
        Type(dialog, 0, "1500");
        testsupport::PressButton(dialog, wxID_OK);
    });
    Command(chartcmd::MACD);
    EXPECT_LE(listed, 400u);
    EXPECT_EQ(Panes(), 1) << "a period beyond the list's entries, typed, is taken";
    int range = 0;
    ASSERT_EQ(GetRegValueInt(HKEY_CURRENT_USER, kKelvaneSettingsKey, "MACDAvg1Range", &range), ERROR_SUCCESS);
    EXPECT_EQ(range, 1500);
}

} // namespace
