// The portfolios manager: which files it lists, the password questions and
// their totals, the spreadsheet text, and the window driven as a user would.
#include <gtest/gtest.h>

#include <wx/listctrl.h>
#include <wx/generic/msgdlgg.h>

#include <deque>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "foundation/ui/list_cell_width.h"
#include "portfolio/password_dlg.h"
#include "portfolio/portfolio.h"
#include "portfolio/portfolios_list.h"
#include "portfolio/portfolios_manager.h"
#include "portfolio/price_factor_list.h"
#include "pricedata/price_data_library.h"
#include "tests/portfolio/portfolio_test_helpers.h"
#include "tests/portfolio/price_database_fixture.h"
#include "tests/support/eventually.h"
#include "tests/support/modal_dialog_script.h"
#include "tests/support/scoped_env.h"
#include "tests/support/wx_pump.h"
#include "tests/support/wx_window_driving.h"

namespace {

using namespace testsupport;

// Answers the password questions from a script; an answer of nullopt cancels.
class ScriptedQuestion : public PortfolioPasswordQuestion {
public:
    struct Answer {
        std::optional<std::string> password;
        // Offers the password for the remaining files as well, so that they are tried with it
        // before a question is asked.
        bool forAll = false;
    };
    std::deque<Answer> answers;
    std::vector<std::string> asked;
    int incorrect = 0;

    // The file name is noted before an answer is looked for, so cancelled questions appear in the
    // list too. A script that has run out also cancels, which lets a test without answers leave
    // its protected files locked. The output arguments are written when there is a password and
    // are left alone otherwise.
    bool Ask(const std::string& fileName, std::string* password, bool* forAll) override
    {
        asked.push_back(fileName);
        if (answers.empty())
            return false;
        // Copied, because pop_front destroys the element that front refers to.
        Answer answer = answers.front();
        answers.pop_front();
        if (!answer.password)
            return false;
        *password = *answer.password;
        *forAll = answer.forAll;
        return true;
    }
    void TellIncorrect() override { ++incorrect; }
};

// Closes of AAA on 5 and 6 March 2007: the latest day of the database is the 6th.
class PortfoliosManagerTest : public PriceDatabaseTest {
protected:
    void SetUp() override
    {
        Load({ { "AAA", { { 5, 250 }, { 6, 260 } } } });
        // Building a std::string from a null pointer is undefined, so the test stops here if there
        // is no directory.
        ASSERT_NE(GetPortfolioDirectory(), nullptr);
        m_folder = GetPortfolioDirectory();
        std::filesystem::create_directories(m_folder);
    }

    // A Buy of 1000 AAA at 250.00 with its cash records: worth 2600.00 on the
    // 6th, and 72.50 with its cash of -2527.50.
    std::string Write(const std::string& name, const char* password = "")
    {
        // With the default empty password the file opens without a question. Save returns 0 on
        // success; a failed save is reported, but the path is still returned.
        auto p = std::make_unique<CPortfolio>();
        p->AddRecord(MakeRecord(PMS_BUY, "AAA", "05/03/2007", 1000, 250, 1));
        for (double amount : { -2500.0, -15.0, -12.5 })
            p->AddRecord(MakeCash("05/03/2007", amount));
        p->SetPassword(password);
        const std::string path = m_folder + "/" + name;
        EXPECT_EQ(p->Save(path.c_str()), 0);
        return path;
    }

    // Puts name and state into one string, so a single comparison checks the order of the entries,
    // which of them are locked and how well each was read.
    std::vector<std::string> Names(const CPortfoliosList& list) const
    {
        std::vector<std::string> names;
        for (const auto& entry : list.Entries())
            names.push_back(entry.name + (entry.locked ? " (locked)" : "")
                + (entry.state == PortfolioFileState::ReadInPart       ? " (in part)"
                        : entry.state == PortfolioFileState::Unreadable ? " (unreadable)"
                                                                        : ""));
        return names;
    }

    CPriceFactorList m_factors;
    std::string m_folder;
};

TEST_F(PortfoliosManagerTest, ListsOnlyPortfolioFilesByNameValuedWithThePriceFactors)
{
    Write("b.kvp");
    Write("A.kvp");
    // The factors file lies in the folder being listed, so it is also one of the files that must
    // not show up as a portfolio.
    std::ofstream(m_folder + "/psFactors.csv") << "AAA,2\n";
    std::ofstream(m_folder + "/Notes.txt") << "Not a portfolio\n";
    // The extension is not enough: this file has it but its content is not a portfolio, and the
    // Old.kvp below is a directory.
    std::filesystem::copy_file(PortfolioFixture("wrong_magic.kvp"), m_folder + "/foreign.kvp");
    std::filesystem::create_directories(m_folder + "/Old.kvp");
    // A save killed before its rename left a whole portfolio under a temporary name.
    std::filesystem::copy_file(m_folder + "/A.kvp", m_folder + "/NewPortfolio.kvp.tmp-Ab12Cd");
    ASSERT_TRUE(m_factors.LoadFrom(m_folder + "/psFactors.csv"));

    CPortfoliosList list(m_factors);
    ScriptedQuestion question;
    list.Fill(m_folder, question);
    EXPECT_EQ(Names(list), (std::vector<std::string> { "A", "b" }));
    EXPECT_TRUE(question.asked.empty());
    ASSERT_EQ(list.Entries().size(), 2u);
    // The factor of 2 applies to the shares and not to the cash: 2 * 2600 = 5200, and 5200 -
    // 2527.50 = 2672.50. The two equal portfolios then add up to 10400 and 5345.
    EXPECT_DOUBLE_EQ(list.Entries()[0].total, 5200);
    EXPECT_DOUBLE_EQ(list.Entries()[0].totalWithCash, 2672.5);
    EXPECT_EQ(list.GrandTotals(), std::make_pair(10400.0, 5345.0));
}

// Damaged files of ours are listed and said to be so; their values, known in
// part or not at all, stay out of the grand totals.
TEST_F(PortfoliosManagerTest, DamagedAndNewerPortfolioFilesAreListedAsSuch)
{
    const std::string whole = Write("Whole.kvp");
    std::filesystem::copy_file(whole, m_folder + "/Cut.kvp");
    // Keeping the first 100 bytes leaves enough to recognise the file as a portfolio but not to
    // read all of it.
    std::filesystem::resize_file(m_folder + "/Cut.kvp", 100);
    std::filesystem::copy_file(PortfolioFixture("newer_version.kvp"), m_folder + "/Newer.kvp");
    std::filesystem::copy_file(PortfolioFixture("truncated.kvp"), m_folder + "/Part.kvp");

    CPortfoliosList list(m_factors);
    ScriptedQuestion question;
    list.Fill(m_folder, question);
    EXPECT_EQ(Names(list),
        (std::vector<std::string> { "Cut (in part)", "Newer (unreadable)", "Part (in part)", "Whole" }));
    // Whole is the one entry that counts, so the grand totals are simply its own values.
    EXPECT_EQ(list.GrandTotals(), std::make_pair(2600.0, 72.5));
    const auto& entries = list.Entries();
    // TotalText adds a note to a value known in part, replaces the value of an unreadable file and
    // leaves that of a whole file unchanged. The spreadsheet text carries the same wording.
    EXPECT_EQ(CPortfoliosList::TotalText(entries[0], "0.00"), "0.00 (read in part)");
    EXPECT_EQ(CPortfoliosList::TotalText(entries[1], "0.00"), "Cannot be read");
    EXPECT_EQ(CPortfoliosList::TotalText(entries[3], "2600.00"), "2600.00");
    EXPECT_NE(list.SpreadsheetText().find("Cut,0.00 (read in part),0.00 (read in part)\r\n"), std::string::npos);
    EXPECT_NE(list.SpreadsheetText().find("Newer,Cannot be read,Cannot be read\r\n"), std::string::npos);
}

TEST_F(PortfoliosManagerTest, APasswordGivenForAllUnlocksTheOthersWithItAndACancelLeavesALockedEntry)
{
    Write("First.kvp", "SECRET");
    Write("Second.kvp", "SECRET");
    Write("Third.kvp", "OTHER");
    Write("Open.kvp");
    CPortfoliosList list(m_factors);
    ScriptedQuestion question;
    // The answers are used up in the order of the files: the first is wrong for First, the second
    // opens it and is kept for the others, and the last cancels the question about Third.
    question.answers = { { "WRONG" }, { "SECRET", true }, { std::nullopt } };
    list.Fill(m_folder, question);

    // A wrong answer asks again; Second needs no question; Third is cancelled.
    EXPECT_EQ(question.asked, (std::vector<std::string> { "First.kvp", "First.kvp", "Third.kvp" }));
    // The kept password does not fit Third either, but the user did not type it for that file, so
    // this silent attempt is not reported as incorrect.
    EXPECT_EQ(question.incorrect, 1);
    EXPECT_EQ(Names(list), (std::vector<std::string> { "First", "Open", "Second", "Third (locked)" }));
    // First, Open and Second count; Third is locked and stays out.
    EXPECT_EQ(list.GrandTotals(), std::make_pair(3 * 2600.0, 3 * 72.5));
    // A selection counts a locked portfolio too.
    EXPECT_EQ(list.SelectionTotals({ m_folder + "/Third.kvp", m_folder + "/Open.kvp" }),
        std::make_pair(2 * 2600.0, 2 * 72.5));
}

TEST_F(PortfoliosManagerTest, TheSpreadsheetTextQuotesNamesAndShowsLockedEntries)
{
    Write("Smith, J.kvp");
    Write("Locked.kvp", "SECRET");
    CPortfoliosList list(m_factors);
    ScriptedQuestion question;
    // The question has no answers, so Locked.kvp is cancelled and stays a locked entry.
    list.Fill(m_folder, question);
    // Adds an entry by path without a file having been written for it. Its quotation marks, like
    // the comma in the other name, would break a plain CSV field.
    list.AddEmpty(m_folder + "/New \"one\".kvp");
    // Read as binary so that the line ends are compared as they are; the text ends its lines with
    // \r\n.
    std::ifstream in(PortfolioFixture("portfolios_spreadsheet.csv"), std::ios::binary);
    const std::string expected((std::istreambuf_iterator<char>(in)), {});
    EXPECT_EQ(list.SpreadsheetText(), expected);
}

TEST_F(PortfoliosManagerTest, TheWindowOpensDeletesAndExportsAsTheUserAsks)
{
    const std::string a = Write("Alpha.kvp");
    const std::string b = Write("Beta.kvp");
    const std::string c = Write("Gamma.kvp");
    // The desktop's handler, in place of the real one: it notes what it was given.
    const std::string bin = m_dir.File("bin");
    std::filesystem::create_directories(bin);
    std::ofstream(bin + "/xdg-open") << "#!/bin/sh\necho \"$1\" > " << m_dir.File("opened") << "\n";
    std::filesystem::permissions(bin + "/xdg-open", std::filesystem::perms::owner_all);
    // The new directory goes first in PATH so that this xdg-open is found before a real one, while
    // the other programs stay reachable.
    ScopedEnv path("PATH", (bin + ":" + std::getenv("PATH")).c_str());

    std::vector<std::string> opened;
    bool closed = false;
    auto* window = new CPortfoliosManager(nullptr);
    // The links are, in order: open a file, name the file now open in the portfolio manager, and
    // report that the window has closed. The second one answers Beta throughout. They capture
    // local variables by reference, so the window must not use them after the test has returned.
    window->SetLinks({ [&](const std::string& file) { opened.push_back(file); },
        [&](std::string& file) {
            file = b;
            return true;
        },
        [&] { closed = true; } });
    ASSERT_TRUE(window->Create());
    window->Show();
    wxListView& list = *window->GetList();
    ASSERT_EQ(list.GetItemCount(), 3);
    EXPECT_EQ(list.GetItemText(0, 1), "2600.00");
    // Nothing is selected yet: opening needs a selection, exporting the whole list does not.
    EXPECT_FALSE(window->FindWindow(CPortfoliosManager::kOpenId)->IsEnabled());
    EXPECT_TRUE(window->FindWindow(CPortfoliosManager::kSpreadsheetId)->IsEnabled());

    list.Select(0);
    list.Select(2);
    // Lets the selection events arrive, since the button's state follows from them.
    Flush();
    EXPECT_TRUE(window->FindWindow(CPortfoliosManager::kSelectionTotalId)->IsEnabled());
    EXPECT_TRUE(TakeScreenshot(*window, "portfolios_manager"));

    // Beta is open in the portfolio manager: it is kept, with a message; of
    // Alpha and Gamma the user keeps Alpha (Escape) and deletes Gamma.
    list.Select(1);
    std::vector<std::string> boxes;
    const auto noted = [&](wxDialog& box) {
        boxes.push_back(static_cast<wxGenericMessageDialog&>(box).GetMessage().ToStdString());
    };
    // One step per expected box, in row order: Alpha's question, Beta's notice, Gamma's question.
    // The script has to exist before the button is pressed, because a modal box holds up the press
    // until it is answered.
    ModalDialogScript script({ [&](wxDialog& box) { noted(box), PressEscape(box); },
        [&](wxDialog& box) { noted(box), PressEscape(box); },
        [&](wxDialog& box) { noted(box), box.EndModal(wxID_YES); } });
    PressButton(*window, CPortfoliosManager::kDeleteId);
    ASSERT_EQ(boxes.size(), 3u);
    EXPECT_EQ(boxes[0], "Are you sure you want to delete this portfolio file: " + a + " ?");
    EXPECT_EQ(boxes[1], "Cannot delete as the file is open in the Portfolio Manager");
    EXPECT_EQ(boxes[2], "Are you sure you want to delete this portfolio file: " + c + " ?");
    EXPECT_TRUE(std::filesystem::exists(a));
    EXPECT_TRUE(std::filesystem::exists(b));
    // Yes on the last box removes Gamma alone: refusing Alpha and being unable to delete Beta do
    // not end the run through the selection.
    EXPECT_FALSE(std::filesystem::exists(c));
    EXPECT_EQ(list.GetItemCount(), 2);

    // Clears what is left of the earlier selection, then selects and focuses Beta, which is still
    // row 1 now that Gamma is gone.
    list.Select(0, false);
    list.Select(1, false);
    list.Select(1);
    list.Focus(1);
    PressButton(*window, CPortfoliosManager::kOpenId);
    EXPECT_EQ(opened, (std::vector<std::string> { b }));

    PressButton(*window, CPortfoliosManager::kSpreadsheetId);
    const std::string csv = CPortfoliosManager::SpreadsheetPath();
    // The handler runs as a process of its own, so its result is waited for. The exported file
    // itself can be read straight after that.
    ASSERT_TRUE(Eventually([&] { return std::filesystem::exists(m_dir.File("opened")); }));
    EXPECT_EQ(FileBytes(csv).substr(0, 33), "Portfolio,Total,Total with cash\r\n");
    // The shell creates the file before echo writes to it, so its existence does not mean that the
    // path is there yet; the content is waited for separately. The added line end comes from echo.
    EXPECT_TRUE(Eventually([&] { return FileBytes(m_dir.File("opened")) == csv + "\n"; }));

    // Escape closes the window, and the Flush lets the closing finish so that the third link has
    // been called before the check.
    PressEscape(*window);
    Flush();
    EXPECT_TRUE(closed);
}

} // namespace

// No cell is cut short with "...": the totals' columns hold "(read in part)"
// after a value, the name column a long name, and the window grows to show
// the columns whole.
TEST_F(PortfoliosManagerTest, TheWindowShowsEveryCellWhole)
{
    const std::string whole = Write("A portfolio kept under a rather long name for the list.kvp");
    std::filesystem::copy_file(whole, m_folder + "/Cut.kvp");
    std::filesystem::resize_file(m_folder + "/Cut.kvp", 100);
    std::filesystem::copy_file(PortfolioFixture("truncated.kvp"), m_folder + "/Part.kvp");
    auto* window = new CPortfoliosManager(nullptr);
    window->SetLinks({ [](const std::string&) {}, [](std::string&) { return false; }, [] {} });
    ASSERT_TRUE(window->Create());
    window->Show();
    wxListView& list = *window->GetList();
    // Widths and the client size are measured once the window is really on the screen, when its
    // layout has taken place.
    ASSERT_TRUE(PumpUntil([&] { return list.IsShownOnScreen(); }));
    ASSERT_EQ(list.GetItemCount(), 3);
    int columns = 0;
    for (int column = 0; column < list.GetColumnCount(); ++column) {
        // Compares each column with the width that its cell's text needs, so a failure names the
        // text that would be cut.
        for (long row = 0; row < list.GetItemCount(); ++row)
            EXPECT_GE(list.GetColumnWidth(column), ListCellWidth(list, list.GetItemText(row, column)))
                << list.GetItemText(row, column);
        columns += list.GetColumnWidth(column);
    }
    // Row 1 is Cut, second by name. This confirms that the longest form of a total was among the
    // cells measured above.
    EXPECT_NE(list.GetItemText(1, 1).Find("(read in part)"), wxNOT_FOUND);
    // The columns together must fit inside the list, or some would be reached by scrolling alone.
    EXPECT_LE(columns, list.GetClientSize().x);
    EXPECT_TRUE(TakeScreenshot(*window, "portfolios_manager_read_in_part"));
    // Destroy puts off the deletion of a top-level window until events are handled, so the Flush
    // lets it happen before the test ends.
    window->Destroy();
    Flush();
}
