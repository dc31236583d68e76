/*
 * Drives the list editor and the downloader as real wx windows, with the downloads faked or
 * answered by a local server. A test queues its steps with WhenOpen or CallAfter and then calls
 * ShowModal, whose event loop runs them; the checks mostly come after it returns. Each message box
 * needs a BoxAnswer alive before the action that opens it, because a modal box holds up that
 * action until it is answered. The downloader tests also set process-wide arguments and a data
 * folder, which they clear at their end.
 */
#include "downloader/share_list_editor_dlg.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <fstream>
#include <string>
#include <vector>

#include <wx/listbox.h>
#include <wx/timer.h>
#include <wx/textctrl.h>
#include <wx/uiaction.h>

#include "downloader/downloader_folders.h"
#include "downloader/files/binary_reader.h"
#include "downloader/list_editor_downloads.h"
#include "downloader/pulldock_command_line.h"
#include "downloader/pulldock_dlg.h"
#include "downloader/pulldock_ids.h"
#include "foundation/atomic_file.h"
#include "foundation/install_region.h"
#include "foundation/registry_helpers.h"
#include "foundation/security_code.h"
#include "tests/downloader/download_fixture.h"
#include "tests/support/fake_desktop_opener.h"
#include "tests/support/permission_overrides.h"
#include "tests/support/screen_windows.h"
#include "tests/support/temp_dir.h"
#include "tests/support/wx_pump.h"
#include "tests/support/wx_typing.h"
#include "tests/web/code_lookup_fixture.h"
#include "web/ui/code_lookup_dlg.h"
#include "web/ui/web_browser_dlg.h"
#include "tests/support/wx_screenshot.h"
#include "tests/support/wx_window_driving.h"
#include "web/share_data_web_reader.h"

using testsupport::PressButton;
using testsupport::TempDir;
using testsupport::WhenOpen;

namespace {

// Answers with the two flags and notes each request in order. The dialog holds it by reference, so
// a test can change a flag while the editor is open and the next request sees it.
struct FakeDownloads : CListEditorDownloads {
    bool history = false;
    bool latest = false;
    std::vector<std::string> asked;
    // The working list file as each pass of the update-file writer found it.
    std::string workingListPath;
    // One entry for each call of WriteLatestFiles, so its size also tells how often the writer
    // ran.
    std::vector<std::string> listsWritten;
    bool TestHistory(const std::string& code, const std::string&) override
    {
        asked.push_back("history " + code);
        return history;
    }
    bool FetchLatest(const std::string& code, const std::string&, QuoteRecord* quote) override
    {
        asked.push_back("latest " + code);
        // The quote is filled even when latest is false, so a caller must go by the return value
        // and not by the price.
        quote->price = 123.5f;
        quote->volume = 1000;
        return latest;
    }
    void WriteLatestFiles() override
    {
        // The file is read at the moment of the call, which lets a test prove that it was saved
        // before the prices were written. A file that cannot be opened is noted as empty text, and
        // at most 4096 bytes are kept.
        std::string text;
        if (std::FILE* file = std::fopen(workingListPath.c_str(), "rb")) {
            char buffer[4096];
            text.assign(buffer, std::fread(buffer, 1, sizeof buffer, file));
            std::fclose(file);
        }
        listsWritten.push_back(text);
    }
};

// Answers the next message box on a timer of its own: the editor pumps events while
// it works, and a poll that posts itself again would keep that pump busy for good.
class BoxAnswer : public wxTimer {
public:
    BoxAnswer(int id, std::string* text)
        : m_id(id)
        , m_text(text)
    {
        // Repeats every 20 ms, since the box need not exist yet when the timer is made.
        Start(20);
    }
    void Notify() override
    {
        // A box can be found before its modal loop has begun, and EndModal is valid only inside
        // that loop, so such a box is left for a later tick.
        if (auto* box = testsupport::FindTopLevel<wxGenericMessageDialog>(); box && box->IsModal()) {
            // Stopping first limits this object to one box; a second box would otherwise be
            // answered too and overwrite the text.
            Stop();
            *m_text = box->GetMessage().ToStdString();
            // The box's ShowModal returns this id, just as if the user had pressed that button.
            box->EndModal(m_id);
        }
    }

private:
    int m_id;
    // Borrowed from the test, and untouched when no box appears, so an empty string afterwards
    // means that nothing was asked.
    std::string* m_text;
};

// Gives each test a fresh folder with a working list of Q and VOD and a master list of VOD and
// BARC. Q is missing from the master list and BARC from the working list, so both kinds of
// difference are present.
class ShareListEditorDlgTest : public ::testing::Test {
protected:
    ShareListEditorDlgTest()
    {
        dir.Write("msl.snt", "VOD,Vodafone\nBARC,Barclays\n");
        master.LoadCodeNameText(dir.File("msl.snt").c_str());
        path = dir.Write("wl/CodeNameList.txt", "Q,A\nVOD,Vodafone\n");
        // The fake reads the same file that the editor saves.
        downloads.workingListPath = path;
    }
    // Presses the button and answers the box it opens, keeping its text.
    static void PressAndAnswer(wxDialog& dialog, int button, int answer, std::string* text)
    {
        // The timer has to run before the press, which does not come back until the box is closed.
        // It ends with this function, so it cannot answer a later box.
        BoxAnswer box(answer, text);
        PressButton(dialog, button);
    }
    static void Type(wxDialog& dialog, int id, const char* text)
    {
        // SetValue sends a text event, unlike ChangeValue, so the dialog reacts as it does to
        // typing and can enable its buttons.
        static_cast<wxTextCtrl*>(dialog.FindWindow(id))->SetValue(text);
    }

    TempDir dir;
    CNameTable master;
    std::string path;
    // Passed by reference to the dialogs, as the host is, so both must outlive them.
    FakeDownloads downloads;
    downloadfixture::FakeHost host;
};

} // namespace

// Three presses of the test download: the first finds nothing, the second finds only a history and
// offers to add the security, and the third is refused for its code. The outcome is checked in the
// messages, the requests and the editor's rows.
TEST_F(ShareListEditorDlgTest, TestDownloadsAskBeforeAddingAndUnsafeCodesAreRefused)
{
    CShareListEditorDlg dialog(nullptr, &master, path, downloads, host);
    std::string failed, added, unsafe;
    bool pictured = false;
    WhenOpen<CShareListEditorDlg>([&](CShareListEditorDlg& open) {
        pictured = testsupport::SaveScreenshot(open, testsupport::ScreenshotPath("pulldock_list_editor"));
        // Codes of one and three letters: the names still start in one column.
        auto* own = static_cast<wxListBox*>(open.FindWindow(CShareListEditorDlg::OwnId));
        // Row 0 is Q with the name A and row 1 is VOD with Vodafone. Equal positions mean that the
        // shorter code was padded.
        EXPECT_EQ(own->GetString(0).find("A"), own->GetString(1).find("Vodafone"));
        // With nothing typed there is no security to try, so the button starts greyed.
        EXPECT_FALSE(open.FindWindow(CShareListEditorDlg::TestDownloadId)->IsEnabled());
        // Typed in lower case, but requested and listed as NEW, which the checks below rely on.
        Type(open, CShareListEditorDlg::CodeId, "new");
        Type(open, CShareListEditorDlg::NameId, "New Co");
        EXPECT_TRUE(open.FindWindow(CShareListEditorDlg::TestDownloadId)->IsEnabled());
        PressAndAnswer(open, CShareListEditorDlg::TestDownloadId, wxID_NO, &failed);
        // Only the history now succeeds, which gives the mixed wording "EOD but not latest data".
        downloads.history = true;
        PressAndAnswer(open, CShareListEditorDlg::TestDownloadId, wxID_YES, &added);
        Type(open, CShareListEditorDlg::CodeId, "ab c");
        // The space makes the code unsafe. The box has only OK to answer, and the request list
        // below shows that no download was tried for it.
        PressAndAnswer(open, CShareListEditorDlg::TestDownloadId, wxID_OK, &unsafe);
        EXPECT_EQ(unsafe, kUnsafeCodeMessage);
        std::string cancel;
        // NEW was added, so Cancel asks about the changes and Yes gives them up.
        PressAndAnswer(open, wxID_CANCEL, wxID_YES, &cancel);
    });
    EXPECT_EQ(dialog.ShowModal(), wxID_CANCEL);
    EXPECT_TRUE(pictured);
    // Searching backwards from position 0 can match only at the start, so a result of 0 means
    // "begins with". The rest of the message is left open.
    EXPECT_EQ(failed.rfind("Failed to obtain both EOD and latest data (a single price) for New Co (NEW)", 0), 0u)
        << failed;
    EXPECT_EQ(added, "EOD but not latest data was successfully obtained for New Co (NEW)\nAdd this security to the "
                     "working list?");
    // Two presses with two requests each: the latest price is asked for whether or not the history
    // came.
    EXPECT_EQ(downloads.asked,
        (std::vector<std::string> { "history NEW", "latest NEW", "history NEW", "latest NEW" }));
    std::vector<std::string> codes;
    // The editor's rows outlive the modal run, so NEW is still among them although the file never
    // received it.
    for (const auto& row : dialog.Editor().Own())
        codes.push_back(row.code);
    EXPECT_EQ(codes, (std::vector<std::string> { "NEW", "Q", "VOD" }));
    EXPECT_EQ(dir.Read("wl/CodeNameList.txt"), "Q,A\nVOD,Vodafone\n") << "Cancel saves nothing";
}

// A new data folder has no "wl" folder yet: the save makes it instead of
// failing and losing the list the user made.
TEST_F(ShareListEditorDlgTest, TheFirstSaveInANewDataFolderMakesTheListFolder)
{
    // This takes the working list away as well, so the editor starts empty and the saved file
    // holds Barclays alone.
    std::filesystem::remove_all(dir.Path() / "wl");
    CShareListEditorDlg dialog(nullptr, &master, path, downloads, host);
    std::string message;
    WhenOpen<CShareListEditorDlg>([&](CShareListEditorDlg& open) {
        auto* available = static_cast<wxListBox*>(open.FindWindow(CShareListEditorDlg::AvailableId));
        available->SetSelection(0); // Barclays
        PressButton(open, CShareListEditorDlg::AddId);
        // No box is expected here. If the save fails, its message is caught and shown by the check
        // on the result below.
        PressAndAnswer(open, wxID_OK, wxID_OK, &message);
        // After a failed save the dialog would stay open and ShowModal would never return; ending
        // it turns a hang into a failed check.
        if (open.IsModal())
            open.EndModal(wxID_CANCEL);
    });
    EXPECT_EQ(dialog.ShowModal(), wxID_OK) << message;
    EXPECT_EQ(dir.Read("wl/CodeNameList.txt"), "BARC,Barclays\n");
}

// The first OK meets a folder that cannot be written and must leave the dialog open with the rows
// intact. The second OK, with the permission back, saves those same rows without the user adding
// them again.
TEST_F(ShareListEditorDlgTest, AFailedSaveKeepsTheOldListAndTheDialogOpen)
{
    CShareListEditorDlg dialog(nullptr, &master, path, downloads, host);
    std::string message;
    bool stayedOpen = false;
    const auto folder = dir.Path() / "wl";
    WhenOpen<CShareListEditorDlg>([&](CShareListEditorDlg& open) {
        auto* available = static_cast<wxListBox*>(open.FindWindow(CShareListEditorDlg::AvailableId));
        available->SetSelection(0); // Barclays
        PressButton(open, CShareListEditorDlg::AddId);
        // Reading and entering stay allowed, so the list can still be looked at and only the
        // writing fails.
        std::filesystem::permissions(folder, std::filesystem::perms::owner_read | std::filesystem::perms::owner_exec);
        {
            // Permission bits do not hold back a process that may override them, as root may, and
            // the save would then succeed.
            testsupport::WithoutPermissionOverrides asUser;
            PressAndAnswer(open, wxID_OK, wxID_OK, &message);
        }
        // Given back before the second OK, which needs to write in this folder.
        std::filesystem::permissions(folder, std::filesystem::perms::owner_all);
        // Noted before the second press, because that one closes the dialog.
        stayedOpen = open.IsModal();
        PressButton(open, wxID_OK);
    });
    EXPECT_EQ(dialog.ShowModal(), wxID_OK);
    EXPECT_TRUE(stayedOpen);
    EXPECT_EQ(message.rfind("Cannot save to file:", 0), 0u) << message;
    EXPECT_EQ(dir.Read("wl/CodeNameList.txt"), "BARC,Barclays\nQ,A\nVOD,Vodafone\n");
    // The backup holds the list as it stood before the successful save, so the failed attempt did
    // not spoil it.
    EXPECT_EQ(dir.Read("wl/CodeNameList.txt_backup"), "Q,A\nVOD,Vodafone\n");
}

// Down&load takes the selected rows' histories, then their latest prices; a code
// tried out but not yet saved joins the working list file before the prices are
// written, so its price reaches the main program too.
TEST_F(ShareListEditorDlgTest, DownloadKeepsNewCodesAndAsksOnlyWhenNotEditingForTheMainProgram)
{
    struct Case {
        const char* name;
        bool forMainProgram;
        bool fetched;
        const char* box; // the box shown, "" for none
        int handOvers;
        // The whole file after Cancel. NEW stands last when a download succeeded, since it is
        // joined to the end of the file and not sorted in as OK does.
        const char* listAfter;
    } cases[] = {
        { "from the downloader's window", false, true, "Some new data was downloaded, do you want to update Kelvane now?",
            1, "Q,A\nVOD,Vodafone\nNEW,New Co\n" },
        { "for the main program", true, true, "", 1, "Q,A\nVOD,Vodafone\nNEW,New Co\n" },
        { "nothing downloaded", false, false, "No data was downloaded", 0, "Q,A\nVOD,Vodafone\n" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The row before may have put NEW in the file, so each row starts again from the same
        // list, with a new fake and a zeroed count.
        dir.Write("wl/CodeNameList.txt", "Q,A\nVOD,Vodafone\n");
        downloads = FakeDownloads();
        downloads.workingListPath = path;
        // Both kinds of download succeed or fail together here; the mixed result is covered by the
        // test download above.
        downloads.history = downloads.latest = c.fetched;
        host.handOvers = 0;
        CShareListEditorDlg dialog(nullptr, &master, path, downloads, host);
        dialog.SetEditingForMainProgram(c.forMainProgram);
        std::string box;
        WhenOpen<CShareListEditorDlg>([&](CShareListEditorDlg& open) {
            Type(open, CShareListEditorDlg::CodeId, "new");
            Type(open, CShareListEditorDlg::NameId, "New Co");
            PressButton(open, CShareListEditorDlg::AddTypedId);
            auto* own = static_cast<wxListBox*>(open.FindWindow(CShareListEditorDlg::OwnId));
            // The rows are sorted as NEW, Q, VOD. Rows 0 and 2 are picked, so Q in the middle must
            // not be requested.
            own->SetSelection(0); // NEW
            own->SetSelection(2); // VOD
            // An empty text means that no box may appear. That press has no answer ready, so an
            // unexpected box would hold the test up.
            if (*c.box)
                PressAndAnswer(open, CShareListEditorDlg::DownloadId, wxID_NO, &box);
            else
                PressButton(open, CShareListEditorDlg::DownloadId);
            std::string cancel;
            // Cancel does not undo what the download has already put in the file; listAfter is
            // compared after this.
            PressAndAnswer(open, wxID_CANCEL, wxID_YES, &cancel);
        });
        EXPECT_EQ(dialog.ShowModal(), wxID_CANCEL);
        EXPECT_EQ(box, c.box);
        EXPECT_EQ(host.handOvers, c.forMainProgram ? c.handOvers : 0) << "the question was answered No";
        // All histories come before the first latest price, and the order is the same when every
        // request fails.
        EXPECT_EQ(downloads.asked,
            (std::vector<std::string> { "history NEW", "history VOD", "latest NEW", "latest VOD" }));
        EXPECT_EQ(dir.Read("wl/CodeNameList.txt"), c.listAfter);
        if (c.fetched) {
            // One entry equal to the final file proves two things: the prices were written once,
            // and NEW was already in the list by then.
            EXPECT_EQ(downloads.listsWritten, std::vector<std::string> { c.listAfter });
        }
    }
}

// F1 from any control of the list editor opens its help page, as its Help
// button does; the downloader's own window does the same with its page.
TEST_F(ShareListEditorDlgTest, F1AndTheHelpButtonOpenTheHelpPageOfTheEditorAndOfTheDownloader)
{
    // The help pages lie beside the main program.
    const std::string kelvane = dir.Write("programs/kelvane", "");
    // The help folder is looked for beside this path: programs/kelvane leads to programs/help.
    SetRegValue(HKEY_CURRENT_USER, kKelvaneSettingsKey, "ApplicationPath", kelvane.c_str());
    const std::string editorPage = dir.Write("programs/help/KelvaneHtmlHelpFiles/editsecuritieslist.html", "");
    const std::string downloaderPage = dir.Write("programs/help/KelvaneHtmlHelpFiles/dataupdate_pulldock.html", "");
    CShareListEditorDlg editor(nullptr, &master, path, downloads, host);
    CPulldockDlg downloader(nullptr);
    // Each row pairs a way of asking for help with the page it must open. The actions capture the
    // two windows by reference, so they are usable only within this test.
    const struct {
        const char* what;
        std::function<void()> ask;
        std::string page;
    } cases[] = {
        { "F1 in the editor's code box",
            [&] { testsupport::PressKey(*editor.FindWindow(CShareListEditorDlg::CodeId), WXK_F1); }, editorPage },
        { "the editor's Help button", [&] { PressButton(editor, CShareListEditorDlg::HelpId); }, editorPage },
        { "F1 in the downloader's window", [&] { testsupport::PressKey(downloader, WXK_F1); }, downloaderPage },
        { "the downloader's Help button", [&] { PressButton(downloader, pulldock_id::Help); }, downloaderPage },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // A new opener for each row, so that a page opened by the row before cannot satisfy this
        // one.
        testsupport::FakeDesktopOpener opener;
        c.ask();
        EXPECT_EQ(opener.FirstOpened(testsupport::PumpEvents), c.page);
    }
}

// Delete greys itself once nothing is left selected, while it holds the
// keyboard: the keyboard goes on to the next control, and the keys typed next
// reach the editor: F1 opens its help page, Escape asks as Cancel does.
TEST_F(ShareListEditorDlgTest, AfterDeleteF1AndEscapeStillReachTheEditor)
{
    const std::string kelvane = dir.Write("programs/kelvane", "");
    SetRegValue(HKEY_CURRENT_USER, kKelvaneSettingsKey, "ApplicationPath", kelvane.c_str());
    const std::string page = dir.Write("programs/help/KelvaneHtmlHelpFiles/editsecuritieslist.html", "");
    testsupport::FakeDesktopOpener opener;
    CShareListEditorDlg dialog(nullptr, &master, path, downloads, host);
    const std::string title = dialog.GetTitle().ToStdString();
    wxWindow* remove = dialog.FindWindow(CShareListEditorDlg::DeleteId);
    bool greyed = false;
    std::string helped, asked;
    // Queued now and run by the event loop that ShowModal starts, when the window can be on the
    // screen and take real keys.
    dialog.CallAfter([&] {
        // The simulated keys go through the display to whichever window has the focus, so the
        // editor must be showing first.
        testsupport::PumpUntil([&] { return CountShownWindowsTitled(title, getpid()) == 1; });
        auto* own = static_cast<wxListBox*>(dialog.FindWindow(CShareListEditorDlg::OwnId));
        own->SetSelection(0);
        // SetSelection sends no event of its own, so the one a click would cause is sent by hand
        // to let the editor see the selection.
        wxCommandEvent picked(wxEVT_LISTBOX, CShareListEditorDlg::OwnId);
        picked.SetEventObject(own);
        own->ProcessWindowEvent(picked);
        KeyboardHold hold(wxGetX11Display(), title, getpid());
        // Without the keyboard no key is sent; the flags then keep their first values and the
        // checks at the end fail.
        if (hold.Held()) {
            hold.TakeFocus();
            remove->SetFocus();
            // The focus change arrives as an event, and a key sent before it could land in another
            // control.
            testsupport::PumpUntil([&] { return wxWindow::FindFocus() == remove; }, std::chrono::seconds(5));
            wxUIActionSimulator keyboard;
            // Space presses the focused button. Q is deleted, nothing stays selected, and Delete
            // greys itself while it has the focus.
            keyboard.Char(' ');
            greyed = testsupport::PumpUntil([&] { return !remove->IsEnabled(); }, std::chrono::seconds(5));
            // The test sets no focus after the delete, so F1 and Escape arrive only if the editor
            // has moved it on itself.
            keyboard.Char(WXK_F1);
            helped = opener.FirstOpened(testsupport::PumpEvents);
            BoxAnswer box(wxID_YES, &asked);
            keyboard.Char(WXK_ESCAPE);
            // Pumping here keeps the box's answer alive until Escape has been handled.
            testsupport::PumpUntil([&] { return !dialog.IsModal(); }, std::chrono::seconds(5));
        }
        // Ends a dialog that Escape did not reach with a result other than wxID_CANCEL, so the
        // check below fails instead of the test hanging.
        if (dialog.IsModal())
            dialog.EndModal(testsupport::kStillOpen);
    });
    EXPECT_EQ(dialog.ShowModal(), wxID_CANCEL) << "Escape did not reach the editor";
    EXPECT_TRUE(greyed);
    EXPECT_EQ(helped, page);
    EXPECT_EQ(asked.rfind("The list has changed", 0), 0u) << asked;
}

// Escape closes an unchanged editor at once. With a change it asks first: No keeps the editor open
// and Yes closes it.
TEST_F(ShareListEditorDlgTest, EscapeWithChangesAsksAsCancelDoes)
{
    struct Case {
        const char* name;
        bool change;
        int answer;
        bool closes;
    } cases[] = {
        { "no change", false, wxID_OK, true },
        { "a change, kept", true, wxID_NO, false },
        { "a change, given up", true, wxID_YES, true },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CShareListEditorDlg dialog(nullptr, &master, path, downloads, host);
        std::string asked;
        bool stayedOpen = false;
        WhenOpen<CShareListEditorDlg>([&](CShareListEditorDlg& open) {
            // Text in the name box alone, never added to the list, already counts as a change.
            if (c.change)
                Type(open, CShareListEditorDlg::NameId, "x");
            {
                BoxAnswer box(c.answer, &asked);
                testsupport::PressEscape(open);
            }
            stayedOpen = open.IsModal();
            // Only an editor still open gets wxID_ABORT, so wxID_CANCEL below can come from Escape
            // alone.
            if (stayedOpen)
                open.EndModal(wxID_ABORT);
        });
        const int result = dialog.ShowModal();
        EXPECT_EQ(result == wxID_CANCEL, c.closes) << result;
        EXPECT_EQ(stayedOpen, !c.closes);
        // With no change no box opens and the text stays empty; searching an empty string finds
        // nothing, so the comparison gives false as expected.
        EXPECT_EQ(asked.rfind("The list has changed", 0) == 0, c.change) << asked;
    }
}

// OK over a working list another program wrote since the editor read it asks
// first: Cancel keeps the editor open and the file as the other left it;
// Replace saves the list with the securities the other added.
TEST_F(ShareListEditorDlgTest, OkOverAListChangedElsewhereAsksBeforeSaving)
{
    CShareListEditorDlg dialog(nullptr, &master, path, downloads, host);
    std::string cancelled;
    std::string listAfterCancel;
    std::string replaced;
    WhenOpen<CShareListEditorDlg>([&](CShareListEditorDlg& open) {
        Type(open, CShareListEditorDlg::CodeId, "NEW");
        Type(open, CShareListEditorDlg::NameId, "New Co");
        // Gives the editor a change of its own, so that the final list must combine both sides.
        PressButton(open, CShareListEditorDlg::AddTypedId);
        // The main program adds a portfolio's code meanwhile.
        WriteFileAtomically(path, "Q,A\nVOD,Vodafone\nBARC,Barclays\n");
        PressAndAnswer(open, wxID_OK, wxID_CANCEL, &cancelled);
        // Read between the two presses, because the second OK replaces the file.
        listAfterCancel = dir.Read("wl/CodeNameList.txt");
        PressAndAnswer(open, wxID_OK, wxID_YES, &replaced);
    });
    EXPECT_EQ(dialog.ShowModal(), wxID_OK);
    EXPECT_NE(cancelled.find(path + "\nhas been changed by another program"), std::string::npos) << cancelled;
    // One word on what Replace does: it keeps what the other program changed.
    EXPECT_NE(cancelled.find("Replace it with what you have here (the securities the other program added or "
                             "removed are kept)"),
        std::string::npos)
        << cancelled;
    EXPECT_EQ(cancelled.find("lost"), std::string::npos) << cancelled;
    EXPECT_EQ(listAfterCancel, "Q,A\nVOD,Vodafone\nBARC,Barclays\n");
    // The same question twice: answering Cancel does not make the editor accept the other
    // program's file as already seen.
    EXPECT_EQ(replaced, cancelled);
    // Q and VOD were in both lists, NEW comes from the editor and BARC from the other program; the
    // result is sorted by code.
    EXPECT_EQ(dir.Read("wl/CodeNameList.txt"), "BARC,Barclays\nNEW,New Co\nQ,A\nVOD,Vodafone\n");
}

// A null master list stands for one that could not be read. The working list is still shown and
// can be edited, but OK only repeats the message, and the file stays as it was.
TEST_F(ShareListEditorDlgTest, WithoutAMasterListTheEditorSaysSoAndShowsTheList)
{
    CShareListEditorDlg dialog(nullptr, nullptr, path, downloads, host);
    std::string count;
    std::string saving;
    unsigned ownRows = 0;
    WhenOpen<CShareListEditorDlg>([&](CShareListEditorDlg& open) {
        // Counted before NEW is added, so the expected 2 are Q and VOD from the file.
        ownRows = static_cast<wxListBox*>(open.FindWindow(CShareListEditorDlg::OwnId))->GetCount();
        // The note stays while the list is edited.
        Type(open, CShareListEditorDlg::CodeId, "NEW");
        Type(open, CShareListEditorDlg::NameId, "New Co");
        PressButton(open, CShareListEditorDlg::AddTypedId);
        // Read after the addition, since a refreshed count would have replaced the note by then.
        count = open.FindWindow(CShareListEditorDlg::AvailableCountId)->GetLabel().ToStdString();
        PressAndAnswer(open, wxID_OK, wxID_OK, &saving);
        // OK has left the editor open with NEW unsaved, so it is closed through Cancel, giving up
        // the change.
        std::string cancel;
        PressAndAnswer(open, wxID_CANCEL, wxID_YES, &cancel);
    });
    EXPECT_EQ(dialog.ShowModal(), wxID_CANCEL);
    EXPECT_EQ(count.rfind("The list of securities on offer could not be read", 0), 0u) << count;
    EXPECT_EQ(ownRows, 2u);
    EXPECT_EQ(saving.rfind("The list of securities on offer could not be read", 0), 0u) << saving;
    EXPECT_EQ(dir.Read("wl/CodeNameList.txt"), "Q,A\nVOD,Vodafone\n");
}

// The downloader told to edit the data folder's working list, with the master
// list given written today (so it is not fetched again); the master list's path.
namespace {

std::string EditWorkingListWith(const TempDir& data, const std::string& working, const std::string& master)
{
    data.Write("wl/CodeNameList.txt", working);
    // The arguments are kept for the whole process, so a test calling this must clear them when it
    // ends. The quotes keep a folder name with spaces in one piece.
    SetPulldockArguments({ "/EDT_WORKING_SCRTY_LIST", "/DataFolder:\"" + data.Path().string() + "\"" });
    const std::string writable = GetPulldockWriteableDirectory(true);
    std::filesystem::create_directories(writable);
    const std::string path = writable + "/" + GetMasterSecuritiesListFileName();
    // The temporary stream closes at the end of this statement, so the file is complete before a
    // downloader is made.
    std::ofstream(path, std::ios::binary) << master;
    return path;
}

} // namespace

// The downloader opens the editor by itself because of the switch, with no button pressed. After
// OK it closes too, which is what lets its ShowModal return.
TEST(PulldockEditWorkingList, TheSwitchOpensTheEditorAndOKSavesTheWorkingList)
{
    TempDir data;
    EditWorkingListWith(data, "VOD,Vodafone\n", "VOD,Vodafone\nBARC,Barclays\n");
    CPulldockDlg downloader(nullptr);
    bool editorOpened = false;
    WhenOpen<CShareListEditorDlg>([&](CShareListEditorDlg& editor) {
        editorOpened = true;
        static_cast<wxTextCtrl*>(editor.FindWindow(CShareListEditorDlg::CodeId))->SetValue("tsco");
        static_cast<wxTextCtrl*>(editor.FindWindow(CShareListEditorDlg::NameId))->SetValue("Tesco");
        PressButton(editor, CShareListEditorDlg::AddTypedId);
        // TSCO is not in the master list, and a typed security is saved all the same, with its
        // code in capitals.
        PressButton(editor, wxID_OK);
    });
    EXPECT_EQ(downloader.ShowModal(), wxID_CANCEL) << "the downloader closes after the edit";
    EXPECT_TRUE(editorOpened);
    EXPECT_EQ(data.Read("wl/CodeNameList.txt"), "TSCO,Tesco\nVOD,Vodafone\n");
    SetPulldockArguments({});
    SetCommandLineDataFolder(nullptr);
}

// A master list that arrived damaged offers nothing, as a missing one: the
// editor says it could not be read, the log says why, and OK leaves the
// working list as it was.
TEST(PulldockEditWorkingList, ADamagedMasterListIsNotReadAndTheWorkingListIsKept)
{
    TempDir data;
    // A download that came as binary rubbish.
    const char rubbish[] = "\x1f\x8b\x08\0\x9c,\x13\x01Va,\x02zz\nBP.,\x7f\x80\x81\n";
    const std::string master
        = EditWorkingListWith(data, "VOD,Vodafone\nBP.,BP\n", std::string(rubbish, sizeof rubbish - 1));
    // A copy that does not read is asked for again, and the server still sends rubbish.
    testsupport::FixtureServer maker;
    // The server sends the same bytes, so fetching the list again cannot mend it.
    maker.Serve(std::string("/appdata/") + GetMasterSecuritiesListFileName(), 200,
        std::string(rubbish, sizeof rubbish - 1));
    // Must be set before the downloader runs, so that it asks the local server.
    SetRegValue(HKEY_CURRENT_USER, "Software\\Marrowgate\\Kelvane", "ServerHostName", maker.Host().c_str());
    CPulldockDlg downloader(nullptr);
    std::string note;
    std::string saving;
    WhenOpen<CShareListEditorDlg>([&](CShareListEditorDlg& editor) {
        note = editor.FindWindow(CShareListEditorDlg::AvailableCountId)->GetLabel().ToStdString();
        // OK reports the unreadable list in a box instead of saving, so the answer has to be
        // waiting.
        BoxAnswer box(wxID_OK, &saving);
        PressButton(editor, wxID_OK);
        // The refused OK leaves the editor open, and the downloader waits for it, so the test
        // closes it.
        editor.EndModal(wxID_CANCEL);
    });
    EXPECT_EQ(downloader.ShowModal(), wxID_CANCEL);
    EXPECT_EQ(note.rfind("The list of securities on offer could not be read", 0), 0u) << note;
    EXPECT_EQ(saving.rfind("The list of securities on offer could not be read", 0), 0u) << saving;
    // The log names the full path of the list, which tells the user which file to look at.
    EXPECT_NE(downloader.LogListText().find("(" + master + ") is damaged and could not be read"), std::string::npos)
        << downloader.LogListText();
    EXPECT_EQ(data.Read("wl/CodeNameList.txt"), "VOD,Vodafone\nBP.,BP\n");
    // Removed by its own path, so that no later test starts from the damaged list.
    std::filesystem::remove(master);
    SetPulldockArguments({});
    SetCommandLineDataFolder(nullptr);
}

// The server answering the day's fetch with a list that cannot be read leaves the good
// one: the editor offers its securities, and the log says the server's was refused.
TEST(PulldockEditWorkingList, ADamagedListFromTheServerKeepsTheGoodOne)
{
    TempDir data;
    const std::string good = "VOD,Vodafone\nBARC,Barclays\nTSCO,Tesco\n";
    const std::string master = EditWorkingListWith(data, "VOD,Vodafone\n", good);
    // Thirty hours back falls on an earlier day at any time of day: from 23:00 it is 17:00 the day
    // before. The list then no longer counts as today's and is fetched.
    std::filesystem::last_write_time(master, std::filesystem::file_time_type::clock::now() - std::chrono::hours(30));
    testsupport::FixtureServer maker;
    const std::string served = std::string("/appdata/") + GetMasterSecuritiesListFileName();
    // Status 200 makes the transfer itself a success, so the page can be refused only for its
    // content.
    maker.Serve(served, 200, "<html><body>Down for maintenance</body></html>");
    SetRegValue(HKEY_CURRENT_USER, "Software\\Marrowgate\\Kelvane", "ServerHostName", maker.Host().c_str());
    CPulldockDlg downloader(nullptr);
    std::string offered;
    WhenOpen<CShareListEditorDlg>([&](CShareListEditorDlg& editor) {
        offered = editor.FindWindow(CShareListEditorDlg::AvailableCountId)->GetLabel().ToStdString();
        editor.EndModal(wxID_CANCEL);
    });
    EXPECT_EQ(downloader.ShowModal(), wxID_CANCEL);
    // The refused answer is not asked for a second time within the run.
    EXPECT_EQ(maker.Requests(served), 1);
    // Three matches the good list and includes VOD, which is already in the working list; the
    // count is of all securities on offer.
    EXPECT_EQ(offered, "Number of items in list 3");
    EXPECT_EQ(data.Read("wl/CodeNameList.txt"), "VOD,Vodafone\n");
    std::string kept;
    // Read back from the disk, since the editor could show the good list from memory although the
    // file had been replaced.
    ASSERT_TRUE(BinaryReader::LoadFile(master.c_str(), kept));
    EXPECT_EQ(kept, good);
    EXPECT_NE(downloader.LogListText().find("the earlier list (" + master + ") is kept"), std::string::npos)
        << downloader.LogListText();
    std::filesystem::remove(master);
    SetPulldockArguments({});
    SetCommandLineDataFolder(nullptr);
}

// The code look-up opened from the list editor (a modal window) takes the
// user's keys: a name typed and Enter show the search page in the browser,
// which takes its keys and close box too, and the look-up's Cancel closes it.
TEST(PulldockCodeLookup, TheLookUpFromTheListEditorTakesInputAndItsBrowserToo)
{
    TempDir data;
    // Writing a file is how the temp folder comes to exist in the data folder.
    data.Write("temp/.keep", "");
    EditWorkingListWith(data, "VOD,Vodafone\n", "VOD,Vodafone\nBARC,Barclays\n");
    testsupport::CodeSearchSite site;
    const testsupport::FixtureServer& pages = site.pages;

    CPulldockDlg downloader(nullptr);
    bool searched = false;
    bool refreshed = false;
    bool browserClosed = false;
    bool lookupCancelled = false;
    WhenOpen<CShareListEditorDlg>([&](CShareListEditorDlg& editor) {
        // Pressed as a user presses it: the look-up is the user's, asked from the modal editor.
        testsupport::TypeInto(editor, *editor.FindWindow(CShareListEditorDlg::LookupId), " ",
            [&] { return editor.LookupWindow() != nullptr; });
        // Each step needs the window opened by the one before. If one is missing, the later flags
        // stay false and the checks name what failed.
        if (CCodeLookupDlg* lookup = editor.LookupWindow()) {
            const auto browser = [] { return testsupport::FindTopLevel<CWebBrowserDlg>(); };
            // The carriage return is the Enter key. Both signs are awaited, the browser window and
            // one request for the page, as either alone could come without the other.
            searched = testsupport::TypeInto(*lookup, *lookup->FindWindow(CCodeLookupDlg::NameId), "Tesco\r",
                [&] { return browser() != nullptr && pages.Requests("/lookup") == 1; });
            if (CWebBrowserDlg* window = browser()) {
                int refreshes = 0;
                // Counts the presses, and Skip passes the event on so that the browser's own
                // handler still runs.
                window->Bind(
                    wxEVT_BUTTON, [&refreshes](wxCommandEvent& event) { ++refreshes, event.Skip(); },
                    CWebBrowserDlg::RefreshId);
                refreshed = testsupport::TypeInto(*window, *window->FindWindow(CWebBrowserDlg::RefreshId), " ",
                    [&] { return refreshes > 0; });
                // Closed from outside by its title, as a window's close box does, so the request
                // has to reach the browser through its event loop.
                CloseShownWindowsTitled(window->GetTitle().ToStdString(), getpid());
                // Waits until the window is gone from the list of top-level windows, not merely
                // asked to close.
                browserClosed = testsupport::PumpUntil([&] { return browser() == nullptr; });
            }
            lookupCancelled = testsupport::TypeInto(*lookup, *lookup->FindWindow(wxID_CANCEL), " ",
                [&] { return editor.LookupWindow() == nullptr; });
        }
        // The look-up was cancelled and nothing was added, so the editor closes without a question
        // and needs no answer ready.
        PressButton(editor, wxID_CANCEL);
    });
    EXPECT_EQ(downloader.ShowModal(), wxID_CANCEL) << "the downloader closes after the edit";
    EXPECT_TRUE(searched) << "typing and Enter in the look-up did not show the search page";
    EXPECT_TRUE(refreshed) << "the browser's Refresh did not take the key";
    EXPECT_TRUE(browserClosed) << "the browser's close box did nothing";
    EXPECT_TRUE(lookupCancelled) << "the look-up's Cancel did nothing";
    SetPulldockArguments({});
    SetCommandLineDataFolder(nullptr);
}
