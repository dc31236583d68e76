// The broker and account details window: what it reads and stores, leaving it
// with changes, and what its e-mail and web site buttons hand the desktop.
#include <gtest/gtest.h>

#include <wx/msgdlg.h>
#include <wx/textctrl.h>

#include <string>
#include <vector>

#include "portfolio/account_details.h"
#include "portfolio/portfolio.h"
#include "portfolio/portfolio_account_details_dlg.h"
#include "tests/support/modal_dialog_script.h"
#include "tests/support/wx_window_driving.h"

namespace {

using namespace testsupport;
using Field = CAccountDetails::Field;

// Leaves Telephone2 and Fax unset, so a test can fill them and see a change. The notes span two
// lines to show that line breaks survive.
void FillBroker(CPortfolio& portfolio)
{
    portfolio.SetBrokerName("Harbour Shares");
    portfolio.SetBrokerAddress("1 Quay Street");
    portfolio.SetTelephone1("0123 456");
    portfolio.SetEmail("desk@example.com");
    portfolio.SetWebAddress("www.example.com");
    portfolio.SetAccountNumber("AC-77");
    portfolio.SetNotes("line one\nline two");
}

TEST(AccountDetailsTest, EveryFieldIsStoredCutToWhatThePortfolioKeeps)
{
    CPortfolio portfolio;
    CAccountDetails entries(&portfolio);
    // Field 0 gets 300 times "a", field 1 300 times "b" and so on, so text that lands in the wrong
    // field shows by its letter even where two fields keep the same length.
    for (int field = 0; field < CAccountDetails::kFieldCount; ++field)
        entries.Set(static_cast<Field>(field), std::string(300, static_cast<char>('a' + field)));
    entries.StoreInto(&portfolio);
    const CAccountDetails stored(&portfolio);
    // Lengths in the numeric order of Field, so reordering the fields means reordering these. A
    // field added without a length here gets 0 and is expected to come back empty. The last field
    // keeps all 300 characters.
    const size_t kept[CAccountDetails::kFieldCount] = { 99, 255, 99, 99, 79, 79, 79, 79, 131, 300 };
    for (int field = 0; field < CAccountDetails::kFieldCount; ++field)
        EXPECT_EQ(
            stored.Get(static_cast<Field>(field)), std::string(kept[field], static_cast<char>('a' + field)))
            << "field " << field;
    // Read through the portfolio's own getter as well: a mix-up made alike in storing and in
    // reading back would cancel out in the loop above.
    EXPECT_EQ(
        std::string(portfolio.GetBrokerAddress()), std::string(255, 'a' + CAccountDetails::BrokerAddress));
}

TEST(AccountDetailsTest, DiffersOnlyWhenABoxHoldsOtherText)
{
    CPortfolio portfolio;
    EXPECT_FALSE(CAccountDetails(&portfolio).DiffersFrom(&portfolio)); // no notes, empty notes box
    FillBroker(portfolio);
    CAccountDetails entries(&portfolio);
    EXPECT_FALSE(entries.DiffersFrom(&portfolio));
    EXPECT_EQ(entries.Get(CAccountDetails::Notes), "line one\nline two");
    // Changes the entries' own copy; the portfolio still has its old fax number until StoreInto.
    entries.Set(CAccountDetails::Fax, "9");
    EXPECT_TRUE(entries.DiffersFrom(&portfolio));

    // Emptied notes leave the portfolio without notes.
    entries.Set(CAccountDetails::Notes, "");
    entries.StoreInto(&portfolio);
    // The portfolio has a null pointer for missing notes, while the entries hold an empty string.
    // The comparison two lines below must count the two as equal, or an untouched window would ask
    // about changes.
    EXPECT_EQ(portfolio.GetNotes(), nullptr);
    EXPECT_STREQ(portfolio.GetFax(), "9");
    EXPECT_FALSE(entries.DiffersFrom(&portfolio));
}

// A null portfolio is a valid argument to the constructor, DiffersFrom and StoreInto. Even typed
// text does not count as a change then, as there is nowhere to store it.
TEST(AccountDetailsTest, WithoutAPortfolioTheBoxesAreEmptyAndNothingIsAsked)
{
    CAccountDetails entries(nullptr);
    for (int field = 0; field < CAccountDetails::kFieldCount; ++field)
        EXPECT_EQ(entries.Get(static_cast<Field>(field)), "");
    entries.Set(CAccountDetails::Notes, "typed");
    EXPECT_FALSE(entries.DiffersFrom(nullptr));
    entries.StoreInto(nullptr);
}

TEST(AccountDetailsDlgTest, ShowsThePortfolioAndOkStoresTheBoxes)
{
    CPortfolio portfolio;
    FillBroker(portfolio);
    CPortfolioAccountDetailsDlg dialog(&portfolio, nullptr);
    std::string shownName;
    // Set up before ShowModal, which returns only once the dialog is closed; the function given
    // here runs inside that call and has to close the dialog itself.
    WhenOpen<CPortfolioAccountDetailsDlg>([&](CPortfolioAccountDetailsDlg& open) {
        shownName = open.Box(CAccountDetails::BrokerName)->GetValue().ToStdString();
        // ChangeValue sends no text event, so OK has to read the boxes rather than rely on having
        // been told of the edit.
        open.Box(CAccountDetails::Telephone2)->ChangeValue("0123 789");
        open.Box(CAccountDetails::Notes)->AppendText("\nline three");
        EXPECT_TRUE(TakeScreenshot(open, "portfolio_account_details"));
        PressButton(open, wxID_OK);
    });
    EXPECT_EQ(dialog.ShowModal(), wxID_OK);
    EXPECT_EQ(dialog.GetTitle(), "Broker Account Details");
    EXPECT_EQ(shownName, "Harbour Shares");
    EXPECT_STREQ(portfolio.GetTelephone2(), "0123 789");
    EXPECT_STREQ(portfolio.GetNotes(), "line one\nline two\nline three");
    EXPECT_EQ(dialog.FindWindow(CPortfolioAccountDetailsDlg::kBrokerNameId)->GetToolTipText(), "Broker name");
}

TEST(AccountDetailsDlgTest, LeavingWithChangesAsksAndTheAnswerDecides)
{
    struct Case {
        const char* name;
        bool change;
        int answer; // to "Save changes?"; 0: no question expected
        int result;
        bool stored;
    } cases[] = {
        { "unchanged", false, 0, wxID_CANCEL, false },
        { "Yes stores", true, wxID_YES, wxID_OK, true },
        { "No leaves", true, wxID_NO, wxID_CANCEL, false },
        // Cancel keeps the window open; the test then presses OK.
        { "Cancel stays", true, wxID_CANCEL, wxID_OK, true },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new portfolio for each case: its notes start as null, so notes found afterwards prove
        // that this case stored them.
        CPortfolio portfolio; // no notes
        CPortfolioAccountDetailsDlg dialog(&portfolio, nullptr);
        bool stayedOpen = false;
        std::string question;
        // Escape once the script's timer has returned: a timer does not fire
        // again inside its own call, and the question's loop needs it.
        const auto edit = [&](wxDialog& open) {
            if (c.change)
                dialog.Box(CAccountDetails::Notes)->ChangeValue("call on Monday");
            wxTheApp->CallAfter([window = &open, &stayedOpen] {
                // Returns only after the question, if one comes, has been answered, because the
                // question runs its own modal loop inside the key's handling. IsModal then tells
                // whether the answer ended the window or kept it.
                PressEscape(*window);
                stayedOpen = window->IsModal();
                if (stayedOpen)
                    PressButton(*window, wxID_OK);
            });
        };
        const auto answer = [&](wxDialog& box) {
            question = dynamic_cast<wxMessageDialogBase&>(box).GetMessage().ToStdString();
            PressButton(box, c.answer);
        };
        // The order matters: the first action gets the details window, the second the question
        // that opens over it.
        std::vector<ModalDialogScript::Action> actions { edit };
        if (c.answer)
            actions.push_back(answer);
        ModalDialogScript script(actions);
        EXPECT_EQ(dialog.ShowModal(), c.result);
        // One action is played for the unchanged case and two for the others.
        EXPECT_EQ(script.Played(), actions.size());
        EXPECT_EQ(question, c.answer ? "Save changes?" : "");
        // For the unchanged case the answer is 0, so the window is expected to have closed there
        // too.
        EXPECT_EQ(stayedOpen, c.answer == wxID_CANCEL);
        EXPECT_EQ(portfolio.GetNotes() != nullptr, c.stored);
    }
}

TEST(AccountDetailsDlgTest, ButtonsOpenOnlyAnEncodedMailtoAndWebPages)
{
    struct Case {
        int button;
        std::string typed;
        // The addresses expected at the opener, in order; an empty list means that it must not be
        // called.
        std::vector<std::string> opened;
    } cases[] = {
        { CPortfolioAccountDetailsDlg::kSendEmailId, "desk@example.com", { "mailto:desk@example.com" } },
        { CPortfolioAccountDetailsDlg::kSendEmailId, "", { "mailto:" } },
        { CPortfolioAccountDetailsDlg::kSendEmailId, "a@example.com?attach=/etc/passwd",
            { "mailto:a@example.com%3Fattach%3D%2Fetc%2Fpasswd" } },
        { CPortfolioAccountDetailsDlg::kGoToId, "www.example.com/quotes",
            { "http://www.example.com/quotes" } },
        { CPortfolioAccountDetailsDlg::kGoToId, "https://example.com", { "https://example.com" } },
        { CPortfolioAccountDetailsDlg::kGoToId, "", {} },
        { CPortfolioAccountDetailsDlg::kGoToId, "file:///etc/passwd", {} },
        { CPortfolioAccountDetailsDlg::kGoToId, "javascript:alert(1)", {} },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        CPortfolio portfolio;
        CPortfolioAccountDetailsDlg dialog(&portfolio, nullptr);
        std::vector<std::string> opened;
        // Takes the place of the desktop: the addresses are collected and no browser or mail
        // program starts.
        dialog.SetOpener([&opened](const std::string& address) {
            opened.push_back(address);
            return true;
        });
        const Field field = c.button == CPortfolioAccountDetailsDlg::kGoToId ? CAccountDetails::WebAddress
                                                                             : CAccountDetails::Email;
        dialog.Box(field)->ChangeValue(c.typed);
        // The dialog is never shown here; its boxes and buttons work as soon as it has been
        // constructed.
        PressButton(dialog, c.button);
        EXPECT_EQ(opened, c.opened);
    }
}

} // namespace
