// The detailed security list: its dates, rows, texts, colours and orders on a
// small database, and the window driven as a user would.
#include <gtest/gtest.h>

#include <wx/frame.h>
#include <wx/menu.h>
#include <wx/settings.h>

#include <array>
#include <cstdlib>
#include <map>
#include <string>

#include "foundation/registry_helpers.h"
#include "foundation/ui/list_cell_width.h"
#include "monitoring/code_list.h"
#include "monitoring/code_list_dlg.h"
#include "pricedata/price_data_library.h"
#include "pricedata/price_data_list.h"
#include "shell/cust_date_time_ctrl.h"
#include "shell/preferences_dlg.h"
#include "shell/settings_table.h"
#include "tests/database/fake_database_host.h"
#include "tests/portfolio/price_database_fixture.h"
#include "tests/support/wx_pump.h"
#include "tests/support/wx_screenshot.h"
#include "tests/support/wx_window_driving.h"

namespace {

// Weekdays of March 2011: Monday 7th to Thursday 10th.
int Day(int d)
{
    char text[12];
    std::snprintf(text, sizeof text, "%02d/03/2011", d);
    return CDate(text).ToIntValue();
}

CDate DateOf(int d)
{
    CDate date;
    date.FromIntValue(Day(d));
    return date;
}

// AAA falls from 10 to 8.50; BBB has no price on the comparison day, but one
// the day before; CCC has no earlier price; DDD and EEE rise 0.4 % and 0.9 %.
// Only ZZZ is priced on the latest day, Thursday.
class CodeListTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        Add("AAA", "Alpha", { { 7, 900, 0 }, { 8, 1000, 1000 }, { 9, 850, 1500 } });
        Add("BBB", "beta", { { 7, 400, 200 }, { 9, 500, 0 } });
        Add("CCC", "Gamma", { { 9, 300, 10 } });
        Add("DDD", "Delta", { { 8, 10000, 0 }, { 9, 10040, 0 } });
        Add("EEE", "Epsilon", { { 8, 10000, 0 }, { 9, 10090, 0 } });
        Add("ZZZ", "Zeta", { { 10, 700, 0 } });
        m_list.RebuildDays();
    }
    struct Price {
        int day, close;
        unsigned volume;
    };
    void Add(const char* code, const char* name, std::initializer_list<Price> prices)
    {
        std::vector<DayPrice> days;
        for (const Price& p : prices)
            days.push_back({ Day(p.day), 0, 0, 0, p.close, p.volume });
        m_list.FindOrAdd(code, name).Merge(days);
    }
    std::vector<CCodeListRow> Rows(bool onlyLatest = false)
    {
        CDate closing, comparison;
        codelist::StartDates(m_list, onlyLatest, &closing, &comparison);
        return codelist::Rows(m_list, closing, comparison, onlyLatest, { 0, 2, 1, 2 });
    }
    static std::vector<std::string> Line(const CCodeListRow& row)
    {
        std::vector<std::string> cells;
        for (int c = 0; c < codelist::kColumns; ++c)
            cells.push_back(codelist::CellText(row, c));
        return cells;
    }
    static std::string Codes(const std::vector<CCodeListRow>& rows)
    {
        std::string codes;
        for (const CCodeListRow& row : rows)
            codes += row.code + " ";
        return codes;
    }

    CPriceDataList m_list;
};

TEST_F(CodeListTest, AThinLatestDayGivesWayToTheDayBeforeUnlessOnlyLatestIsAsked)
{
    CDate closing, comparison;
    codelist::StartDates(m_list, false, &closing, &comparison);
    EXPECT_EQ(closing, DateOf(9));
    EXPECT_EQ(comparison, DateOf(8));
    codelist::StartDates(m_list, true, &closing, &comparison);
    EXPECT_EQ(closing, DateOf(10));
    EXPECT_EQ(comparison, DateOf(9));
    EXPECT_EQ(Codes(Rows(true)), "ZZZ ");

    CPriceDataList empty;
    codelist::StartDates(empty, false, &closing, &comparison);
    EXPECT_FALSE(closing.Valid());
    EXPECT_TRUE(codelist::Rows(empty, closing, comparison, false, {}).empty());
    // A comparison date without data leaves the list empty.
    EXPECT_TRUE(codelist::Rows(m_list, DateOf(9), CDate("04/03/2011"), false, {}).empty());
}

TEST_F(CodeListTest, RowsTextsAndColours)
{
    const std::vector<CCodeListRow> rows = Rows();
    ASSERT_EQ(Codes(rows), "AAA BBB CCC DDD EEE ");
    // 2-day simple average 9.50 then 9.25; linearly weighted 9.67 then 9.00.
    EXPECT_EQ(Line(rows[0]),
        (std::vector<std::string> {
            "AAA", "Alpha", "8.50    ", "-1.50   ", "-15.00 %", "1500", "500", "-2.6316 ", "-6.8966 " }));
    EXPECT_EQ(codelist::RowColour(rows[0]), codelist::kFallColour);
    // The comparison price from the day before the comparison date.
    EXPECT_EQ(Line(rows[1])[3], "1.00   ");
    EXPECT_EQ(Line(rows[1])[5], "");
    EXPECT_EQ(Line(rows[1])[6], "-200");
    EXPECT_EQ(codelist::RowColour(rows[1]), codelist::kRiseColour);
    // No comparison price at all: empty change cells, grey, gradients that cannot be computed 0.
    EXPECT_EQ(Line(rows[2]), (std::vector<std::string> { "CCC", "Gamma", "3.00    ", "", "", "10", "10",
                                 "0.0000  ", "0.0000  " }));
    EXPECT_EQ(codelist::RowColour(rows[2]), codelist::kNoComparisonColour);
    CCodeListRow unchanged = rows[3];
    unchanged.change = 0;
    EXPECT_EQ(codelist::RowColour(unchanged), codelist::kUnchangedColour);
}

TEST_F(CodeListTest, ClicksSortAscendingThenTurnRound)
{
    std::vector<CCodeListRow> rows = Rows();
    CodeListOrder order;
    order.Click(2);
    order.Sort(rows);
    EXPECT_EQ(Codes(rows), "CCC BBB AAA DDD EEE ");
    order.Click(2);
    order.Sort(rows);
    EXPECT_EQ(Codes(rows), "EEE DDD AAA BBB CCC ");
    order.Click(1);
    order.Sort(rows);
    EXPECT_FALSE(order.Descending());
    EXPECT_EQ(Codes(rows), "AAA BBB DDD EEE CCC ") << "names without regard to case";
    // Whole per cents: 0.4 % and 0.9 % are equal and keep their order.
    order.Click(4);
    order.Sort(rows);
    EXPECT_EQ(Codes(rows), "AAA DDD EEE CCC BBB ");
}

TEST(CodeListDates, APickedWeekdayReplacesTheDateAndAWeekendDayDoesNot)
{
    CDate current("09/03/2011");
    EXPECT_FALSE(codelist::TakePickedDate(CDate("12/03/2011"), &current));
    EXPECT_FALSE(codelist::TakePickedDate(CDate("09/03/2011"), &current));
    EXPECT_TRUE(codelist::TakePickedDate(CDate("08/03/2011"), &current));
    EXPECT_EQ(current, CDate("08/03/2011"));
}

// The window over the loaded database: closes on 1 to 13 March 2007.
class CodeListWindowTest : public PriceDatabaseTest {
protected:
    void SetUp() override
    {
        Load({ { "SER", { { 1, 10 }, { 2, 9 }, { 5, 8 }, { 6, 9 }, { 7, 11 }, { 8, 13 }, { 9, 12 }, { 12, 9 },
                            { 13, 7 } } },
            { "FLAT", { { 1, 5 }, { 12, 5 }, { 13, 5 } } }, { "NEW", { { 13, 2 } } } });
        thePreferences.SetUserDateFormat(0);
        m_frame = new wxFrame(nullptr, wxID_ANY, "Kelvane", wxDefaultPosition, wxSize(900, 600));
        m_frame->Show();
    }
    void TearDown() override
    {
        if (m_window)
            testsupport::DestroyAndPump(m_window);
        testsupport::DestroyAndPump(m_frame);
        PriceDatabaseTest::TearDown();
    }
    void Open()
    {
        m_window = new CCodeListDlg(m_frame);
        m_window->SetClosedCallback([this] { m_window = nullptr; });
        ASSERT_TRUE(m_window->Create());
        m_window->Show();
    }
    std::vector<std::string> Codes() const
    {
        std::vector<std::string> codes;
        for (long i = 0; i < m_window->GetList()->GetItemCount(); ++i)
            codes.push_back(m_window->GetList()->GetItemText(i, 0).utf8_string());
        return codes;
    }
    static bool Stored(const char* name, int* value)
    {
        return GetRegValueInt(HKEY_CURRENT_USER, kKelvaneSettingsKey, name, value) == 0;
    }

    wxFrame* m_frame = nullptr;
    CCodeListDlg* m_window = nullptr;
};

TEST_F(CodeListWindowTest, ListsTheLatestDaySortsRefreshesAndKeepsItsPlaceOnlyFromTheCloseBox)
{
    Open();
    EXPECT_EQ(m_window->GetTitle(), "Detailed List - 13/03/2007");
    EXPECT_EQ(Codes(), (std::vector<std::string> { "FLAT", "NEW", "SER" }));
    EXPECT_EQ(m_window->GetList()->GetItemText(2, 3), "-2.00   ");
    testsupport::SaveScreenshot(*m_window, testsupport::ScreenshotPath("detailed_list"));

    // A Saturday picked puts the closing date back; a weekday refills the list.
    auto* closing = static_cast<CCustDateTimeCtrl*>(m_window->FindWindow(CCodeListDlg::kClosingId));
    closing->SetDate(CDate("10/03/2007"));
    m_window->OnClosingPicked();
    EXPECT_EQ(closing->GetDate(), CDate("13/03/2007"));
    closing->SetDate(CDate("12/03/2007"));
    m_window->OnClosingPicked();
    EXPECT_EQ(m_window->GetTitle(), "Detailed List - 12/03/2007");
    EXPECT_EQ(Codes(), (std::vector<std::string> { "FLAT", "SER" }));

    // Two clicks on the price: dearest first.
    wxListEvent click(wxEVT_LIST_COL_CLICK, CCodeListDlg::kListId);
    click.m_col = 2;
    click.SetEventObject(m_window->GetList());
    m_window->GetList()->ProcessWindowEvent(click);
    m_window->GetList()->ProcessWindowEvent(click);
    EXPECT_EQ(Codes(), (std::vector<std::string> { "SER", "FLAT" }));

    int left = 0;
    testsupport::PressEscape(*m_window);
    EXPECT_TRUE(testsupport::PumpUntil([&] { return m_window == nullptr; }));
    EXPECT_FALSE(Stored(CCodeListDlg::kLeftSetting, &left));
    Open();
    m_window->Close();
    EXPECT_TRUE(testsupport::PumpUntil([&] { return m_window == nullptr; }));
    EXPECT_TRUE(Stored(CCodeListDlg::kLeftSetting, &left));
}

TEST_F(CodeListWindowTest, RowMenuOffersItsFourCommandsAndFurtherInformationShowsTheRowsSecurity)
{
    // The ids are the fixed ones above the 16-bit range that wx asserts on for
    // the sake of Windows; the program runs without wx's debug checks.
    const wxAssertHandler_t assertHandler = wxSetAssertHandler(nullptr);
    wxMenu menu;
    CCodeListDlg::FillRowMenu(menu);
    wxSetAssertHandler(assertHandler);
    const std::vector<std::pair<int, const char*>> items { { CCodeListDlg::kDisplayChartId,
                                                               "&Display Chart" },
        { CCodeListDlg::kClosingPriceDataId, "Show Closing Price Data" },
        { CCodeListDlg::kFurtherDetailsId, "Show &Further Details" },
        { CCodeListDlg::kFurtherInformationId, "Further Information..." } };
    ASSERT_EQ(menu.GetMenuItemCount(), items.size());
    for (size_t i = 0; i < items.size(); ++i) {
        EXPECT_EQ(menu.FindItemByPosition(i)->GetId(), items[i].first);
        EXPECT_EQ(menu.FindItemByPosition(i)->GetItemLabel(), items[i].second);
    }
    EXPECT_EQ(CCodeListDlg::kFurtherInformationId, 33045);

    FakeDatabaseHost host;
    Open();
    m_window->RunRowCommand(CCodeListDlg::kFurtherInformationId);
    EXPECT_TRUE(host.events.empty()); // no row selected
    m_window->GetList()->SetItemState(2, wxLIST_STATE_SELECTED, wxLIST_STATE_SELECTED);
    m_window->RunRowCommand(CCodeListDlg::kFurtherInformationId);
    EXPECT_EQ(host.events, std::vector<std::string> { "information: SER" });
}

} // namespace

TEST(CodeListColumns, TheColumnsShareExactlyTheWidthInTheirProportions)
{
    for (const int width : { 0, 9, 100, 745, 752, 760, 1000, 1917 }) {
        SCOPED_TRACE(width);
        const std::array<int, codelist::kColumns> widths = codelist::ColumnWidths(width);
        const int w = width / codelist::kColumns;
        EXPECT_EQ(widths[0], w / 2);
        EXPECT_EQ(widths[1], 2 * w);
        int sum = 0;
        for (int c = 0; c < codelist::kColumns; ++c) {
            EXPECT_GE(widths[static_cast<size_t>(c)], 0) << c;
            sum += widths[static_cast<size_t>(c)];
        }
        EXPECT_EQ(sum, width);
        EXPECT_LE(std::abs(widths[codelist::kColumns - 1] - widths[2]), 9) << "the last column stays near the others";
    }
}

// More securities than the list shows at once bring GTK's vertical scroll
// bar, laid over the rows' right end: the columns end before it, the last one
// in full, at the window's first size and after it is widened.
TEST_F(CodeListWindowTest, ColumnsEndBeforeTheScrollBarAndFollowTheWindowsWidth)
{
    std::map<std::string, Closes> many;
    for (int i = 0; i < 60; ++i)
        many["S" + std::to_string(100 + i)] = { { 12, 5 }, { 13, 6 } };
    Load(many);
    Open();
    wxListCtrl* list = m_window->GetList();
    ASSERT_EQ(list->GetItemCount(), 60);
    const auto columns = [list] {
        int sum = 0;
        for (int c = 0; c < list->GetColumnCount(); ++c)
            sum += list->GetColumnWidth(c);
        return sum;
    };
    const auto room = [list] {
        return list->GetClientSize().x - wxSystemSettings::GetMetric(wxSYS_VSCROLL_X, list);
    };
    ASSERT_TRUE(testsupport::PumpUntil([&] { return list->IsShownOnScreen(); }));
    testsupport::SaveScreenshot(*m_window, testsupport::ScreenshotPath("detailed_list_scrolled"));
    EXPECT_LE(columns(), room());
    EXPECT_GE(columns(), room() - 1);

    const int before = columns();
    m_window->SetSize(m_window->GetSize() + wxSize(200, 0));
    EXPECT_TRUE(testsupport::PumpUntil([&] { return columns() > before; }));
    EXPECT_LE(columns(), room());
}

// A code of five or six wide letters shows whole ("WWWWWW", not "WW..."):
// the code column takes what its longest code needs from the name column,
// and the columns still share the list's width exactly.
TEST_F(CodeListWindowTest, TheCodeColumnShowsTheLongestCodeWhole)
{
    Load({ { "WWWWWW", { { 12, 5 }, { 13, 6 } } }, { "MMMMM", { { 12, 5 }, { 13, 6 } } },
        { "FLAT", { { 12, 5 }, { 13, 5 } } } });
    Open();
    wxListCtrl* list = m_window->GetList();
    ASSERT_TRUE(testsupport::PumpUntil([list] { return list->IsShownOnScreen(); }));
    ASSERT_EQ(list->GetItemCount(), 3);
    for (long row = 0; row < list->GetItemCount(); ++row)
        EXPECT_GE(list->GetColumnWidth(0), ListCellWidth(*list, list->GetItemText(row, 0))) << row;
    testsupport::SaveScreenshot(*m_window, testsupport::ScreenshotPath("detailed_list_long_codes"));

    const std::array<int, codelist::kColumns> widths = codelist::ColumnWidths(745, 70);
    EXPECT_EQ(widths[0], 70);
    EXPECT_EQ(widths[0] + widths[1], 745 / codelist::kColumns / 2 + 2 * (745 / codelist::kColumns));
    int sum = 0;
    for (int width : widths)
        sum += width;
    EXPECT_EQ(sum, 745);
}
