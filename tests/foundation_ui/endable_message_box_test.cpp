/*
 * Checks which answer EndableMessageBox gives when the user presses a button, backs out, or gets
 * no box at all. A ModalDialogScript is set up before the call, because the call blocks while the
 * box is open; the script acts on the box from inside and counts what it played. NoBoxGuard covers
 * the stretches where no box may open. Refusal and the unattended log outlast a single call, so
 * the tests that set them put them back.
 */
#include "foundation/ui/endable_message_box.h"

#include <gtest/gtest.h>

#include <wx/app.h>
#include <wx/display.h>
#include <wx/msgdlg.h>

#include <string>
#include <vector>

#include "foundation/ui/unattended_work.h"
#include "tests/support/modal_dialog_script.h"
#include "tests/support/no_box_guard.h"

namespace {

using testsupport::ModalDialogScript;

// The expected answer is a wxYES-style value, not the wxID_ of a button.
struct Case {
    const char* what;
    long style;
    ModalDialogScript::Action gesture;
    int expected;
};

// Escape and the close box never give Yes or OK where there is another answer.
TEST(EndableMessageBoxTest, EscapeAndTheCloseBoxGiveTheSafeAnswer)
{
    const auto escape = testsupport::PressEscape;
    const auto closeBox = testsupport::PressCloseBox;
    // Ends the box with wxID_CANCEL even where it has no Cancel button, as on Yes/No; there the
    // answer comes back as wxNO.
    const auto ended = [](wxDialog& dialog) { dialog.EndModal(wxID_CANCEL); };
    const auto press
        = [](int id) { return [id](wxDialog& dialog) { testsupport::PressButton(dialog, id); }; };
    const Case cases[] = {
        { "Escape on Yes/No", wxYES_NO | wxICON_QUESTION, escape, wxNO },
        { "close box on Yes/No", wxYES_NO | wxICON_QUESTION, closeBox, wxNO },
        { "Escape on Yes/No, No the default", wxYES_NO | wxNO_DEFAULT | wxICON_WARNING, escape, wxNO },
        { "Escape on Yes/No/Cancel", wxYES_NO | wxCANCEL, escape, wxCANCEL },
        { "Escape on OK/Cancel", wxOK | wxCANCEL | wxICON_INFORMATION, escape, wxCANCEL },
        { "close box on OK/Cancel", wxOK | wxCANCEL, closeBox, wxCANCEL },
        { "Escape on a notice", wxOK, escape, wxOK },
        { "close box on a notice", wxOK | wxICON_WARNING, closeBox, wxOK },
        { "Yes/No ended by the program", wxYES_NO, ended, wxNO },
        { "OK/Cancel ended by the program", wxOK | wxCANCEL, ended, wxCANCEL },
        { "Yes pressed", wxYES_NO, press(wxID_YES), wxYES },
        { "No pressed", wxYES_NO, press(wxID_NO), wxNO },
        { "OK pressed", wxOK | wxCANCEL, press(wxID_OK), wxOK },
    };
    for (const Case& c : cases) {
        ModalDialogScript script({ c.gesture });
        EXPECT_EQ(EndableMessageBox("Are you sure?", "Question", c.style), c.expected) << c.what;
        // A box that did not open could return the same answer, so the count proves that the
        // gesture ran.
        EXPECT_EQ(script.Played(), 1u) << c.what;
    }
}

// A box whose text names long folders fits its screen: its lines are broken,
// its message is not.
TEST(EndableMessageBoxTest, ABoxOfLongFolderNamesFitsItsScreen)
{
    // The name is 118 characters long, 90 of them one unbroken run, and the text holds it twice.
    const std::string folder = "/home/investor/" + std::string(90, 'd') + "/Kelvane/data";
    const std::string text = "Do you wish to copy all the files (and subfolders) in the previous data folder to the "
                             "new data folder ("
        + folder + " to " + folder + "-new) ?";
    wxSize size;
    wxRect screen;
    wxString message;
    ModalDialogScript script({ [&](wxDialog& dialog) {
        // Measured while the box is up, since it is gone once the call returns.
        size = dialog.GetSize();
        screen = wxDisplay(0u).GetClientArea();
        message = static_cast<wxMessageDialogBase&>(dialog).GetMessage();
        testsupport::PressEscape(dialog);
    } });
    EXPECT_EQ(EndableMessageBox(text, "Copy Data Files", wxYES_NO | wxICON_QUESTION), wxNO);
    ASSERT_EQ(script.Played(), 1u);
    // On a screen 1280 wide the box may be at most 1152 wide and must be wider than 640.
    EXPECT_LE(size.x, screen.width * 9 / 10);
    EXPECT_GT(size.x, screen.width / 2) << "wrapped narrower than it had to be";
    EXPECT_EQ(message, text);
}

TEST(EndableMessageBoxTest, RefusedBoxesDoNotOpenAndGiveTheSafeAnswer)
{
    // The refusal stays in force until it is turned off, so it must be lifted before the last box
    // below and for later tests in the same process.
    RefuseMessageBoxes(true);
    {
        const testsupport::NoBoxGuard noBox;
        EXPECT_EQ(EndableMessageBox("Delete?", "Question", wxYES_NO), wxNO);
        EXPECT_EQ(EndableMessageBox("Go on?", "Question", wxOK | wxCANCEL), wxCANCEL);
        EndableMessageDialog dialog(nullptr, "Delete?", "Question", wxYES_NO);
        EXPECT_EQ(dialog.Ask(), wxNO);
    }
    RefuseMessageBoxes(false);
    ModalDialogScript script({ [](wxDialog& box) { testsupport::PressButton(box, wxID_YES); } });
    EXPECT_EQ(EndableMessageBox("Delete?", "Question", wxYES_NO), wxYES) << "boxes open again";
    EXPECT_EQ(script.Played(), 1u);
}

// While unattended work runs no box opens: its text goes to the log and it
// gives the safe answer; it stays so until the last such work has ended. What
// the user did in person meanwhile asks the user.
TEST(EndableMessageBoxTest, DuringUnattendedWorkBoxesAreLoggedAndGiveTheSafeAnswer)
{
    // Static, so the lambda can use it without a capture; cleared because it would keep its lines
    // if the test ran again in one process.
    static std::vector<std::string> logged;
    logged.clear();
    SetUnattendedBoxLog([](const std::string& line) { logged.push_back(line); });
    {
        const UnattendedScope scheduled;
        {
            const testsupport::NoBoxGuard noBox;
            {
                const UnattendedScope handOver;
                EXPECT_EQ(EndableMessageBox("Delete?", "Question", wxYES_NO), wxNO);
            }
            EXPECT_EQ(EndableMessageBox("Go on?", "Question", wxOK | wxCANCEL), wxCANCEL)
                << "the other work still runs unattended";
            EXPECT_EQ(EndableMessageBox("Nothing new.", "Information", wxOK), wxOK);
        }
        // Lets a box open although the scheduled work still runs. The Yes comes from the button
        // pressed, and this box leaves no line in the log.
        const UsersOwnScope closeBoxPressed;
        ModalDialogScript script({ [](wxDialog& box) { testsupport::PressButton(box, wxID_YES); } });
        EXPECT_EQ(EndableMessageBox("Close?", "Question", wxYES_NO), wxYES);
        EXPECT_EQ(script.Played(), 1u);
    }
    EXPECT_FALSE(IsUnattended());
    SetUnattendedBoxLog(nullptr);
    EXPECT_EQ(logged, (std::vector<std::string> { "Question: Delete?", "Question: Go on?", "Information: Nothing new." }));
    ModalDialogScript script({ [](wxDialog& box) { testsupport::PressButton(box, wxID_YES); } });
    EXPECT_EQ(EndableMessageBox("Delete?", "Question", wxYES_NO), wxYES) << "boxes open again";
    EXPECT_EQ(script.Played(), 1u);
}

} // namespace
