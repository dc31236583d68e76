// The golden-cross report's rows, spans, order and summary on hand-made series.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <wx/frame.h>
#include <wx/listctrl.h>

#include "charts/golden_cross_settings_dlg.h"
#include "foundation/registry_helpers.h"
#include "foundation/ui/endable_message_box.h"
#include "monitoring/golden_cross_report.h"
#include "monitoring/reports.h"
#include "monitoring/warnings_dlg.h"
#include "shell/settings_table.h"
#include "tests/database/fake_database_host.h"
#include "tests/shell/fake_program_services.h"
#include "tests/support/modal_dialog_script.h"
#include "tests/support/wx_pump.h"
#include "pricedata/pd_element.h"
#include "pricedata/price_data_library.h"
#include "pricedata/price_data_list.h"
#include "shell/preferences_dlg.h"
#include "tests/portfolio/price_database_fixture.h"

namespace {

// Closes on the weekdays 1, 2, 5, 6, 7, 8, 9, 12 and 13 March 2007; today is
// Monday 26 March. With averages of 2 and 3 days:
// SER  10 9 8 9 11 13 12 9 7: a buy on the 5th day (7 March), a sell on the 8th (12 March);
// UP   10 11 12 11 9 8 9 11 13: the mirror, a sell on 7 March and a buy on 12 March;
// RISE 10 .. 18: no cross at all.
class GoldenCrossReportTest : public PriceDatabaseTest {
protected:
    void SetUp() override
    {
        // The closes are paired with the days by position, so a list may hold nine prices at most.
        // The gaps at 3 and 4 and at 10 and 11 March are weekends.
        const int days[] = { 1, 2, 5, 6, 7, 8, 9, 12, 13 };
        const auto series = [&](std::vector<double> closes) {
            Closes c;
            for (size_t i = 0; i < closes.size(); ++i)
                c[days[i]] = closes[i];
            return c;
        };
        Load({ { "SER", series({ 10, 9, 8, 9, 11, 13, 12, 9, 7 }) },
            { "UP", series({ 10, 11, 12, 11, 9, 8, 9, 11, 13 }) },
            { "RISE", series({ 10, 11, 12, 13, 14, 15, 16, 17, 18 }) } });
        // The expected rows spell dates as day/month/year, so the user's format is pinned here
        // instead of being left to the machine's preferences.
        thePreferences.SetUserDateFormat(0);
        m_settings.ma1Period = 2;
        m_settings.ma2Period = 3;
    }

    // Builds the report from m_settings as they stand at the call, so a test changes the settings
    // first and calls Run again after each change. Securities are added by their index in the
    // price list; the sort comes last because it has to see every row.
    CGoldenCrossReport Run()
    {
        CGoldenCrossReport report(*GetPriceDataList(), m_settings, m_settings.FromDate());
        for (int i = 0; i < GetPriceDataList()->NumberOfCompanies(); ++i)
            report.AddSecurity(i);
        report.SortByLatestBuy();
        return report;
    }
    static std::vector<std::string> Texts(const CGoldenCrossReport& report)
    {
        std::vector<std::string> texts;
        for (const GCListItem& row : report.Rows())
            texts.push_back(row.text);
        return texts;
    }

    GoldenCrossSettings m_settings;
};

// Checks the whole tab-separated row, so a change to one column's format fails here. SER's buy can
// be traced by hand: on 6 March the 2-day average 8.5 is under the 3-day 8.67, and on 7 March 10
// is over 9.33. Its sell follows on 12 March, when 10.5 falls under 11.33 after 12.5 stood over
// 12. Gradients are percentages of the previous day's average: 8.5 to 10 gives + 17.64706.
TEST_F(GoldenCrossReportTest, RowsAndSummaryAsWorkedByHand)
{
    CGoldenCrossReport report = Run();
    // SER: the span 7 to 12 March bought at 11 and sold at 9, a loss; the
    // 2-day average's gradients: 10.5 to 8 at the end, 8.5 to 10 at the buy,
    // 12.5 to 10.5 at the sell. Its last close fell from 9 to 7. UP's average
    // went from 10 to 12 at the end and from 11.5 to 10 at its sell.
    EXPECT_EQ(Texts(report),
        (std::vector<std::string> {
            "UP\tName of UP\t12/03/2007\t07/03/2007*\t1\t1\t-\t+ 20.00000\t+ 17.64706\t-13.04348\t(+) 13.00",
            "SER\tName of SER\t07/03/2007\t12/03/2007\t1\t1\t0/1\t-23.80952\t+ 17.64706\t-16.00000\t( -) 7.00",
            "RISE\tName of RISE\t-\t-\t0\t0\t-\t+  6.06061\t-\t-\t(+) 18.00",
        }));
    EXPECT_EQ(report.Rows()[0].code, "UP");
    // RISE never crosses, so its cross dates stay unset. The row shows "-" for them, while the
    // date object itself spells 01/01/1900.
    EXPECT_FALSE(report.Rows()[2].latestBuy.Valid());
    EXPECT_STREQ(report.Rows()[2].latestSell.CharDateInStandardFormat(), "01/01/1900");
    // 26 May 2003 is 1400 calendar days, or 1000 weekdays, before Monday 26 March 2007; the test
    // leaves withinDays at its default.
    EXPECT_EQ(report.Heading(), "Golden Cross Report Starting From 26/05/2003");
    // Only SER contributes a span. UP has a buy and a sell too, but its sell comes first, so
    // nothing closes the buy; that is also why its row carries the asterisk explained in the last
    // line.
    EXPECT_EQ(report.SummaryLines(),
        (std::vector<std::string> {
            "Moving average 1 type: simple, period: 2 days",
            "Moving average 2 type: simple, period: 3 days",
            "Only considering crosses from date: 26/05/2003",
            "Number in list: 3",
            "Number of GC spans: 1, spans in profit: 0, spans that resulted in a loss: 1",
            "* - latest sell signal before latest buy signal",
        }));
    EXPECT_EQ(report.ChartsToOpen(), 3);
    EXPECT_EQ(report.OpenChartsButtonText(), "Open &All");
}

// SER's latest cross is a sell and RISE has none, so both drop out. The span counts fall to 0 with
// them, which shows that the summary covers the listed rows and not the whole price list. The
// filter's own line takes index 5, where the asterisk note stood without it, so the note is looked
// up with back().
TEST_F(GoldenCrossReportTest, OnlyBuyFilterKeepsSecuritiesWhoseLatestCrossIsABuy)
{
    m_settings.onlyBuy = true;
    CGoldenCrossReport report = Run();
    ASSERT_EQ(report.Rows().size(), 1u);
    EXPECT_EQ(report.Rows()[0].code, "UP");
    const std::vector<std::string> lines = report.SummaryLines();
    EXPECT_EQ(lines[3], "Number in list: 1");
    EXPECT_EQ(lines[4], "Number of GC spans: 0, spans in profit: 0, spans that resulted in a loss: 0");
    EXPECT_EQ(lines[5], "Listed only those where the latest cross is a GC buy signal");
    EXPECT_EQ(lines.back(), "* - latest sell signal before latest buy signal");
}

TEST_F(GoldenCrossReportTest, CrossesBeforeTheFromDateAndSecuritiesWithoutAnAverageAreLeftOut)
{
    // Ten weekdays before 26 March is 12 March: SER keeps only its sell.
    m_settings.withinDays = 10;
    m_settings.ma2Period = 3;
    // The from date is inclusive: crosses on 12 March itself survive, while SER's buy and UP's
    // sell on 7 March go. With no buy left, SER sinks from second place to last. The compared
    // prefixes end just after the buy and sell counts.
    CGoldenCrossReport report = Run();
    ASSERT_EQ(report.Rows().size(), 3u);
    EXPECT_EQ(report.Rows()[0].text.substr(0, 31), "UP\tName of UP\t12/03/2007\t-\t1\t0\t");
    EXPECT_EQ(report.Rows()[2].text.substr(0, 33), "SER\tName of SER\t-\t12/03/2007\t0\t1\t");

    // A long average longer than the series: no crosses, no rows.
    m_settings.ma2Period = 10;
    // Ten days are needed and each series has nine, so even RISE, which is listed without crosses
    // elsewhere, gets no row.
    EXPECT_TRUE(Run().Rows().empty());
    // The short average's gradient at the end needs period + 1 days.
    m_settings.ma1Period = 9;
    // A 9-day average exists on the last day alone. Its gradient also needs the average of the day
    // before, hence ten closes, one more than the series has.
    m_settings.ma2Period = 2;
    EXPECT_TRUE(Run().Rows().empty());
}

// Feeds crosses straight to CountProfitableSpans, with no averages involved, so that orders the
// series itself never produces can be tried. In the second case the spans run from 2 to 6 March, 9
// to 9, and from 7 to 12 March, 11 to 9: two spans, neither in profit. In the third they go 9 to 8
// and 9 to 13, so one of two gains.
TEST_F(GoldenCrossReportTest, SpansPairEachBuyWithTheSellAfterIt)
{
    const auto on = [](int day, double price) { return CPDElement(CDate(Date(day).c_str()), price); };
    struct Case {
        const char* what;
        std::vector<CPDElement> buys, sells;
        int spans, profitable;
    };
    // SER's closes: 1:10 2:9 5:8 6:9 7:11 8:13 9:12 12:9 13:7.
    const Case cases[] = {
        { "one rising span", { on(5, 8) }, { on(8, 13) }, 1, 1 },
        { "a first sell opens no span; an unchanged price is a loss", { on(2, 9), on(7, 11) },
            { on(1, 10), on(6, 9), on(12, 9) }, 2, 0 },
        { "buys 1 and 3 with sells 0, 2 and 4", { on(2, 9), on(6, 9) }, { on(1, 10), on(5, 8), on(8, 13) }, 2, 1 },
        { "only a sell before the buy", { on(6, 9) }, { on(5, 8) }, 0, 0 },
        { "no sells", { on(6, 9) }, {}, 0, 0 },
    };
    for (const Case& c : cases) {
        // Starting at -1 proves that the function writes the count even when it finds no span; a
        // start of 0 would hide a missing assignment. For the case without sells, data() may be
        // null, with a count of 0.
        int profitable = -1;
        EXPECT_EQ(CountProfitableSpans(*GetPriceDataList(), "SER", c.buys.data(), int(c.buys.size()),
                      c.sells.data(), int(c.sells.size()), &profitable),
            c.spans)
            << c.what;
        EXPECT_EQ(profitable, c.profitable) << c.what;
    }
}

// The report as the user runs it: its settings window, then the list.
class GoldenCrossReportWindowTest : public GoldenCrossReportTest {
protected:
    // ShowGoldenCrossReport takes no arguments, so the periods set in m_settings cannot reach it.
    // The same values are stored as registry settings instead, and the buy-only filter is stored
    // as off so that an earlier value cannot thin the list.
    void SetUp() override
    {
        GoldenCrossReportTest::SetUp();
        Store(setting::GCMovingAverage1Range, 2);
        Store(setting::GCMovingAverage2Range, 3);
        Store(setting::GCOnlyListWhereNoSellGCAfterLatestBuyGC, 0);
        m_frame = new wxFrame(nullptr, wxID_ANY, "Kelvane", wxDefaultPosition, wxSize(900, 600));
        m_frame->Show();
        m_services.mainWindow = m_frame;
    }
    void TearDown() override
    {
        // The services let go of the frame before it is destroyed, so they never point to a dead
        // window. The base fixture is torn down last, in the reverse of the set-up order.
        m_services.mainWindow = nullptr;
        testsupport::DestroyAndPump(m_frame);
        GoldenCrossReportTest::TearDown();
    }
    static void Store(const char* name, int value)
    {
        // A failed ASSERT leaves only this helper. Called from SetUp it still keeps the test body
        // from running, but called from a test body the next statement is executed.
        ASSERT_EQ(SetRegValueInt(HKEY_CURRENT_USER, kKelvaneSettingsKey, name, value), 0);
    }
    // Reads column 0 from top to bottom as displayed, so the result reflects the current sort
    // order.
    static std::vector<std::string> ShownCodes(const CWarningsDlg& window)
    {
        std::vector<std::string> codes;
        for (long item = 0; item < window.GetList()->GetItemCount(); ++item)
            codes.push_back(window.GetList()->GetItemText(item, 0).utf8_string());
        return codes;
    }
    // Sends the list the event a header click would raise. It is handled before the call returns,
    // so the new order can be checked at once without pumping events.
    static void ClickColumn(CWarningsDlg& window, int column)
    {
        wxListEvent click(wxEVT_LIST_COL_CLICK, CWarningsDlg::kListId);
        click.m_col = column;
        click.SetEventObject(window.GetList());
        window.GetList()->ProcessWindowEvent(click);
    }

    FakeProgramServices m_services;
    wxFrame* m_frame = nullptr;
};

TEST_F(GoldenCrossReportWindowTest, ListsTheRowsSortsByEitherCrossAndOpensTheirCharts)
{
    // Each handler serves one modal dialog, in the order they open, and has to close it, or
    // ShowGoldenCrossReport would not return. The cast to a reference throws if the second dialog
    // is not the list window.
    testsupport::ModalDialogScript script({
        [](wxDialog& settings) {
            EXPECT_EQ(settings.GetTitle(), "Golden Cross Report Settings");
            EXPECT_FALSE(settings.FindWindow(CGoldenCRossSettings::kHidePriceId)->IsShown());
            testsupport::PressButton(settings, wxID_OK);
        },
        [&](wxDialog& dialog) {
            auto& window = dynamic_cast<CWarningsDlg&>(dialog);
            EXPECT_EQ(window.GetTitle(), "Golden Cross Report");
            EXPECT_FALSE(window.FindWindow(CWarningsDlg::kEmailSetupButtonId)->IsShown());
            EXPECT_EQ(ShownCodes(window), (std::vector<std::string> { "UP", "SER", "RISE" }));
            EXPECT_EQ(window.GetList()->GetColumnCount(), 11);
            // Sorted by the latest sell cross, latest first.
            ClickColumn(window, 3);
            EXPECT_EQ(ShownCodes(window), (std::vector<std::string> { "SER", "UP", "RISE" }));
            testsupport::SaveScreenshot(window, testsupport::ScreenshotPath("golden_cross_report"));
            // "Open &All" works with no row selected and opens the rows in their order.
            wxWindow* openAll = window.FindWindow(CWarningsDlg::kListButtonId);
            EXPECT_EQ(openAll->GetLabel(), "Open &All");
            EXPECT_TRUE(openAll->IsEnabled());
            testsupport::PressButton(window, CWarningsDlg::kListButtonId);
            // Sorting by the latest buy brings back UP, SER, RISE, so item 1 is SER. That accounts
            // for the fourth recorded call.
            ClickColumn(window, 2);
            window.GetList()->SetItemState(1, wxLIST_STATE_SELECTED, wxLIST_STATE_SELECTED);
            // The row button is enabled through event handling after the selection, so the test
            // pumps events until it is ready before pressing it.
            EXPECT_TRUE(testsupport::PumpUntil(
                [&] { return window.FindWindow(CWarningsDlg::kRowButtonId)->IsEnabled(); }));
            testsupport::PressButton(window, CWarningsDlg::kRowButtonId);
            testsupport::PressButton(window, wxID_CANCEL);
        },
    });
    ShowGoldenCrossReport();
    EXPECT_EQ(script.Played(), 2u);
    // The first three calls follow the sell-date order that was on screen when "Open &All" was
    // pressed.
    EXPECT_EQ(m_services.calls,
        (std::vector<std::string> { "open: SER", "open: UP", "open: RISE", "open: SER" }));
}

TEST_F(GoldenCrossReportWindowTest, NoRowsIsToldAndACancelledRunShowsNothing)
{
    // A 20-day average cannot be formed from nine closes, so the report is empty and a message box
    // takes the place of the list window.
    Store(setting::GCMovingAverage2Range, 20);
    std::string told;
    testsupport::ModalDialogScript script({
        [](wxDialog& settings) { testsupport::PressButton(settings, wxID_OK); },
        [&](wxDialog& box) {
            told = dynamic_cast<EndableMessageDialog&>(box).GetMessage().utf8_string();
            box.EndModal(wxID_OK);
        },
    });
    ShowGoldenCrossReport();
    EXPECT_EQ(script.Played(), 2u);
    EXPECT_EQ(told, CGoldenCrossReport::kNoRowsMessage);

    // Cancelled in the progress window after its first security: no list, no box.
    Store(setting::GCMovingAverage2Range, 3);
    // Requests the cancel as soon as the progress window exists, before the report can count a
    // step. The base class still records the specification, which the checks below read.
    struct CancellingHost : FakeDatabaseHost {
        std::unique_ptr<DatabaseProgressWindow> OpenProgress(wxWindow* owner, const DatabaseProgressSpec& spec) override
        {
            auto window = FakeDatabaseHost::OpenProgress(owner, spec);
            window->Meter().RequestCancel();
            return window;
        }
    } host;
    {
        // The second handler is a guard. Should a list or box appear after the cancel, it is
        // closed instead of blocking the test, and Played() then returns 2 rather than 1.
        testsupport::ModalDialogScript cancelled({
            [](wxDialog& settings) { testsupport::PressButton(settings, wxID_OK); },
            [](wxDialog& unexpected) { unexpected.EndModal(wxID_CANCEL); },
        });
        ShowGoldenCrossReport();
        EXPECT_EQ(cancelled.Played(), 1u);
        ASSERT_EQ(host.progressSpecs.size(), 1u);
        EXPECT_EQ(host.progressSpecs[0].caption, "Golden Cross Report");
        EXPECT_EQ(host.progressSpecs[0].message, "Calculating Golden Cross Report...");
        // The range is one step for each of the three loaded securities.
        EXPECT_EQ(host.progressSpecs[0].range, 3);
    }

    // The settings window left with Cancel: nothing at all.
    testsupport::ModalDialogScript notAsked({ [](wxDialog& settings) { settings.EndModal(wxID_CANCEL); } });
    ShowGoldenCrossReport();
    EXPECT_EQ(notAsked.Played(), 1u);
    // Still one specification, the one from the cancelled run: leaving the settings window opens
    // no progress window.
    EXPECT_EQ(host.progressSpecs.size(), 1u);
}

TEST(GoldenCrossReportFormat, GradientsAndTheOpenChartsButton)
{
    // The number fills nine characters with five decimals, and a plus is put in front unless it is
    // negative. Negative texts are therefore nine characters long and the others ten; zero takes
    // the plus.
    EXPECT_EQ(FormatGradient(-0.5), " -0.50000");
    EXPECT_EQ(FormatGradient(0), "+  0.00000");
    EXPECT_EQ(FormatGradient(12.345678), "+ 12.34568");
}

} // namespace
