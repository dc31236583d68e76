/*
 * Checks how securities are listed, searched and chosen, first on SelectCompaniesList alone and
 * then through the dialog built on it. The fixture makes its own price list in m_list and loads
 * one manual security through the global data folder, and the list brings both together sorted by
 * name. The row numbers used throughout come from that order: BARC 0, BCX 1, FOO 2, HOUSE 3 and,
 * where it is listed, ZRO 4. A dialog gets its options before Open fills it; after Accept the test
 * reads the choice back from it.
 */
#include <fstream>
#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/button.h>
#include <wx/listctrl.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/uiaction.h>

#include <unistd.h>

#include "database/select_companies_dlg.h"
#include "pricedata/manual_input_data.h"
#include "pricedata/price_data_library.h"
#include "pricedata/price_data_list.h"
#include "pricedata/weekday_number.h"
#include "shell/preferences_dlg.h"
#include "tests/database/fake_database_host.h"
#include "tests/support/screen_windows.h"
#include "tests/support/temp_dir.h"
#include "tests/support/wx_pump.h"
#include "tests/support/wx_window_driving.h"

namespace {

// Gives a day of March 2024 as the day number that the price records use.
int March(int day)
{
    return weekday::FromYmd(2024, 3, day);
}

// BARC and BCX share a name, as does the two-letter alias BC (never listed);
// ZRO has no price on the latest day (8 March); HOUSE is manual data.
class SelectCompaniesTest : public ::testing::Test {
protected:
    // RebuildDays runs once all securities are added, as the list's days depend on their prices.
    // The data folder is set and the manual file written before InitializePriceData, which loads
    // HOUSE from there.
    void SetUp() override
    {
        Add("BARC", "Barclays plc", { { March(4), 1200 }, { March(8), 1250 } });
        Add("BCX", "Barclays plc", { { March(8), 300 } });
        Add("BC", "Barclays plc", { { March(8), 300 } });
        Add("FOO", "Foobar Ltd", { { March(8), 99 } });
        Add("ZRO", "Zero Price Co", { { March(4), 500 } });
        m_list.RebuildDays();
        ASSERT_TRUE(SetDataDirectory(m_dir.Path().c_str()));
        std::ofstream(m_dir.File("manualdata/house.csv"))
            << "Code,HOUSE\nName,My House\nDate,Value\n04/03/2024,250000\n08/03/2024,251000\n";
        InitializePriceData(nullptr);
    }
    // The loaded price data is global and would outlast the test, whereas m_list is a member and
    // goes with the fixture.
    void TearDown() override { DeletePriceDataList(); }

    // Closes are whole hundredths, so 1250 is shown as 12.50. The other price fields stay 0, as
    // these tests look at dates and closes only.
    void Add(const char* code, const char* name, std::vector<std::pair<int, int>> closes)
    {
        std::vector<DayPrice> days;
        for (auto [date, close] : closes)
            days.push_back({ date, 0, 0, 0, close, 0 });
        m_list.FindOrAdd(code, name).Merge(days);
    }
    static std::vector<std::string> CodesOf(const SelectCompaniesList& entries)
    {
        std::vector<std::string> codes;
        for (int i = 0; i < entries.Size(); ++i)
            codes.push_back(entries.Entry(i).code);
        return codes;
    }

    testsupport::TempDir m_dir;
    CPriceDataList m_list;
};

using Codes = std::vector<std::string>;

bool Selected(const wxListCtrl* list, long row)
{
    return list->GetItemState(row, wxLIST_STATE_SELECTED) != 0;
}

} // namespace

TEST_F(SelectCompaniesTest, ListsTheLatestDayAndTheManualDataByName)
{
    // The flags are listAll and onlyPriced. With listAll set, ZRO appears in spite of onlyPriced,
    // and the manual HOUSE is left out. Without it, onlyPriced decides whether ZRO is shown.
    struct Case {
        bool listAll;
        bool onlyPriced;
        Codes expected;
    } cases[] = {
        { false, true, { "BARC", "BCX", "FOO", "HOUSE" } },
        { false, false, { "BARC", "BCX", "FOO", "HOUSE", "ZRO" } },
        { true, true, { "BARC", "BCX", "FOO", "ZRO" } },
    };
    // One list serves all cases, so each Fill has to replace the earlier entries rather than add
    // to them.
    SelectCompaniesList entries;
    for (const Case& c : cases) {
        EXPECT_EQ(entries.Fill(&m_list, GetManualInputData(), c.listAll, c.onlyPriced),
            static_cast<int>(c.expected.size()));
        EXPECT_EQ(CodesOf(entries), c.expected) << c.listAll << c.onlyPriced;
    }
    // A missing source adds no entries: two nulls give an empty list, and the manual data alone
    // gives one entry.
    EXPECT_EQ(entries.Fill(nullptr, nullptr, false, true), 0);
    EXPECT_EQ(entries.Fill(nullptr, GetManualInputData(), false, true), 1);
    // The marker belongs to the shown text only; the entry keeps the plain name, and type 1 sets
    // manual data apart.
    EXPECT_EQ(entries.ShownName(0), "My House (*MANUAL DATA*)");
    EXPECT_EQ(entries.Entry(0).name, "My House");
    EXPECT_EQ(entries.Entry(0).type, 1);
}

TEST_F(SelectCompaniesTest, FindsByNameStartThenAnywhereAndByCode)
{
    SelectCompaniesList entries;
    entries.Fill(&m_list, GetManualInputData(), false, true); // BARC BCX FOO HOUSE
    // The search ignores case and includes the starting entry: "bar" finds 0 from 0 and 1 from 1.
    // From 2 no name begins with it, so Foobar matches inside. "manual" finds HOUSE through the
    // marker in its shown name. Empty text finds nothing.
    struct Case {
        const char* text;
        int start;
        int found;
    } cases[] = {
        { "BAR", 0, 0 }, { "bar", 1, 1 }, { "oba", 0, 2 }, // inside Foobar
        { "bcx", 0, 1 }, // a code, anywhere in the line
        { "manual", 0, 3 }, { "zzz", 0, -1 }, { "", 0, -1 }, { "bar", 2, 2 }, // Foobar from entry 2
    };
    for (const Case& c : cases)
        EXPECT_EQ(entries.FindEntry(c.text, c.start), c.found) << c.text << " from " << c.start;
    // Unlike FindEntry, an empty code gives the first entry. "bc" matches the start of BCX, since
    // the code BC itself is not listed.
    EXPECT_EQ(entries.FindCode(""), 0);
    EXPECT_EQ(entries.FindCode("bc"), 1);
    EXPECT_EQ(entries.FindCode("house"), 3);
    EXPECT_EQ(entries.FindCode("Q"), -1);
    // FindNext begins after the given entry, so from 0 it goes on to 1, and from 1 it comes round
    // to 0.
    EXPECT_EQ(entries.FindNext("barclays", 0), 1);
    EXPECT_EQ(entries.FindNext("barclays", 1), 0); // wraps to the top
    EXPECT_EQ(entries.FindNext("nothing", 1), -1);
}

TEST_F(SelectCompaniesTest, DataRangeOfDatabaseAndManualEntries)
{
    SelectCompaniesList entries;
    entries.Fill(&m_list, GetManualInputData(), false, true);
    // The count takes in both end days and the days between them, although only the 4th and the
    // 8th were added for BARC. The figure in brackets is the latest close, 1250 hundredths.
    EXPECT_EQ(entries.DataRangeText(0, &m_list, GetManualInputData(), DayFirstDateFormat),
        "BARC available data 04/03/2024 to 08/03/2024, 5 days (12.50   )"); // Monday to Friday
    EXPECT_EQ(entries.DataRangeText(3, &m_list, GetManualInputData(), MonthFirstDateFormat),
        "HOUSE available data 03/04/2024 to 03/08/2024");
    // The four entries are numbered 0 to 3, so index 4 is past the end and gives empty text.
    EXPECT_EQ(entries.DataRangeText(4, &m_list, GetManualInputData(), DayFirstDateFormat), "");
}

TEST_F(SelectCompaniesTest, SingleSelectionFromInitialTextAndCodeFilter)
{
    FakeDatabaseHost host;
    CSelectCompaniesDlg owned(nullptr);
    CSelectCompaniesDlg* dialog = &owned;
    // Selection mode, price list, filter text and caption are all set before Open, which fills the
    // list and applies the filter.
    dialog->SetSingleSelection();
    dialog->SetPriceDataList(&m_list);
    dialog->SetInitialFilterText("foo");
    dialog->SetCaption("Pick One");
    EXPECT_FALSE(CSelectCompaniesDlg::IsOpen());
    dialog->Open();
    EXPECT_TRUE(CSelectCompaniesDlg::IsOpen());
    EXPECT_EQ(CSelectCompaniesDlg::GetCurrentInstance(), dialog);
    EXPECT_EQ(dialog->GetTitle(), "Pick One");
    EXPECT_EQ(dialog->NameFilter()->GetValue(), "foo");
    EXPECT_TRUE(dialog->OkButton()->IsEnabled());
    EXPECT_TRUE(Selected(dialog->List(), 2));
    // The first 19 characters are exactly "FOO available data ", so the check does not depend on
    // the dates after it.
    EXPECT_EQ(dialog->InfoLine()->GetLabel().substr(0, 19), "FOO available data ");

    // Typing a code moves the selection from FOO to HOUSE, and in single mode the old row must be
    // dropped.
    dialog->CodeFilter()->SetValue("hou");
    EXPECT_TRUE(Selected(dialog->List(), 3));
    EXPECT_EQ(dialog->List()->GetSelectedItemCount(), 1);
    ASSERT_TRUE(dialog->Accept());
    EXPECT_STREQ(dialog->GetSelectedCode(), "HOUSE");
    EXPECT_STREQ(dialog->GetSelectedName(), "My House");
    // In single mode the choice is read through GetSelectedCode; the indexed list stays empty.
    // Accept also ends the dialog's time as current instance, although the object is still alive.
    EXPECT_EQ(dialog->GetSelectedCodeAt(0), nullptr);
    EXPECT_EQ(CSelectCompaniesDlg::GetCurrentInstance(), nullptr);
}

// The main window refills an open dialog after an update: the pane's
// "Loading share data..." lasts only while the list fills.
TEST_F(SelectCompaniesTest, EachFillClearsTheLoadingNoteItShowed)
{
    FakeDatabaseHost host;
    CSelectCompaniesDlg dialog(nullptr);
    dialog.SetPriceDataList(&m_list);
    // The first round fills through Open, the second by a direct FillList as in a refresh. Events
    // are cleared before each, so either one must both show and clear the note.
    for (int fill = 0; fill < 2; ++fill) {
        host.events.clear();
        if (fill == 0)
            dialog.Open();
        else
            dialog.FillList();
        EXPECT_EQ(host.events, (std::vector<std::string> { "status: Loading share data...", "status: " }))
            << "fill " << fill;
    }
}

// Letters typed over the main window open the dialog with them; the next key
// typed, as the user types it, continues the text instead of replacing it.
TEST_F(SelectCompaniesTest, TheNextKeyContinuesTheTypedText)
{
    FakeDatabaseHost host;
    CSelectCompaniesDlg dialog(nullptr);
    dialog.SetSingleSelection();
    dialog.SetPriceDataList(&m_list);
    dialog.SetInitialFilterText("Foo");
    wxString typed;
    bool held = false;
    bool focused = false;
    testsupport::WhenOpen<CSelectCompaniesDlg>([&](CSelectCompaniesDlg& shown) {
        const auto fieldFocused = [&] { return wxWindow::FindFocus() == shown.NameFilter(); };
        // Another test's window shown meanwhile takes the focus: it is taken
        // back. The keyboard is held only for the key, not to keep other
        // tests' keys from their programs while the focus comes.
        for (int attempt = 0; !focused && attempt < 10; ++attempt) {
            shown.Raise();
            focused = testsupport::PumpUntil(fieldFocused, std::chrono::seconds(3));
        }
        if (focused) {
            KeyboardHold hold(wxGetX11Display(), shown.GetTitle().ToStdString(), getpid());
            held = hold.Held();
            // The focus is checked again once the keyboard is held, as it may have moved in the
            // meantime.
            if (held && testsupport::PumpUntil(fieldFocused)) {
                wxUIActionSimulator keyboard;
                keyboard.Char('b');
                // The simulated key arrives through the event loop, so the test waits for the text
                // to change before reading it.
                testsupport::PumpUntil([&] { return shown.NameFilter()->GetValue() != "Foo"; });
            }
        }
        typed = shown.NameFilter()->GetValue();
        // Reached on every path, even without focus or keyboard; otherwise ShowModal would not
        // return and the asserts below would not run.
        shown.EndModal(wxID_CANCEL);
    });
    dialog.ShowModal();
    ASSERT_TRUE(focused) << "the field never had the focus";
    ASSERT_TRUE(held) << "no keyboard to type with";
    // Had the opening text been left selected, the key would have replaced it and the result would
    // be "b".
    EXPECT_EQ(typed, "Foob");
}

TEST_F(SelectCompaniesTest, MultipleSelectionSearchesReplaceOnlyTheirOwnChoice)
{
    FakeDatabaseHost host;
    {
        CSelectCompaniesDlg dialog(nullptr);
        dialog.SetPriceDataList(&m_list);
        dialog.Open();
        wxListCtrl* list = dialog.List();
        // ZRO too: the setting to list only securities priced on the latest day is off.
        ASSERT_EQ(list->GetItemCount(), 5);
        EXPECT_FALSE(dialog.OkButton()->IsEnabled());
        EXPECT_EQ(dialog.InfoLine()->GetLabel(), "5 companies listed");
        // These two rows, FOO and HOUSE, stand for a choice the user made by hand before
        // searching.
        list->SetItemState(2, wxLIST_STATE_SELECTED, wxLIST_STATE_SELECTED);
        list->SetItemState(3, wxLIST_STATE_SELECTED, wxLIST_STATE_SELECTED);

        // The first search drops the user's choice; Find Next replaces its own match.
        dialog.NameFilter()->SetValue("barc");
        EXPECT_EQ(list->GetSelectedItemCount(), 1);
        EXPECT_TRUE(Selected(list, 0));
        // HOUSE is added by hand after the search. FindNext then moves its own match from row 0 to
        // row 1 and must leave row 3 alone, which gives BCX and HOUSE.
        list->SetItemState(3, wxLIST_STATE_SELECTED, wxLIST_STATE_SELECTED);
        dialog.FindNext();
        EXPECT_FALSE(Selected(list, 0));
        EXPECT_TRUE(Selected(list, 1));
        EXPECT_TRUE(Selected(list, 3));

        ASSERT_TRUE(dialog.Accept());
        ASSERT_EQ(dialog.GetSelectionCount(), 2);
        EXPECT_STREQ(dialog.GetSelectedCodeAt(0), "BCX");
        EXPECT_EQ(dialog.IsSelectedManualDataAt(0), 0);
        EXPECT_STREQ(dialog.GetSelectedCodeAt(1), "HOUSE");
        EXPECT_STREQ(dialog.GetSelectedNameAt(1), "My House");
        EXPECT_EQ(dialog.IsSelectedManualDataAt(1), CSelectCompaniesDlg::GetManualDataEntryType());
        // Indexes outside the selection are harmless to ask for: a name past the end is null, and
        // the manual flag for -1 is 0, the same as for a database entry.
        EXPECT_EQ(dialog.GetSelectedNameAt(2), nullptr);
        EXPECT_EQ(dialog.IsSelectedManualDataAt(-1), 0);
    }
    EXPECT_FALSE(CSelectCompaniesDlg::IsOpen());
}

TEST_F(SelectCompaniesTest, InitialTextThatMatchesNothingSelectsNothing)
{
    FakeDatabaseHost host;
    CSelectCompaniesDlg dialog(nullptr);
    dialog.SetSingleSelection();
    dialog.SetPriceDataList(&m_list);
    dialog.SetInitialFilterText("qqq");
    dialog.Open();
    // The text stays in the box for the user to correct, but with no row selected OK is disabled
    // and Accept refuses.
    EXPECT_EQ(dialog.NameFilter()->GetValue(), "qqq");
    EXPECT_FALSE(dialog.OkButton()->IsEnabled());
    EXPECT_EQ(dialog.List()->GetSelectedItemCount(), 0);
    EXPECT_FALSE(dialog.Accept());
}
