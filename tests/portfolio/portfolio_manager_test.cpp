// The portfolio manager window driven as a user would under the test display:
// a new portfolio, a Buy with its automatic cash records, a Sell, a Modify
// and a Delete, a password, a price factor, and files it must not write over.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>

#include <wx/checkbox.h>
#include <wx/msgdlg.h>
#include <wx/prntbase.h>
#include <wx/docmdi.h>
#include <wx/textctrl.h>
#include <wx/uiaction.h>

#include "charts/chart_doc_template.h"
#include "charts/chart_menus.h"
#include "charts/chart_text_annotation.h"
#include "charts/curve_colour.h"
#include "charts/cust_doc_manager.h"
#include "charts/date_value_marker.h"
#include "charts/kelvane_doc.h"
#include "charts/kelvane_view.h"
#include "database/select_companies_dlg.h"
#include "foundation/text_export.h"
#include "portfolio/holdings_list_ctrl.h"
#include "portfolio/password_dlg.h"
#include "portfolio/pms_record_dlg.h"
#include "portfolio/portfolio_import_config.h"
#include "portfolio/portfolio_import_config_dlg.h"
#include "portfolio/portfolio_manager_dlg.h"
#include "portfolio/portfolio_transactions.h"
#include "portfolio/transactions_list_ctrl.h"
#include "pricedata/price_data_library.h"
#include "shell/check_box_dlg.h"
#include "shell/cust_date_time_ctrl.h"
#include "shell/cust_edit_ctrl.h"
#include "shell/date_time_pick_dlg.h"
#include "shell/kept_changes.h"
#include "shell/preferences_dlg.h"
#include "shell/single_value_dlg.h"
#include "tests/database/fake_database_host.h"
#include "tests/database/fake_web_source.h"
#include "tests/portfolio/portfolio_test_helpers.h"
#include "tests/portfolio/price_database_fixture.h"
#include "tests/support/menu_mnemonics.h"
#include "tests/support/modal_dialog_script.h"
#include "tests/support/fake_desktop_opener.h"
#include "tests/support/list_header_paints.h"
#include "tests/support/permission_overrides.h"
#include "tests/support/printing/print_dialog_buttons.h"
#include "tests/support/screen_windows.h"
#include "tests/support/wx_pump.h"
#include "tests/support/wx_screenshot.h"
#include "tests/support/wx_window_driving.h"

namespace {

using testsupport::ModalDialogScript;
using testsupport::PressButton;
using testsupport::PumpUntil;

void Type(wxDialog& dialog, int id, const std::string& text)
{
    static_cast<wxTextCtrl*>(dialog.FindWindow(id))->ChangeValue(text);
}

struct Trade {
    const char* date;
    const char* shares;
    const char* price;
    const char* stopLoss;
};

// Fills the transaction dialog and presses OK.
ModalDialogScript::Action EnterTrade(Trade trade)
{
    return [trade](wxDialog& dialog) {
        ASSERT_NE(dynamic_cast<CPMSRecordDlg*>(&dialog), nullptr);
        Type(dialog, CPMSRecordDlg::kNameId, "Abacus");
        Type(dialog, CPMSRecordDlg::kCodeId, "ABC");
        static_cast<CCustDateTimeCtrl*>(dialog.FindWindow(CPMSRecordDlg::kDateId))->SetDate(CDate(trade.date));
        Type(dialog, CPMSRecordDlg::kTimeId, "10:15");
        Type(dialog, CPMSRecordDlg::kSharesId, trade.shares);
        Type(dialog, CPMSRecordDlg::kPriceId, trade.price);
        if (trade.stopLoss != nullptr)
            Type(dialog, CPMSRecordDlg::kStopLossId, trade.stopLoss);
        // Pressed once this action is over: a box the press opens is the script's next.
        wxTheApp->CallAfter([&dialog] { PressButton(dialog, wxID_OK); });
    };
}

ModalDialogScript::Action PickDate(const char* date)
{
    return [date](wxDialog& dialog) {
        ASSERT_NE(dynamic_cast<CDateTimePickDlg*>(&dialog), nullptr);
        static_cast<CDateTimePickDlg&>(dialog).Picker()->SetDate(CDate(date));
        PressButton(dialog, wxID_OK);
    };
}

std::string MessageOf(wxDialog& box)
{
    return static_cast<wxMessageDialogBase&>(box).GetMessage().ToStdString();
}

ModalDialogScript::Action Press(int id)
{
    return [id](wxDialog& dialog) { PressButton(dialog, id); };
}

std::vector<ModalDialogScript::Action> Presses(const std::vector<int>& ids)
{
    std::vector<ModalDialogScript::Action> actions;
    for (int id : ids)
        actions.push_back(Press(id));
    return actions;
}

ModalDialogScript::Action Password(const char* text)
{
    return [text](wxDialog& dialog) {
        Type(dialog, CPasswordDlg::kPasswordId, text);
        PressButton(dialog, wxID_OK);
        // The same dialog asks again (a confirmation, a second try).
        dialog.SetName("to be asked again");
    };
}

// ABC closes at 250 up to 20 March 2007 and 300 on Friday 23 March, the latest day.
class PortfolioManagerTest : public PriceDatabaseTest {
protected:
    void SetUp() override
    {
        Load({ { "ABC", { { 12, 250 }, { 13, 250 }, { 14, 250 }, { 15, 250 }, { 16, 250 }, { 19, 250 }, { 20, 250 },
                                { 23, 300 } } },
            { "DEF", { { 12, 100 }, { 13, 100 }, { 14, 100 }, { 15, 100 }, { 16, 110 }, { 19, 110 }, { 20, 110 },
                         { 23, 120 } } } });
        path = m_dir.File("Growth.kvp");
    }
    void TearDown() override
    {
        if (window != nullptr)
            testsupport::DestroyAndPump(window);
        PriceDatabaseTest::TearDown();
    }

    // Opens the window on a file; a missing one is made new when the window asks.
    void Open(const std::string& file, std::vector<ModalDialogScript::Action> answers = {})
    {
        ModalDialogScript script(std::move(answers));
        window = new CPortfolioManagerDlg(nullptr);
        window->SetFileToOpen(file.c_str());
        window->SetFileChooser([this](const CPortfolioManagerDlg::FileQuestion& question) {
            asked.push_back(question.title);
            return answer.empty() ? path : answer;
        });
        window->SetClosedHandler([this] { window = nullptr; });
        ASSERT_TRUE(window->Create());
        window->Show();
        ASSERT_TRUE(PumpUntil([this] { return !window->IsOpening(); }));
    }

    void Run(int command, std::vector<ModalDialogScript::Action> actions)
    {
        const size_t count = actions.size();
        ModalDialogScript script(std::move(actions));
        wxCommandEvent event(wxEVT_MENU, command);
        window->ProcessWindowEvent(event);
        ASSERT_TRUE(PumpUntil([&] { return script.Played() == count && !testsupport::FindTopLevel<wxDialog>(); }));
    }

    int RecordsOnDisk() const
    {
        CPortfolio stored;
        return stored.Load(path.c_str()) == PortfolioLoad::Loaded ? stored.GetRecordCount() : -1;
    }

    std::string Holding(int column) const { return window->HoldingsList()->GetRowText(0, column); }

    // A Buy and its three cash records, cut short: the last record is lost.
    void WritePortfolioReadOnlyInPart()
    {
        CPortfolio portfolio;
        AddBuyWithCashRecords(portfolio, MakeRecord(PMS_BUY, "ABC", "14/03/2007", 1000, 250, 0, "Abacus"), {});
        ASSERT_EQ(portfolio.Save(path.c_str()), 0);
        std::filesystem::resize_file(path, std::filesystem::file_size(path) - 100);
    }

    // Adds a Buy to the window's portfolio, answering the save's question with the button.
    void AddBuyAnswering(int button)
    {
        Run(CPortfolioManagerDlg::kAddBuyId, { EnterTrade({ "20/03/2007", "100", "250", "225" }), Press(button) });
    }

    // The window on a file read in part, with a Buy whose save was put off;
    // original: the file's bytes, which the Buy has not changed.
    void OpenWithUnsavedChanges(std::string* original)
    {
        WritePortfolioReadOnlyInPart();
        *original = FileBytes(path);
        Open(path);
        AddBuyAnswering(wxID_CANCEL);
        ASSERT_TRUE(window->HasUnsavedChanges());
    }

    // After a save's question was answered with the button: the other file holds
    // recordsElsewhere records (-1: there is none) and, unless the save was
    // cancelled, the next change is saved where the first went without a
    // question. Closes the window.
    void CheckAnsweredSave(int button, int recordsElsewhere)
    {
        CPortfolio elsewhere;
        EXPECT_EQ(elsewhere.Load(answer.c_str()) == PortfolioLoad::Loaded ? elsewhere.GetRecordCount() : -1,
            recordsElsewhere);
        if (button != wxID_CANCEL) {
            Run(CPortfolioManagerDlg::kAddBuyId, { EnterTrade({ "20/03/2007", "50", "250", "225" }) });
            EXPECT_FALSE(window->HasUnsavedChanges());
            EXPECT_EQ(window->GetPortfolio().GetFilePath(), button == wxID_YES ? path : answer);
        }
        testsupport::DestroyAndPump(window);
        window = nullptr;
    }

    bool HasMessage(const std::string& start) const
    {
        for (const std::string& line : window->Messages())
            if (line.rfind(start, 0) == 0)
                return true;
        return false;
    }

    std::string path;
    std::string answer; // to a file question other than the portfolio's own
    std::vector<std::string> asked;
    CPortfolioManagerDlg* window = nullptr;
};

TEST_F(PortfolioManagerTest, BuySellModifyDeleteAreSavedAtOnceAndShownInTheLists)
{
    Open(m_dir.File("missing.kvp"), { Press(wxID_YES) });
    ASSERT_EQ(RecordsOnDisk(), 0) << "the new portfolio is written at once";
    EXPECT_EQ(window->GetTitle(), "Portfolio Manager - [" + path + "]");

    Run(CPortfolioManagerDlg::kAddBuyId, { EnterTrade({ "20/03/2007", "1000", "250", "225" }) });
    EXPECT_EQ(RecordsOnDisk(), 4) << "the Buy and its cost, charge and tax";
    const PortfolioTextFormat format = PortfolioTextFormat::FromPreferences();
    ASSERT_EQ(window->HoldingsList()->GetRowCount(), 2) << "the holding and the cash row";
    EXPECT_EQ(Holding(2), "1000");
    EXPECT_EQ(Holding(3), "250.00 ");
    EXPECT_EQ(Holding(4), "225.00  (10.00 %)");
    EXPECT_EQ(Holding(5), "300.00   (close on 23/03/2007)");
    EXPECT_EQ(Holding(6), "20.00  ");
    EXPECT_EQ(Holding(8), format.Money(2500.00));
    EXPECT_EQ(Holding(9), format.Money(3000.00));
    EXPECT_EQ(window->HoldingsList()->GetRowText(1, 9), format.Money(-2527.50));
    EXPECT_EQ(window->TransactionsList()->GetRowCount(), 4);

    window->HoldingsList()->SelectRow(0);
    Run(CPortfolioManagerDlg::kSellId, { EnterTrade({ "23/03/2007", "400", "300", nullptr }) });
    EXPECT_EQ(RecordsOnDisk(), 7) << "the Sell, its deposit and its charge";
    EXPECT_EQ(Holding(2), "600");

    // Deleting the Buy says its Sell stays; No keeps it.
    std::string question;
    window->TransactionsList()->SelectRow(0);
    Run(CPortfolioManagerDlg::kDeleteId, { [&question](wxDialog& box) {
        question = static_cast<wxMessageDialogBase&>(box).GetMessage().ToStdString();
        PressButton(box, wxID_NO);
    } });
    EXPECT_EQ(question, "Are you sure you want to delete the transaction Abacus(ABC) Buy 1000 shares?\nThe sells of "
                        "this purchase stay in the portfolio and will no longer reduce any holding.");
    EXPECT_EQ(RecordsOnDisk(), 7);

    window->TransactionsList()->SelectRow(0);
    Run(CPortfolioManagerDlg::kModifyId,
        { EnterTrade({ "20/03/2007", "300", "250", "225" }),
            [](wxDialog& refusal) {
                // Fewer shares than the Sell has taken: refused, and the dialog stays for a good number.
                CPMSRecordDlg* entry = testsupport::FindTopLevel<CPMSRecordDlg>();
                ASSERT_NE(entry, nullptr);
                EXPECT_TRUE(entry->IsModal());
                entry->SetName("still open");
                PressButton(refusal, wxID_OK);
            },
            EnterTrade({ "20/03/2007", "1200", "250", "225" }),
            Press(wxID_OK) });
    EXPECT_EQ(Holding(2), "800");
    CPortfolio stored;
    ASSERT_EQ(stored.Load(path.c_str()), PortfolioLoad::Loaded);
    EXPECT_EQ(stored.GetRecord(0)->GetNumberOfShares(), 1200);

    window->TransactionsList()->SelectRow(2);
    ASSERT_EQ(window->TransactionsList()->GetRowText(2, 2), "Cash");
    Run(CPortfolioManagerDlg::kDeleteId, { Press(wxID_YES) });
    EXPECT_EQ(RecordsOnDisk(), 6);
    EXPECT_EQ(window->TransactionsList()->GetRowCount(), 6);
    EXPECT_EQ(window->GetLineText(CPortfolioManagerDlg::kRecordCountLineId), "No.:6");
    EXPECT_TRUE(testsupport::TakeScreenshot(*window, "portfolio_manager"));

    // The transactions as a spreadsheet file are the list as shown.
    answer = m_dir.File("Growth_transactions.csv");
    Run(CPortfolioManagerDlg::kSaveTransactionsId, {});
    EXPECT_EQ(asked.back(), "Save Transactions as TEXT or CSV File");
    EXPECT_EQ(FileBytes(answer),
        Cp1252ToUtf8(
            FormatListAsCsv(PortfolioList::Transactions, window->ListContents(PortfolioList::Transactions))));
    EXPECT_NE(FileBytes(answer).find("\"Cost of buying 1000"), std::string::npos) << "the comments are quoted";
}

// Valued before a later Sell emptied its first lot, a holding shows both its
// lots; a Sell from it is offered the lot that still holds shares, with what
// that lot holds, and is recorded against it.
TEST_F(PortfolioManagerTest, ASellFromAHoldingValuedEarlierTakesFromALotThatStillHoldsShares)
{
    CPortfolio portfolio;
    const AutoCashRecords noCash { false, false, 0, false, 0 };
    AddBuyWithCashRecords(portfolio, MakeRecord(PMS_BUY, "ABC", "12/03/2007", 1000, 250, 0, "Abacus"), noCash);
    AddBuyWithCashRecords(portfolio, MakeRecord(PMS_BUY, "ABC", "14/03/2007", 500, 250, 0, "Abacus"), noCash);
    AddSellWithCashRecords(portfolio, MakeRecord(PMS_SELL, "ABC", "20/03/2007", 1000, 250, 1, "Abacus"), noCash);
    ASSERT_EQ(portfolio.Save(path.c_str()), 0);
    Open(path);
    Run(CPortfolioManagerDlg::kValuationDateId, { PickDate("16/03/2007") });
    ASSERT_EQ(Holding(2), "1500");

    std::string offered, comment, refusal;
    window->HoldingsList()->SelectRow(0);
    Run(CPortfolioManagerDlg::kSellId,
        { [&](wxDialog& dialog) {
             offered = static_cast<wxTextCtrl*>(dialog.FindWindow(CPMSRecordDlg::kSharesId))->GetValue().ToStdString();
             comment = static_cast<wxTextCtrl*>(dialog.FindWindow(CPMSRecordDlg::kCommentId))->GetValue().ToStdString();
             EXPECT_TRUE(testsupport::TakeScreenshot(dialog, "portfolio_sell_from_earlier_holding"));
             if (offered != "500") // it would refuse the 500 too
                 PressButton(dialog, wxID_CANCEL);
             else
                 EnterTrade({ "23/03/2007", "501", "300", nullptr })(dialog);
         },
            [&](wxDialog& box) {
                refusal = MessageOf(box);
                // The Sell stays open for another number.
                testsupport::FindTopLevel<CPMSRecordDlg>()->SetName("still open");
                PressButton(box, wxID_OK);
            },
            EnterTrade({ "23/03/2007", "500", "300", nullptr }) });
    EXPECT_EQ(offered, "500");
    EXPECT_THAT(comment, testing::StartsWith("This sell transaction relates to the buy transaction on 14/03/2007"));
    EXPECT_EQ(refusal, "The number of securities to sell cannot be greater than the current holding (500)");
    const CPortfolio& shown = window->GetPortfolio();
    const CPMSRecord& sale = *shown.GetRecord(shown.GetRecordCount() - 3); // before its deposit and charge
    ASSERT_TRUE(sale.IsSell());
    EXPECT_EQ(sale.GetNumberOfShares(), 500);
    EXPECT_EQ(sale.GetInitialBuyTransactionID(), 2) << "the second lot's";
    EXPECT_EQ(Holding(2), "1500") << "sold after the valuation date";

    Run(CPortfolioManagerDlg::kValuationDateId, { PickDate("23/03/2007") });
    for (long row = 0; row < window->HoldingsList()->GetRowCount(); ++row)
        EXPECT_NE(window->HoldingsList()->GetRowText(row, 1), "ABC") << "both lots sold by then";

    // Both lots now sold after the valuation date: nothing is left to sell.
    Run(CPortfolioManagerDlg::kValuationDateId, { PickDate("16/03/2007") });
    ASSERT_EQ(Holding(2), "1500");
    const int records = shown.GetRecordCount();
    std::string told;
    window->HoldingsList()->SelectRow(0);
    Run(CPortfolioManagerDlg::kSellId, { [&](wxDialog& box) {
        told = MessageOf(box);
        PressButton(box, wxID_OK);
    } });
    EXPECT_EQ(told, "The shares of Abacus (ABC) held on 16/03/2007 have all been sold since: there are none left to "
                    "sell.");
    EXPECT_EQ(shown.GetRecordCount(), records);
}

TEST_F(PortfolioManagerTest, EachMenuGivesEachLetterToOneItem)
{
    Open(m_dir.File("missing.kvp"), { Press(wxID_YES) });
    ASSERT_NE(window->GetMenuBar(), nullptr);
    EXPECT_EQ(testsupport::MenuBarMnemonicClashes(*window->GetMenuBar(), "portfolio manager"),
        std::vector<std::string> {});
}

// F1 from any control of the manager opens the help's contents; its Help
// button and menu item open the manager's own page.
// A portfolio whose file name holds "&" is listed under File as written, and
// its entry opens that file, not one named without the "&".
TEST_F(PortfolioManagerTest, ARecentFileNamedWithAnAmpersandIsListedAsWrittenAndReopens)
{
    const std::string research = m_dir.File("R&D Growth.kvp");
    {
        CPortfolio portfolio;
        AddBuyWithCashRecords(
            portfolio, MakeRecord(PMS_BUY, "ABC", "14/03/2007", 1000, 250, 0, "Abacus"), {});
        ASSERT_EQ(portfolio.Save(research.c_str()), 0);
    }
    Open(m_dir.File("missing.kvp"), { Press(wxID_YES) });
    for (const std::string& file : { research, path }) {
        answer = file;
        Run(CPortfolioManagerDlg::kOpenId, {});
        ASSERT_EQ(window->GetPortfolio().GetFilePath(), file);
    }

    wxMenuItem* entry = nullptr;
    for (int i = 0; i < 10; ++i)
        if (wxMenuItem* item = window->GetMenuBar()->FindItem(CPortfolioManagerDlg::kFirstRecentFileId + i);
            item && item->GetItemLabelText().EndsWith("Growth.kvp") && item->GetItemLabelText() != path)
            entry = item;
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(entry->GetItemLabelText().ToStdString(), research);
    wxCommandEvent reopen(wxEVT_MENU, entry->GetId());
    window->ProcessWindowEvent(reopen);
    EXPECT_TRUE(PumpUntil([&] { return window->GetPortfolio().GetFilePath() == research; }))
        << window->GetPortfolio().GetFilePath();
}

TEST_F(PortfolioManagerTest, F1OpensTheHelpContentsAndTheHelpButtonTheManagersPage)
{
    Open(m_dir.File("missing.kvp"), { Press(wxID_YES) });
    const auto opened = [](const std::function<void()>& ask) {
        testsupport::FakeDesktopOpener opener;
        ask();
        return opener.FirstOpened(testsupport::PumpEvents);
    };
    EXPECT_THAT(opened([this] { testsupport::PressKey(*window->HoldingsList(), WXK_F1); }),
        testing::EndsWith("/help/index.html"));
    EXPECT_THAT(opened([this] { testsupport::PressButton(*window, CPortfolioManagerDlg::kHelpId); }),
        testing::EndsWith("/help/KelvaneHtmlHelpFiles/portfoliomanager.html"));
}

TEST_F(PortfolioManagerTest, APasswordIsAskedForOnReopeningAndAPriceFactorIsWrittenToItsFile)
{
    Open(m_dir.File("missing.kvp"), { Press(wxID_YES) });
    Run(CPortfolioManagerDlg::kAddBuyId, { EnterTrade({ "20/03/2007", "1000", "250", "225" }) });
    Run(CPortfolioManagerDlg::kSetPasswordId, { Password("secret"), Password("secret") });
    {
        ModalDialogScript script({ Password("wrong"), Press(wxID_OK), Password("secret") });
        window->OpenPortfolio(path.c_str());
        EXPECT_EQ(script.Played(), 3u);
    }
    EXPECT_EQ(window->GetPortfolio().GetRecordCount(), 4);
    const std::vector<std::string> messages = window->Messages();
    EXPECT_NE(std::find(messages.begin(), messages.end(), "Incorrect password"), messages.end());

    window->HoldingsList()->SelectRow(0);
    // A factor at or below 0 would value the holding at nothing or less: pasted
    // past the box's key filter, it is refused and the box stays.
    std::vector<std::string> refusals;
    Run(CPortfolioManagerDlg::kPriceFactorId, { [&](wxDialog& dialog) {
        auto& factor = static_cast<CSingleValueDlg&>(dialog);
        for (const char* text : { "-2", "0", "0.00", "-0.5" }) {
            factor.ValueField()->ChangeValue(text);
            PressButton(dialog, wxID_OK);
            refusals.push_back(dialog.IsModal()
                    ? dialog.FindWindow(CSingleValueDlg::kRefusalId)->GetLabel().utf8_string()
                    : std::string("taken: ") + text);
        }
        factor.ValueField()->ChangeValue("0.5");
        PressButton(dialog, wxID_OK);
    } });
    EXPECT_EQ(
        refusals, std::vector<std::string>(4, "The price factor must be a number above 0, such as 0.01."));
    EXPECT_EQ(Holding(10), "0.50000   ");
    EXPECT_EQ(Holding(9), PortfolioTextFormat::FromPreferences().Money(1500.00));
    const std::string factors = FileBytes(std::string(GetPortfolioDirectory()) + "/psFactors.csv");
    EXPECT_NE(factors.find("ABC,0.5"), std::string::npos) << factors;

    // Cancelling the password leaves an empty window that writes nothing.
    {
        ModalDialogScript script({ Press(wxID_CANCEL) });
        window->OpenPortfolio(path.c_str());
    }
    EXPECT_EQ(window->GetTitle(), "Portfolio Manager");
    EXPECT_FALSE(window->IsCommandEnabled(CPortfolioManagerDlg::kAddBuyId));
}

TEST_F(PortfolioManagerTest, AFileThatCannotBeReadIsNeverWrittenOver)
{
    {
        std::ofstream(path) << "held by another user";
    }
    ASSERT_EQ(chmod(path.c_str(), 0), 0);
    {
        testsupport::WithoutPermissionOverrides unprivileged;
        Open(path);
    }
    EXPECT_EQ(window->GetPortfolio().GetFilePath(), std::string());
    EXPECT_FALSE(window->IsCommandEnabled(CPortfolioManagerDlg::kAddBuyId));
    chmod(path.c_str(), 0600);
    EXPECT_EQ(FileBytes(path), "held by another user");
}

TEST_F(PortfolioManagerTest, TheFirstSaveOverAFileReadOnlyInPartAsksWhereToSaveIt)
{
    const struct {
        const char* name;
        int button;
        int recordsInFile; // -1: the file is left as it was
        int recordsElsewhere; // -1: no other file
    } cases[] = {
        { "replace", wxID_YES, 7, -1 },
        { "save under another name", wxID_NO, -1, 7 },
        { "cancel", wxID_CANCEL, -1, -1 },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        answer = m_dir.File(std::string("elsewhere ") + c.name + ".kvp");
        WritePortfolioReadOnlyInPart();
        const std::string original = FileBytes(path);
        Open(path);
        ASSERT_EQ(window->GetPortfolio().GetRecordCount(), 3);
        AddBuyAnswering(c.button);
        EXPECT_EQ(window->GetPortfolio().GetRecordCount(), 7) << "the edit is kept in the window";
        EXPECT_EQ(window->HasUnsavedChanges(), c.button == wxID_CANCEL);
        EXPECT_FALSE(HasMessage("Cannot save"));
        if (c.recordsInFile < 0)
            EXPECT_EQ(FileBytes(path), original);
        else
            EXPECT_EQ(RecordsOnDisk(), c.recordsInFile);
        CheckAnsweredSave(c.button, c.recordsElsewhere);
    }
}

// A second main program (or any other) saved the portfolio after this window
// read it: the window's next save asks instead of writing over those records.
TEST_F(PortfolioManagerTest, ASaveOverAFileAnotherProgramChangedAsksWhereToSaveIt)
{
    const struct {
        const char* name;
        int button;
        int recordsInFile; // the other program's 5, or the window's 8
        int recordsElsewhere; // -1: no other file
    } cases[] = {
        { "replace", wxID_YES, 8, -1 },
        { "save under another name", wxID_NO, 5, 8 },
        { "cancel", wxID_CANCEL, 5, -1 },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        answer = m_dir.File(std::string("elsewhere ") + c.name + ".kvp");
        CPortfolio first;
        AddBuyWithCashRecords(first, MakeRecord(PMS_BUY, "ABC", "14/03/2007", 1000, 250, 0, "Abacus"), {});
        ASSERT_EQ(first.Save(path.c_str()), 0);
        Open(path);
        ASSERT_EQ(window->GetPortfolio().GetRecordCount(), 4);
        // The other program adds a cash record and saves.
        CPortfolio other;
        ASSERT_EQ(other.Load(path.c_str()), PortfolioLoad::Loaded);
        ASSERT_GE(other.AddRecord(MakeRecord(PMS_CASH_DEPOSIT, "", "15/03/2007", 0, 1111, 0, "Cash")), 0);
        ASSERT_EQ(other.Save(path.c_str()), 0);

        AddBuyAnswering(c.button);
        EXPECT_EQ(window->GetPortfolio().GetRecordCount(), 8) << "the edit is kept in the window";
        EXPECT_EQ(window->HasUnsavedChanges(), c.button == wxID_CANCEL);
        EXPECT_EQ(RecordsOnDisk(), c.recordsInFile);
        CheckAnsweredSave(c.button, c.recordsElsewhere);
        std::filesystem::remove(path);
    }
}

TEST_F(PortfolioManagerTest, AWindowWithUnsavedChangesAsksBeforeItCloses)
{
    const struct {
        const char* name;
        std::vector<int> buttons; // the close question's, then the save's
        bool closes;
        int recordsInFile; // -1: the file is left as it was
    } cases[] = {
        { "cancel keeps the window", { wxID_CANCEL }, false, -1 },
        { "no gives the changes up", { wxID_NO }, true, -1 },
        { "yes saves them", { wxID_YES, wxID_YES }, true, 7 },
        { "a save put off again keeps the window", { wxID_YES, wxID_CANCEL }, false, -1 },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::string original;
        ASSERT_NO_FATAL_FAILURE(OpenWithUnsavedChanges(&original));
        ModalDialogScript script(Presses(c.buttons));
        window->Close();
        ASSERT_TRUE(PumpUntil([&] { return script.Played() == c.buttons.size(); }));
        EXPECT_EQ(window == nullptr, c.closes);
        if (c.recordsInFile < 0)
            EXPECT_EQ(FileBytes(path), original);
        else
            EXPECT_EQ(RecordsOnDisk(), c.recordsInFile);
        if (window != nullptr) {
            EXPECT_TRUE(window->HasUnsavedChanges());
            testsupport::DestroyAndPump(window);
            window = nullptr;
        }
    }
}

// A close that cannot wait for an answer (the program told to quit) keeps the
// changes beside the portfolio, and the next opening offers them.
TEST_F(PortfolioManagerTest, ChangesAForcedCloseCouldNotAskAboutAreOfferedAtTheNextOpening)
{
    const struct {
        const char* name;
        std::vector<int> buttons; // the offer's, then the save's
        int records; // in the window after the offer
        int recordsInFile; // -1: the file is left as it was
        bool copyStays;
    } cases[] = {
        { "restored and saved", { wxID_YES, wxID_YES }, 7, 7, false },
        { "restored with the save put off", { wxID_YES, wxID_CANCEL }, 7, -1, true },
        { "discarded", { wxID_NO }, 3, -1, false },
        { "left for the next opening", { wxID_CANCEL }, 3, -1, true },
    };
    const std::string copy = KeptChangesPath(path);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::string original;
        ASSERT_NO_FATAL_FAILURE(OpenWithUnsavedChanges(&original));
        window->Close(true);
        ASSERT_TRUE(PumpUntil([] { return testsupport::FindTopLevel<CPortfolioManagerDlg>() == nullptr; }));
        EXPECT_EQ(FileBytes(path), original);
        CPortfolio kept;
        ASSERT_EQ(kept.Load(copy.c_str()), PortfolioLoad::Loaded);
        EXPECT_EQ(kept.GetRecordCount(), 7);

        Open(path, Presses(c.buttons));
        EXPECT_EQ(window->GetPortfolio().GetRecordCount(), c.records);
        EXPECT_EQ(window->GetPortfolio().GetFilePath(), path);
        EXPECT_EQ(window->HasUnsavedChanges(), c.records == 7 && c.recordsInFile < 0);
        if (c.recordsInFile < 0)
            EXPECT_EQ(FileBytes(path), original);
        else
            EXPECT_EQ(RecordsOnDisk(), c.recordsInFile);
        EXPECT_EQ(std::filesystem::exists(copy), c.copyStays);
        testsupport::DestroyAndPump(window);
        window = nullptr;
        std::filesystem::remove(copy);
    }
}

TEST_F(PortfolioManagerTest, AFileThatIsNoPortfolioIsNotSaidToBeOpened)
{
    {
        std::ofstream(path) << "a list of shares, not a portfolio";
    }
    Open(path);
    EXPECT_TRUE(HasMessage("The file " + path + " is not a portfolio file"));
    EXPECT_FALSE(HasMessage("Opened portfolio file"));
    EXPECT_EQ(window->GetTitle(), "Portfolio Manager");
}

// The start-up's "open and update the default portfolio" asks for the update
// as the window opens: it waits until the window has read its portfolio and
// fetches that portfolio's securities. With no portfolio file the window asks
// whether to make one (No here), and nothing is fetched, shown or said about
// the internet.
TEST_F(PortfolioManagerTest, TheStartUpsUpdateFetchesThePortfolioTheWindowOpens)
{
    FakeDatabaseHost host;
    FakeWebSource source;
    source.latest["ABC"] = 301;
    CPortfolio portfolio;
    portfolio.AddRecord(MakeRecord(PMS_BUY, "ABC", "14/03/2007", 1000, 250, 1, "Abacus"));
    ASSERT_EQ(portfolio.Save(path.c_str()), 0);
    const struct {
        const char* name;
        std::string file;
        bool answersQuestion; // No to making a portfolio
        bool fetches;
    } cases[] = {
        { "the default portfolio", path, false, true },
        { "no portfolio file", m_dir.File("missing.kvp"), true, false },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        source.requests.clear();
        host.events.clear();
        host.progressSpecs.clear();
        ModalDialogScript script(c.answersQuestion ? Presses({ wxID_NO }) : Presses({}));
        window = new CPortfolioManagerDlg(nullptr);
        window->SetFileToOpen(c.file.c_str());
        window->SetClosedHandler([this] { window = nullptr; });
        ASSERT_TRUE(window->Create());
        window->Show();
        window->GetLatestDataOnceOpened();
        ASSERT_TRUE(PumpUntil([&] { return !window->IsOpening() && script.Played() == (c.answersQuestion ? 1u : 0u); }));
        EXPECT_EQ(std::count(source.requests.begin(), source.requests.end(), "latest ABC"), c.fetches ? 1 : 0)
            << testing::PrintToString(source.requests);
        EXPECT_EQ(source.requests.empty(), !c.fetches);
        EXPECT_EQ(host.progressSpecs.size(), c.fetches ? 1u : 0u);
        EXPECT_FALSE(host.Saw("box[Cannot Obtain Requested Information]"));
        testsupport::DestroyAndPump(window);
        window = nullptr;
    }
}

TEST_F(PortfolioManagerTest, AmountsThatAreNotNumbersAreRefusedAtOkAndNeverCut)
{
    Open(m_dir.File("missing.kvp"), { Press(wxID_YES) });
    const struct {
        int command;
        ModalDialogScript::Action fill; // pastes the text and presses OK
        const char* told;
        const char* corrected;
        double stored; // the price, or the amount in hundredths
    } cases[] = {
        { CPortfolioManagerDlg::kCashId,
            [](wxDialog& dialog) {
                Type(dialog, CPMSRecordDlg::kPriceId, "-250.5.5");
                wxTheApp->CallAfter([&dialog] { PressButton(dialog, wxID_OK); });
            },
            "The cash amount \"-250.5.5\" is not a number.", "-250.50", -25050 },
        { CPortfolioManagerDlg::kAddBuyId, EnterTrade({ "20/03/2007", "1000", "2.50.3", "225" }),
            "The purchase price \"2.50.3\" is not a number.", "250", 250 },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.told);
        const int before = window->GetPortfolio().GetRecordCount();
        std::string told;
        Run(c.command, { c.fill, [&](wxDialog& refusal) {
                            told = static_cast<wxMessageDialogBase&>(refusal).GetMessage().ToStdString();
                            testsupport::TakeScreenshot(refusal, "portfolio_amount_refused");
                            PressButton(refusal, wxID_OK);
                            wxTheApp->CallAfter([&c] {
                                // The dialog stays, with the text as pasted, for a number.
                                CPMSRecordDlg* entry = testsupport::FindTopLevel<CPMSRecordDlg>();
                                ASSERT_NE(entry, nullptr);
                                Type(*entry, CPMSRecordDlg::kPriceId, c.corrected);
                                PressButton(*entry, wxID_OK);
                            });
                        } });
        EXPECT_EQ(told.substr(0, told.find('\n')), c.told);
        ASSERT_GT(window->GetPortfolio().GetRecordCount(), before);
        EXPECT_NEAR(window->GetPortfolio().GetRecord(before)->GetTransactionPrice(), c.stored, 1e-6);
    }
}

TEST_F(PortfolioManagerTest, AnImportThatSkipsRecordsEndsInABoxThatSaysSoAndOpensWhatWasRead)
{
    Open(path, { Press(wxID_YES) });
    // One Buy read, and two records with month-first dates that are not.
    const std::string qif = m_dir.Write("broker.qif",
        "!Type:Invst\nD14/03'2007\nNBuy\nYAbacus\nI2.50\nQ100\nT250.00\n^\n"
        "D01/16/95\nNBuy\nYDefoe\nI1.00\nQ10\nT10.00\n^\nD02/28/95\nNSell\nYAbacus\nI3.00\nQ10\nT30.00\n^\n");
    PortfolioImportConfig config;
    config.SetSource(qif);
    const std::string imported = m_dir.File("Imported.kvp");
    std::string told;
    Run(CPortfolioManagerDlg::kImportId,
        { [&imported](wxDialog& dialog) {
             // As typed: the dialog follows the field's changes.
             static_cast<wxTextCtrl*>(dialog.FindWindow(CPortfolioImportConfigDlg::IDC_DESTINATION))->SetValue(imported);
             PressButton(dialog, wxID_OK);
         },
            [&told](wxDialog& summary) {
                told = static_cast<wxMessageDialogBase&>(summary).GetMessage().ToStdString();
                testsupport::TakeScreenshot(summary, "portfolio_import_summary");
                testsupport::PressEscape(summary);
            },
            // No code for Abacus now, nor when the portfolio opens.
            [](wxDialog& question) { testsupport::PressEscape(question); },
            [](wxDialog& question) { testsupport::PressEscape(question); } });
    EXPECT_EQ(told.rfind("1 record was imported and 2 skipped.\n\nThe reasons:\nLine 9: A Buy of Defoe has no "
                         "date that can be read (\"01/16/95\")",
                  0),
        0U)
        << told;
    EXPECT_NE(told.find("The full list is in " + m_dir.File("Imported_import.log")), std::string::npos) << told;
    EXPECT_EQ(std::string(window->GetPortfolio().GetFilePath()), imported);
    ASSERT_EQ(window->GetPortfolio().GetRecordCount(), 1);
    EXPECT_STREQ(window->GetPortfolio().GetRecord(0)->GetName(), "Abacus");
}

// A click on a column title sorts the holdings by what their cells show: the
// shares and cost of every lot of a security, prices to the hundredth. The
// cash row stays last.
TEST_F(PortfolioManagerTest, HoldingsSortByTheFiguresTheirRowsShow)
{
    CPortfolio portfolio;
    const AutoCashRecords noCash { false, false, 0, false, 0 };
    AddBuyWithCashRecords(portfolio, MakeRecord(PMS_BUY, "ABC", "12/03/2007", 100, 9.96, 0, "Abacus"), noCash);
    AddBuyWithCashRecords(portfolio, MakeRecord(PMS_BUY, "DEF", "13/03/2007", 500, 9.52, 0, "Defoe"), noCash);
    AddBuyWithCashRecords(portfolio, MakeRecord(PMS_BUY, "ABC", "14/03/2007", 900, 5, 0, "Abacus"), noCash);
    portfolio.AddRecord(MakeCash("12/03/2007", 100));
    ASSERT_EQ(portfolio.Save(path.c_str()), 0);
    Open(path);
    CCustomListCtrlPMSHoldings& list = *window->HoldingsList();
    const auto codes = [&list] {
        std::string shown;
        for (long row = 0; row < list.GetRowCount(); ++row)
            shown += list.GetRowText(row, 1) + " ";
        return shown;
    };
    ASSERT_EQ(codes(), "ABC DEF ... ");
    ASSERT_EQ(list.GetRowText(0, 2), "1000");
    for (const int column : { 2, 3, 8 }) {
        SCOPED_TRACE(CCustomListCtrlPMSHoldings::kColumnTitles[column]);
        list.SortByColumn(column);
        EXPECT_EQ(codes(), "DEF ABC ... ");
        list.SortByColumn(column);
        EXPECT_EQ(codes(), "ABC DEF ... ");
    }
}

// Scrolled sideways, the holdings list draws its cells under their titles:
// the header moves with the rows at each step of a drag of the scroll bar,
// not one step behind them.
TEST_F(PortfolioManagerTest, HoldingsScrolledSidewaysStayUnderTheirTitles)
{
    CPortfolio portfolio;
    AddBuyWithCashRecords(
        portfolio, MakeRecord(PMS_BUY, "ABC", "12/03/2007", 100, 250, 0, "Abacus"), { false, false, 0, false, 0 });
    ASSERT_EQ(portfolio.Save(path.c_str()), 0);
    Open(path);
    CCustomListCtrlPMSHoldings& list = *window->HoldingsList();
    testsupport::ListHeaderPaints header(list);
    ASSERT_TRUE(header.HasHeader());
    for (const double position : { 5.0, 13.0, 22.0, 37.0, 9.0 }) {
        SCOPED_TRACE(position);
        ASSERT_TRUE(testsupport::DragHorizontalScrollBar(list, position));
        ASSERT_TRUE(PumpUntil([&] { return header.Position() == static_cast<int>(position); }))
            << "the list scrolls that far: its columns are wider than the window";
        EXPECT_TRUE(PumpUntil([&] { return header.ShowsCurrentPosition(); }))
            << "the header was last painted at " << header.PaintedAt().value_or(-1);
    }
    EXPECT_TRUE(testsupport::TakeScreenshot(list, "portfolio_holdings_scrolled"));
}

TEST_F(PortfolioManagerTest, PrintPreviewOfTheTransactionsShowsItsPageAndCloses)
{
    Open(m_dir.File("missing.kvp"), { Press(wxID_YES) });
    Run(CPortfolioManagerDlg::kAddBuyId, { EnterTrade({ "20/03/2007", "1000", "250", "225" }) });
    Run(CPortfolioManagerDlg::kPreviewTransactionsId, {});
    wxPreviewFrame* frame = testsupport::FindTopLevel<wxPreviewFrame>();
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(frame->GetTitle(), "Portfolio Transactions");
    ASSERT_TRUE(PumpUntil([frame] { return frame->IsShownOnScreen(); }));
    EXPECT_TRUE(testsupport::TakeScreenshot(*frame, "portfolio_print_preview"));
    frame->Close();
    EXPECT_TRUE(PumpUntil([] { return testsupport::FindTopLevel<wxPreviewFrame>() == nullptr; }));
}

// The print dialog's own Preview button shows the list's print preview, as
// the File menu's Print Preview does, instead of closing with nothing shown.
TEST_F(PortfolioManagerTest, ThePrintDialogsPreviewButtonShowsTheListsPreview)
{
    Open(m_dir.File("missing.kvp"), { Press(wxID_YES) });
    Run(CPortfolioManagerDlg::kAddBuyId, { EnterTrade({ "20/03/2007", "1000", "250", "225" }) });
    const struct {
        int command;
        const char* title;
        const char* screenshot;
    } prints[] = {
        { CPortfolioManagerDlg::kPrintHoldingsId, "Portfolio Holdings", "portfolio_print_dialog_preview_holdings" },
        { CPortfolioManagerDlg::kPrintTransactionsId, "Portfolio Transactions",
            "portfolio_print_dialog_preview_transactions" },
    };
    for (const auto& print : prints) {
        SCOPED_TRACE(print.title);
        testsupport::PressPrintDialogPreviewWhenShown();
        wxCommandEvent event(wxEVT_MENU, print.command);
        window->ProcessWindowEvent(event);
        wxPreviewFrame* frame = nullptr;
        ASSERT_TRUE(PumpUntil([&frame] { return (frame = testsupport::FindTopLevel<wxPreviewFrame>()) != nullptr; }))
            << "no preview window";
        EXPECT_EQ(frame->GetTitle(), print.title);
        ASSERT_TRUE(PumpUntil([frame] { return frame->IsShownOnScreen(); }));
        EXPECT_TRUE(testsupport::TakeScreenshot(*frame, print.screenshot));
        frame->Close();
        ASSERT_TRUE(PumpUntil([] { return testsupport::FindTopLevel<wxPreviewFrame>() == nullptr; }));
    }
}

// Holdings Print... > Preview opens the preview with the keyboard in it, not
// with the manager it greys: Escape closes it with no click in it first.
TEST_F(PortfolioManagerTest, TheHoldingsPreviewTakesTheKeyboardAndEscapeClosesIt)
{
    Open(m_dir.File("missing.kvp"), { Press(wxID_YES) });
    Run(CPortfolioManagerDlg::kAddBuyId, { EnterTrade({ "20/03/2007", "1000", "250", "225" }) });
    window->Raise();
    KeyboardHold hold(wxGetX11Display(), window->GetTitle().ToStdString(), getpid());
    ASSERT_TRUE(hold.Held());
    hold.TakeFocus();
    testsupport::PressPrintDialogPreviewWhenShown();
    wxCommandEvent print(wxEVT_MENU, CPortfolioManagerDlg::kPrintHoldingsId);
    window->ProcessWindowEvent(print);
    wxPreviewFrame* frame = nullptr;
    ASSERT_TRUE(PumpUntil([&frame] { return (frame = testsupport::FindTopLevel<wxPreviewFrame>()) != nullptr; }));
    ASSERT_TRUE(PumpUntil([frame] { return frame->IsShownOnScreen(); }));
    EXPECT_TRUE(PumpUntil([frame] {
        wxWindow* focus = wxWindow::FindFocus();
        return focus && wxGetTopLevelParent(focus) == frame;
    }));
    wxUIActionSimulator().Char(WXK_ESCAPE);
    EXPECT_TRUE(PumpUntil([] { return testsupport::FindTopLevel<wxPreviewFrame>() == nullptr; }))
        << "Escape did not reach the preview";
    if (wxPreviewFrame* left = testsupport::FindTopLevel<wxPreviewFrame>())
        left->Close();
}

TEST_F(PortfolioManagerTest, SelectFillsThePriceOnlyWhenItsBoxIsEmpty)
{
    Open(m_dir.File("missing.kvp"), { Press(wxID_YES) });
    const struct {
        const char* before;
        const char* after;
    } cases[] = { { "0.00", "0.00" }, { "", "300.00" } };
    for (const auto& c : cases) {
        std::string shown;
        Run(CPortfolioManagerDlg::kAddBuyId,
            { [&c](wxDialog& dialog) {
                 Type(dialog, CPMSRecordDlg::kPriceId, c.before);
                 wxTheApp->CallAfter([&dialog] { PressButton(dialog, CPMSRecordDlg::kSelectId); });
             },
                [&shown](wxDialog& select) {
                    dynamic_cast<CSelectCompaniesDlg&>(select).CodeFilter()->SetValue("ABC");
                    PressButton(select, wxID_OK);
                    wxTheApp->CallAfter([&shown] {
                        CPMSRecordDlg* entry = testsupport::FindTopLevel<CPMSRecordDlg>();
                        ASSERT_NE(entry, nullptr);
                        shown = static_cast<wxTextCtrl*>(entry->FindWindow(CPMSRecordDlg::kPriceId))->GetValue().ToStdString();
                        PressButton(*entry, wxID_CANCEL);
                    });
                } });
        EXPECT_EQ(shown, c.after) << '"' << c.before << '"';
    }
}

// Each transaction dialog opens with the keyboard in its first value, where
// typing goes: not on "Select..." nor on the fixed name "Cash". A security
// picked with "Select..." moves it on to the first value after the button.
TEST_F(PortfolioManagerTest, TheTransactionDialogsOpenWithTheKeyboardInTheirFirstValue)
{
    Open(m_dir.File("missing.kvp"), { Press(wxID_YES) });
    const struct {
        const char* what;
        int command;
        bool picks;
        int first;
    } cases[] = { { "Add Buy", CPortfolioManagerDlg::kAddBuyId, true, CPMSRecordDlg::kSharesId },
        { "Add Cash", CPortfolioManagerDlg::kCashId, false, CPMSRecordDlg::kPriceId },
        { "Add Dividend", CPortfolioManagerDlg::kDividendId, true, CPMSRecordDlg::kPriceId } };
    const auto keyboardIn = [](wxWindow& dialog, int id) {
        PumpUntil([&] { return wxWindow::FindFocus() == dialog.FindWindow(id); }, std::chrono::seconds(5));
        wxWindow* focus = wxWindow::FindFocus();
        return focus && dialog.IsDescendant(focus) ? std::to_string(focus->GetId()) : std::string("elsewhere");
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::string atOpening, afterPick;
        std::vector<ModalDialogScript::Action> actions { [&](wxDialog& dialog) {
            atOpening = keyboardIn(dialog, c.first);
            if (!c.picks) {
                PressButton(dialog, wxID_CANCEL);
                return;
            }
            // The button holds the keyboard, as a click leaves it.
            dialog.FindWindow(CPMSRecordDlg::kSelectId)->SetFocus();
            wxTheApp->CallAfter([&dialog] { PressButton(dialog, CPMSRecordDlg::kSelectId); });
        } };
        if (c.picks)
            actions.push_back([&](wxDialog& select) {
                dynamic_cast<CSelectCompaniesDlg&>(select).CodeFilter()->SetValue("ABC");
                PressButton(select, wxID_OK);
                wxTheApp->CallAfter([&] {
                    CPMSRecordDlg* entry = testsupport::FindTopLevel<CPMSRecordDlg>();
                    ASSERT_NE(entry, nullptr);
                    afterPick = keyboardIn(*entry, c.first);
                    PressButton(*entry, wxID_CANCEL);
                });
            });
        Run(c.command, actions);
        EXPECT_EQ(atOpening, std::to_string(c.first));
        if (c.picks) {
            EXPECT_EQ(afterPick, std::to_string(c.first));
        }
    }
}

// Prices go on a logarithmic axis where the user wants them; the portfolio's charts do not.
struct LogScaleWanted {
    const int old = thePreferences.GetLogScalePrice();
    LogScaleWanted() { thePreferences.SetLogScalePrice(1); }
    ~LogScaleWanted() { thePreferences.SetLogScalePrice(old); }
};

// The three charts over a portfolio of two holdings and the cash their Buys brought.
// The File menu offers the recent files of the data folder the program
// serves: one opened on this folder is neither listed nor reopened by a
// manager on another.
TEST_F(PortfolioManagerTest, TheFileMenuOffersTheRecentFilesOfThisDataFolderOnly)
{
    const auto recentFiles = [this] {
        std::vector<std::string> files;
        for (int i = 0; i < 10; ++i)
            if (const wxMenuItem* item = window->GetMenuBar()->FindItem(CPortfolioManagerDlg::kFirstRecentFileId + i))
                files.push_back(item->GetItemLabelText().ToStdString());
        return files;
    };
    const std::string data = m_dir.Path().string();
    ASSERT_EQ(CPortfolio().Save(path.c_str()), 0);
    Open(path);
    Run(CPortfolioManagerDlg::kOpenId, {}); // the file chooser answers the file
    EXPECT_EQ(recentFiles(), std::vector<std::string> { path });
    testsupport::DestroyAndPump(window);
    window = nullptr;

    testsupport::TempDir other;
    ASSERT_TRUE(SetDataDirectory(other.Path().c_str()));
    std::filesystem::create_directories(GetPortfolioDirectory());
    path = std::string(GetPortfolioDirectory()) + "/Portfolio.kvp";
    ASSERT_EQ(CPortfolio().Save(path.c_str()), 0);
    Open("");
    EXPECT_EQ(window->GetPortfolio().GetFilePath(), path) << "the folder's own last portfolio, its default";
    EXPECT_EQ(recentFiles(), std::vector<std::string> {});
    testsupport::DestroyAndPump(window);
    window = nullptr;
    ASSERT_TRUE(SetDataDirectory(data.c_str()));
}

class PortfolioChartsTest : public PortfolioManagerTest {
protected:
    void SetUp() override
    {
        PortfolioManagerTest::SetUp();
        m_manager = new CCustDocManager;
        ASSERT_NE(RegisterChartDocTemplate(m_manager), nullptr);
        m_frame = new wxDocMDIParentFrame(m_manager, nullptr, wxID_ANY, "Kelvane", wxDefaultPosition, wxSize(900, 600));
        m_frame->Show();
        CPortfolio portfolio;
        CPMSRecord abc = MakeRecord(PMS_BUY, "ABC", "14/03/2007", 1000, 250, 0, "Abacus");
        abc.SetStopLossValue(225);
        AddBuyWithCashRecords(portfolio, abc, AutoCashRecords {});
        AddBuyWithCashRecords(portfolio, MakeRecord(PMS_BUY, "DEF", "16/03/2007", 500, 110, 0, "Defoe"),
            AutoCashRecords { false, false, 0, false, 0 });
        ASSERT_EQ(portfolio.Save(path.c_str()), 0);
        Open(path);
    }
    void TearDown() override
    {
        for (wxDocument* doc : m_manager->GetDocumentsVector())
            doc->Modify(false);
        m_manager->CloseDocuments(true);
        PortfolioManagerTest::TearDown();
        m_frame->Destroy();
        wxTheApp->ProcessIdle();
        delete m_manager;
    }
    CKelvaneDoc* OnlyChart() const
    {
        const auto docs = m_manager->GetDocumentsVector();
        return docs.size() == 1 ? dynamic_cast<CKelvaneDoc*>(docs[0]) : nullptr;
    }
    // Closes the chart shown, then charts all holdings with the cash and dividend curves.
    CKelvaneDoc* ChartAllAfter(CKelvaneDoc& shown)
    {
        shown.Modify(false);
        m_manager->CloseDocuments(true);
        window->Iconize(false);
        Run(CPortfolioManagerDlg::kChartAllId, { [](wxDialog& dialog) {
            static_cast<wxCheckBox*>(dialog.FindWindow(CCheckBoxDlg::kFirstCheckId))->SetValue(true);
            PressButton(dialog, wxID_OK);
        } });
        return OnlyChart();
    }

    CCustDocManager* m_manager = nullptr;
    wxDocMDIParentFrame* m_frame = nullptr;
};

TEST_F(PortfolioChartsTest, AHoldingChartMarksItsPurchaseAndStopLossAndSumsItUp)
{
    ASSERT_EQ(window->HoldingsList()->GetRowCount(), 3);
    const struct {
        long row;
        int curves;
        const char* why;
        const char* firstLine;
        const char* title;
    } cases[] = {
        { 0, 4, "prices, stop loss, purchase date and purchase price", "Abacus ABC", "Chart of Abacus holding" },
        { 1, 3, "a stop loss of 0 is none: no line", "Defoe DEF", "Chart of Defoe holding" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.firstLine);
        EXPECT_EQ(window->ChartHolding(static_cast<int>(window->HoldingsList()->GetRowData(c.row))), 1);
        CKelvaneDoc* chart = OnlyChart();
        ASSERT_NE(chart, nullptr);
        EXPECT_EQ(chart->GetCurveCount(), c.curves) << c.why;
        ASSERT_EQ(chart->GetTextAnnotationCount(), 1);
        EXPECT_EQ(std::string(chart->GetTextAnnotation(0)->GetText()).rfind(c.firstLine, 0), 0u);
        // The text box stands at half the chart's width, under the title.
        CKelvaneView* view = chart->GetFirstView();
        ASSERT_NE(view, nullptr);
        ASSERT_TRUE(PumpUntil([view] { return view->GetClientSize().x > 600; }));
        EXPECT_NEAR(chart->GetTextAnnotation(0)->GetPosition().x, view->GetClientSize().x / 2, 30);
        EXPECT_EQ(view->GetFrame()->GetLabel(), c.title) << "the tab";
        chart->Modify(false);
        m_manager->CloseDocuments(true);
    }
    ASSERT_EQ(window->ChartHolding(static_cast<int>(window->HoldingsList()->GetRowData(0))), 1);
    // The stop-loss line stands out on the dark background in the holdings list's red.
    int stopLossLines = 0;
    for (int i = 0; i < OnlyChart()->GetCurveCount(); ++i)
        if (OnlyChart()->GetCurve(i)->GetCurveType() == PDCT_STOP_LOSS_LINE) {
            ++stopLossLines;
            EXPECT_EQ(OnlyChart()->GetCurve(i)->GetColour(), 0x0000FFu);
        }
    EXPECT_EQ(stopLossLines, 1);
    EXPECT_TRUE(testsupport::TakeScreenshot(*m_frame, "portfolio_holding_chart"));
    const std::string text = OnlyChart()->GetTextAnnotation(0)->GetText();
    for (const char* line : { "Abacus ABC", "Number of shares: 1000", "Purchase price: 250.00", "Profit: 20.00",
             "Valuation date: 23/03/2007" })
        EXPECT_NE(text.find(line), std::string::npos) << line << " in " << text;
    EXPECT_EQ(window->ChartHolding(0), 0) << "the cash row has no chart";
}

TEST_F(PortfolioChartsTest, TheValueChartHasItsMarkersAndChartAllOneCurveAHoldingWithCashAndDividends)
{
    LogScaleWanted logScale;
    Run(CPortfolioManagerDlg::kValueChartId, { Press(wxID_OK) });
    CKelvaneDoc* value = OnlyChart();
    ASSERT_NE(value, nullptr);
    EXPECT_GT(value->GetMarkerCount(), 0);
    EXPECT_EQ(std::string(value->GetCurve(0)->GetName()), "Portfolio Value Curve for Growth");
    ASSERT_NE(value->GetFirstView(), nullptr);
    EXPECT_FALSE(value->GetFirstView()->GetLogScale());
    // Laid out at its first paint: the key at the bottom right, the summary just above it.
    CKelvaneView* view = value->GetFirstView();
    window->Iconize(true);
    ASSERT_TRUE(PumpUntil([view] { return view->GetClientSize().x > 600 && view->IsLegendPlaced(); }));
    EXPECT_GT(view->GetLegendPosition().x, view->GetClientSize().x / 2);
    EXPECT_GT(view->GetLegendPosition().y, view->GetClientSize().y / 2);
    ASSERT_EQ(value->GetTextAnnotationCount(), 1);
    EXPECT_EQ(value->GetTextAnnotation(0)->GetPosition().x, view->GetLegendPosition().x);
    EXPECT_LT(value->GetTextAnnotation(0)->GetRect().bottom, view->GetLegendPosition().y);
    EXPECT_TRUE(testsupport::TakeScreenshot(*m_frame, "portfolio_value_chart"));
    CKelvaneDoc* all = ChartAllAfter(*value);
    ASSERT_NE(all, nullptr);
    EXPECT_EQ(all->GetCurveCount(), 4) << "ABC, DEF, the cash and the dividends";
    for (int i = 0; i < all->GetCurveCount(); ++i)
        EXPECT_LE(all->GetCurve(i)->EndDateInt(), CDate("23/03/2007").ToIntValue());
    ASSERT_NE(all->GetFirstView(), nullptr);
    EXPECT_FALSE(all->GetFirstView()->GetLogScale());
    EXPECT_TRUE(all->GetFirstView()->IsPortfolioChart()) << "no fill, no indicators of its own";
    EXPECT_EQ(all->GetFirstView()->GetFrame()->GetLabel(),
        "Chart of All Securities In Portfolio Growth.kvp on 23/03/2007");
}

// The curves Chart All adds after the first holding's (which takes the price
// curve's colour setting) and the value chart's markers read on the charts'
// background, a light one here, where light colours would hardly show.
TEST_F(PortfolioChartsTest, AddedCurvesAndMarkersReadOnTheChartsBackground)
{
    const int kept = thePreferences.GetBackGroundColour();
    constexpr ChartColour kPaper = 0xFFFFFF;
    thePreferences.SetBackGroundColour(static_cast<int>(kPaper));
    Run(CPortfolioManagerDlg::kValueChartId, { Press(wxID_OK) });
    CKelvaneDoc* value = OnlyChart();
    ASSERT_NE(value, nullptr);
    ASSERT_GT(value->GetMarkerCount(), 0);
    for (int i = 0; i < value->GetMarkerCount(); ++i)
        EXPECT_GE(ContrastRatio(value->GetMarker(i)->GetColour(), kPaper), kMinCurveContrast)
            << std::hex << value->GetMarker(i)->GetColour();
    CKelvaneDoc* all = ChartAllAfter(*value);
    ASSERT_NE(all, nullptr);
    ASSERT_EQ(all->GetCurveCount(), 4);
    int added = 0;
    for (int i = 0; i < all->GetCurveCount(); ++i) {
        const ChartColour colour = all->GetCurve(i)->GetColour();
        if (colour == static_cast<ChartColour>(thePreferences.GetPriceCrvColour()))
            continue;
        ++added;
        EXPECT_GE(ContrastRatio(colour, kPaper), kMinCurveContrast) << std::hex << colour;
    }
    EXPECT_GE(added, 3) << "DEF, the cash and the dividends";
    EXPECT_TRUE(testsupport::TakeScreenshot(*m_frame, "portfolio_chart_all_light"));
    thePreferences.SetBackGroundColour(kept);
}

TEST_F(PortfolioChartsTest, ChangedPreferencesLeaveThePortfolioChartsOnTheirLinearAxisAndIndicatorsGreyed)
{
    LogScaleWanted logScale;
    // Shares alone: no cash below zero that would keep the axis linear anyway.
    CPortfolio shares;
    AddBuyWithCashRecords(shares, MakeRecord(PMS_BUY, "DEF", "16/03/2007", 500, 110, 0, "Defoe"),
        AutoCashRecords { false, false, 0, false, 0 });
    const std::string sharesOnly = m_dir.File("Shares.kvp");
    ASSERT_EQ(shares.Save(sharesOnly.c_str()), 0);
    ASSERT_TRUE(window->OpenPortfolio(sharesOnly.c_str()));
    ASSERT_TRUE(PumpUntil([this] { return !window->IsOpening(); }));
    for (int command : { CPortfolioManagerDlg::kValueChartId, CPortfolioManagerDlg::kChartAllId }) {
        SCOPED_TRACE(command);
        window->Iconize(false);
        Run(command, { Press(wxID_OK) });
        CKelvaneDoc* chart = OnlyChart();
        ASSERT_NE(chart, nullptr);
        CKelvaneView* view = chart->GetFirstView();
        ASSERT_NE(view, nullptr);
        EXPECT_FALSE(view->GetLogScale());
        // Greyed as soon as the chart is there, not only once the next menu opens.
        auto* frame = wxDynamicCast(view->GetFrame(), wxFrame);
        wxMenuBar* bar = frame != nullptr ? frame->GetMenuBar() : nullptr;
        ASSERT_NE(bar, nullptr);
        ASSERT_NE(bar->FindMenu(kIndicatorsMenuTitle), wxNOT_FOUND);
        EXPECT_FALSE(bar->IsEnabledTop(bar->FindMenu(kIndicatorsMenuTitle)));
        // What closing the preferences does to every open chart.
        view->ApplyPreferences();
        EXPECT_FALSE(view->GetLogScale()) << "after the preferences were applied";
        chart->Modify(false);
        m_manager->CloseDocuments(true);
    }
}

} // namespace

// A factor is kept by code: Price Factor is greyed for a holding without one
// (a QIF import that skipped its code), and works for a holding with one.
TEST_F(PortfolioManagerTest, PriceFactorIsGreyedForAHoldingWithoutACode)
{
    CPortfolio portfolio;
    const AutoCashRecords noCash { false, false, 0, false, 0 };
    AddBuyWithCashRecords(
        portfolio, MakeRecord(PMS_BUY, "ABC", "12/03/2007", 1000, 250, 0, "Abacus"), noCash);
    AddBuyWithCashRecords(
        portfolio, MakeRecord(PMS_BUY, "", "12/03/2007", 10, 100, 0, "Skipped Code"), noCash);
    ASSERT_EQ(portfolio.Save(path.c_str()), 0);
    Open(path, { Press(wxID_NO) }); // the codes are not given now
    CCustomListCtrlPMSHoldings* holdings = window->HoldingsList();
    long withCode = -1;
    long without = -1;
    for (long row = 0; row < holdings->GetRowCount(); ++row) {
        if (holdings->GetRowText(row, 0).find("Abacus") != std::string::npos)
            withCode = row;
        if (holdings->GetRowText(row, 0).find("Skipped Code") != std::string::npos)
            without = row;
    }
    ASSERT_GE(withCode, 0);
    ASSERT_GE(without, 0);
    holdings->SelectRow(without);
    EXPECT_FALSE(window->IsCommandEnabled(CPortfolioManagerDlg::kPriceFactorId));
    EXPECT_TRUE(window->IsCommandEnabled(CPortfolioManagerDlg::kDisplayChartId)) << "the holding is selected";
    holdings->SelectRow(withCode);
    EXPECT_TRUE(window->IsCommandEnabled(CPortfolioManagerDlg::kPriceFactorId));
}
