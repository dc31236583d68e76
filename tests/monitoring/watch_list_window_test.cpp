/*
 * Drives the watch list window and its Define Alert dialog as a user would, against a small price
 * database and real files in the watch list directory. The fixture writes lists, opens the window
 * on them and reads the rows back. A modal dialog holds up the code that opened it, so the answers
 * are queued in a ModalDialogScript before the step that brings the dialogs up, and work on a
 * dialog beneath another is put off with CallAfter. Most tests finish by comparing the files on
 * disk, since what must not be overwritten matters as much as what is saved.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <wx/choice.h>
#include <wx/combobox.h>
#include <wx/filedlg.h>
#include <wx/frame.h>
#include <wx/modalhook.h>
#include <wx/msgdlg.h>
#include <wx/textctrl.h>
#include <wx/uiaction.h>
#include <wx/utils.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "charts/single_range_3rad_dlg.h"
#include "database/select_companies_dlg.h"
#include "foundation/ui/cp1252_text.h"
#include "monitoring/custom_list_ctrl_watch_list.h"
#include "monitoring/specify_watch_record_dlg.h"
#include "monitoring/watch_list.h"
#include "monitoring/watch_list_dlg.h"
#include "pricedata/price_data_library.h"
#include "shell/colour_wx.h"
#include "shell/cust_edit_ctrl.h"
#include "shell/preferences_dlg.h"
#include "shell/single_value_dlg.h"
#include "tests/database/fake_database_host.h"
#include "tests/monitoring/monitoring_test_helpers.h"
#include "tests/portfolio/price_database_fixture.h"
#include "tests/shell/fake_program_services.h"
#include "tests/support/modal_dialog_script.h"
#include "tests/support/screen_windows.h"
#include "tests/support/wx_pump.h"
#include "tests/support/wx_screenshot.h"
#include "tests/support/wx_window_driving.h"

namespace {

using testsupport::ModalDialogScript;

std::string Trimmed(const wxString& text)
{
    std::string trimmed = text.utf8_string();
    // For a text that is empty or all spaces the search returns npos, and npos + 1 wraps to 0, so
    // the whole text is erased.
    trimmed.erase(trimmed.find_last_not_of(' ') + 1);
    return trimmed;
}

std::string ReadBytes(const std::string& path)
{
    // A file that cannot be opened reads as an empty string, just like an empty file, so a test
    // that cares whether the file exists must ask that separately.
    std::ifstream in(path, std::ios::binary);
    return { std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>() };
}

// The box's text, answered with the given button.
ModalDialogScript::Action Answer(std::string* text, int answer)
{
    // The text goes through a pointer when the box opens, later than this call, so the string must
    // outlive the script that holds the action.
    return [text, answer](wxDialog& dialog) {
        if (auto* box = dynamic_cast<wxMessageDialogBase*>(&dialog))
            *text = box->GetMessage().utf8_string();
        else
            ADD_FAILURE() << "expected a message box, got " << dialog.GetTitle();
        // Runs for an unexpected dialog too. Left open, it would keep its modal loop going and the
        // test would hang instead of failing.
        dialog.EndModal(answer);
    };
}

// Declared by hand with a plain pointer in place of GTK's own type, so that no GTK header has to
// be included.
extern "C" void gtk_file_chooser_set_current_name(void* chooser, const char* name);

// Types the whole path into the name box of each file dialog as it opens and
// presses OK. Not SetPath: it asks GTK to pick the file in the folder's list,
// and a dialog gone before that list has loaded has GTK pick it in a list
// no longer there (its complaints fail the test).
class FileDialogAnswer : public wxModalDialogHook {
public:
    explicit FileDialogAnswer(std::string path)
        : m_path(std::move(path))
    {
        // Registered for the life of the object, so file dialogs are answered only inside the
        // scope that holds it.
        Register();
    }
    ~FileDialogAnswer() override { Unregister(); }
    int Answered() const { return m_answered; }

private:
    int Enter(wxDialog* dialog) override
    {
        // GTK's file dialog enters twice, through its own ShowModal and wxDialog's.
        if (auto* files = dynamic_cast<wxFileDialog*>(dialog); files && files != m_last) {
            m_last = files;
            ++m_answered;
            // Enter runs before the dialog's modal loop has started, when there is nothing to end
            // yet, so the typing and the OK wait for that loop. The path is copied because the
            // call runs after this method has returned.
            wxTheApp->CallAfter([files, path = m_path] {
                gtk_file_chooser_set_current_name(files->GetHandle(), FromCp1252(path).utf8_str());
                files->EndModal(wxID_OK);
            });
        }
        // wxID_NONE lets the dialog open as usual; another value would be taken as its answer and
        // it would not be shown.
        return wxID_NONE;
    }
    void Exit(wxDialog*) override { }

    std::string m_path;
    const wxFileDialog* m_last = nullptr;
    int m_answered = 0;
};

// Gives each test the price database, a main frame and the fake services, and keeps track of the
// one watch list window that is open. m_window is set by Open and cleared by the window's closed
// callback, so it doubles as the sign that a close went through.
class WatchListWindowTest : public PriceDatabaseTest {
protected:
    void SetUp() override
    {
        // SER ends at 7.00 on 13 March 2007, FLAT at 5.00, UP at 4.80.
        Load({ { "SER", { { 1, 10 }, { 12, 9 }, { 13, 7 } } }, { "FLAT", { { 1, 5 }, { 13, 5 } } },
            { "UP", { { 12, 4.2 }, { 13, 4.8 } } } });
        // The tests write list files here before any window is opened, so the folder has to exist
        // first.
        std::filesystem::create_directories(GetWatchListDirectory());
        // The format is a shared preference; 0 shows the day first, which the expected
        // "13/03/2007" relies on.
        thePreferences.SetUserDateFormat(0);
        m_frame = new wxFrame(nullptr, wxID_ANY, "Kelvane", wxDefaultPosition, wxSize(900, 600));
        m_frame->Show();
        m_services.mainWindow = m_frame;
    }
    void TearDown() override
    {
        // The window is a child of the frame, so it is closed and waited for before the frame is
        // destroyed, and the price database is taken down after both.
        CloseWindow();
        m_services.mainWindow = nullptr;
        testsupport::DestroyAndPump(m_frame);
        PriceDatabaseTest::TearDown();
    }

    static std::string DefaultPath()
    {
        char path[1024];
        EXPECT_TRUE(GetDefaultWatchListPath(path, sizeof path));
        return path;
    }
    static std::string SaveList(
        const std::string& path, const std::vector<std::pair<const char*, const CPriceAlert*>>& entries)
    {
        // Builds the file through a list of its own, apart from any open window, so a test can
        // also use it to play another program that writes the same file. Ids run from 1 in the
        // order given, and the path is returned so that a call can stand where a path is needed.
        CWatchList list;
        for (auto [code, alert] : entries) {
            CWatchRecord entry;
            entry.Set((std::string("Name of ") + code).c_str(), code, alert, CDate("01/03/2007"));
            EXPECT_NE(list.Add(entry), 0);
        }
        EXPECT_NE(list.Save(path.c_str()), 0);
        return path;
    }

    // The window on the file (the default list without one); the test closes it.
    CWatchListDlg& Open(const char* file = nullptr)
    {
        m_window = new CWatchListDlg(m_frame);
        // The window closes in its own time, so the callback is what tells the fixture. Once
        // m_window is null, a reference returned by an earlier Open must not be used.
        m_window->SetClosedCallback([this] { m_window = nullptr; });
        // Loading can bring up message boxes, about a damaged file for example. A test that
        // expects one has to set up its script before it calls Open.
        m_window->LoadWatchList(file);
        EXPECT_TRUE(m_window->Create());
        m_window->Show();
        return *m_window;
    }
    void CloseWindow()
    {
        // A forced close asks nothing, so this also works on a window with changes; those are then
        // kept in a copy beside the file. The call does no harm when the test has closed the
        // window already.
        if (m_window)
            m_window->Close(true);
        // Waits for the window itself to go and not just for the callback, so the next Open or the
        // end of the test does not meet a half-closed one.
        testsupport::PumpUntil([] { return testsupport::FindTopLevel<CWatchListDlg>() == nullptr; });
    }

    static std::vector<std::string> Rows(const CWatchListDlg& window, int column)
    {
        std::vector<std::string> rows;
        // Reads what the list control displays and not the entries behind it, so it also shows the
        // order after a sort. The padding is taken off for the comparison.
        const CCustomListCtrlWatchList& list = *window.GetList();
        for (long row = 0; row < list.GetItemCount(); ++row)
            rows.push_back(Trimmed(list.GetItemText(row, column)));
        return rows;
    }
    static bool IsRed(const CWatchListDlg& window, long row)
    {
        return window.GetList()->GetItemTextColour(row) == wxColour(255, 0, 0);
    }
    static void Select(CWatchListDlg& window, long row)
    {
        window.GetList()->SetItemState(row, wxLIST_STATE_SELECTED, wxLIST_STATE_SELECTED);
    }

    FakeProgramServices m_services;
    FakeDatabaseHost m_host;
    wxFrame* m_frame = nullptr;
    CWatchListDlg* m_window = nullptr;
};

} // namespace

// Add runs Define Alert, which opens the security selection by itself; the
// chosen kind asks its level at once, and OK on the window writes the file.
TEST_F(WatchListWindowTest, AddThroughDefineAlertWritesTheFileAndReopeningShowsTheAlert)
{
    CWatchListDlg& window = Open();
    EXPECT_EQ(window.GetList()->GetItemCount(), 0);
    EXPECT_FALSE(window.FindWindow(CWatchListDlg::kModifyId)->IsEnabled());
    EXPECT_EQ(window.FindWindow(CWatchListDlg::kLatestDateId)->GetLabel(), "Latest data date: 13/03/2007");

    // The handlers run inside the dialogs' modal loops. They note what they saw in these flags,
    // which are checked once the loops have ended.
    bool greyedBeforeSecurity = false;
    bool negativeRefused = false;
    // Three dialogs come in turn, each on top of the one before: Define Alert, the security
    // selection it opens, and the level question opened by the chosen kind.
    ModalDialogScript script({
        [&](wxDialog& dialog) {
            auto& define = dynamic_cast<CSpecifyWatchRecordDlg&>(dialog);
            greyedBeforeSecurity = !define.FindWindow(wxID_OK)->IsEnabled()
                && !define.FindWindow(CSpecifyWatchRecordDlg::kAlertTypeId)->IsEnabled();
        },
        [&](wxDialog& dialog) {
            auto& select = dynamic_cast<CSelectCompaniesDlg&>(dialog);
            select.CodeFilter()->SetValue("SER");
            testsupport::PressButton(select, wxID_OK);
            // The selection is still closing at this point. The deferred call runs once control is
            // back with Define Alert, which then has its security and can take a kind.
            wxTheApp->CallAfter([] {
                auto* define = testsupport::FindTopLevel<CSpecifyWatchRecordDlg>();
                ASSERT_NE(define, nullptr);
                EXPECT_EQ(dynamic_cast<wxTextCtrl*>(define->FindWindow(CSpecifyWatchRecordDlg::kCodeId))
                              ->GetValue(),
                    "SER");
                // Opens the level question and returns only when that has been answered, so the OK
                // that follows finds the alert complete.
                define->SelectAlertType(PriceAlertBelowPrice);
                testsupport::PressButton(*define, wxID_OK);
            });
        },
        [&](wxDialog& dialog) {
            auto& level = dynamic_cast<CSingleValueDlg&>(dialog);
            EXPECT_EQ(level.GetTitle(), "Alert Value");
            // A price level below 0 is refused, pasted past the box's key filter or not.
            level.ValueField()->SetValue("-8.5");
            testsupport::PressButton(level, wxID_OK);
            // A dialog that accepts its OK stops being modal; one still modal after the press has
            // refused the value.
            negativeRefused = level.IsModal();
            level.ValueField()->SetValue("8.5");
            testsupport::PressButton(level, wxID_OK);
        },
    });
    testsupport::PressButton(window, CWatchListDlg::kAddId);
    EXPECT_EQ(script.Played(), 3u);
    EXPECT_TRUE(greyedBeforeSecurity);
    EXPECT_TRUE(negativeRefused);
    ASSERT_EQ(Rows(window, 1), (std::vector<std::string> { "SER" }));
    EXPECT_TRUE(window.IsChanged());

    testsupport::PressButton(window, wxID_OK);
    // OK on the window saves and closes, and the close is finished by the event loop. The file is
    // read from disk after that, to check what was stored and not what the window held.
    EXPECT_TRUE(testsupport::PumpUntil([this] { return m_window == nullptr; }));
    CWatchList saved;
    ASSERT_EQ(saved.Load(DefaultPath().c_str()), WatchListLoad::Loaded);
    ASSERT_EQ(saved.GetCount(), 1);
    ASSERT_NE(saved.GetAt(0)->GetAlert(), nullptr);
    EXPECT_EQ(saved.GetAt(0)->GetAlert()->GetKind(), PriceAlertBelowPrice);
    EXPECT_EQ(saved.GetAt(0)->GetAlert()->GetValue(), 8.5);

    CWatchListDlg& reopened = Open();
    EXPECT_EQ(Rows(reopened, 0), (std::vector<std::string> { "Name of SER" }));
    EXPECT_EQ(Rows(reopened, 2), (std::vector<std::string> { "7.00" }));
    EXPECT_EQ(Rows(reopened, 6), (std::vector<std::string> { "Price Below 8.50" }));
    // 7.00 is at or below 8.50: the alert is met.
    EXPECT_TRUE(IsRed(reopened, 0));
}

TEST_F(WatchListWindowTest, AlertsAreRedAndStayRedAfterSortingByCodeAndPrice)
{
    const CPriceAlert below = MakeAlert(PriceAlertBelowPrice, PriceAlertBelow, 8, 0, 0, 0, "Below 8");
    const CPriceAlert above = MakeAlert(PriceAlertAbovePrice, PriceAlertAbove, 9, 0, 0, 0, "Above 9");
    const CPriceAlert latest = MakeAlert(PriceAlertLatestPrice, 0, 0, 0, 0, 0, "Latest");
    SaveList(DefaultPath(), { { "UP", &above }, { "SER", &below }, { "FLAT", &latest } });
    CWatchListDlg& window = Open();
    EXPECT_EQ(Rows(window, 6), (std::vector<std::string> { "Above 9", "Below 8", "Latest" }));
    // UP at 4.80 is not above 9, SER at 7.00 is below 8, and an alert on the latest price counts
    // as met, so the last two rows are red.
    EXPECT_EQ((std::vector<bool> { IsRed(window, 0), IsRed(window, 1), IsRed(window, 2) }),
        (std::vector<bool> { false, true, true }));
    Select(window, 1);
    // The buttons follow the selection through events, so the test waits for Modify to come alive
    // before it takes the picture.
    EXPECT_TRUE(
        testsupport::PumpUntil([&] { return window.FindWindow(CWatchListDlg::kModifyId)->IsEnabled(); }));
    testsupport::SaveScreenshot(window, testsupport::ScreenshotPath("watch_list_window"));

    CCustomListCtrlWatchList& list = *window.GetList();
    const wxColour shade = ToWxColour(CRowColourListCtrl::kAlternateRowColour);
    EXPECT_EQ((std::vector<bool> { list.GetItemBackgroundColour(0) == shade,
                  list.GetItemBackgroundColour(1) == shade, list.GetItemBackgroundColour(2) == shade }),
        (std::vector<bool> { true, false, true }));
    list.SortByColumn(WatchListRows::Code);
    EXPECT_EQ(Rows(window, 1), (std::vector<std::string> { "FLAT", "SER", "UP" }));
    list.SortByColumn(WatchListRows::Code);
    EXPECT_EQ(Rows(window, 1), (std::vector<std::string> { "UP", "SER", "FLAT" }));
    // The colour must travel with its entry: with the order now UP, SER, FLAT, the first row is
    // again the one whose alert is not met.
    EXPECT_EQ((std::vector<bool> { IsRed(window, 0), IsRed(window, 1), IsRed(window, 2) }),
        (std::vector<bool> { false, true, true }));
    // A new column starts ascending even though Code was last sorted descending. By price that
    // gives UP 4.80, FLAT 5.00, SER 7.00.
    list.SortByColumn(WatchListRows::Price);
    EXPECT_EQ(Rows(window, 1), (std::vector<std::string> { "UP", "FLAT", "SER" }));
    EXPECT_EQ((std::vector<bool> { IsRed(window, 0), IsRed(window, 1), IsRed(window, 2) }),
        (std::vector<bool> { false, true, true }));
    // A sort drops the shading, which no longer follows the entries' order.
    for (long row = 0; row < list.GetItemCount(); ++row)
        EXPECT_NE(list.GetItemBackgroundColour(row), shade) << row;
}

TEST_F(WatchListWindowTest, ModifyKeepsIdAndDateAndDeleteAsksThenCancelAsksAboutTheChange)
{
    const CPriceAlert above = MakeAlert(PriceAlertAbovePrice, PriceAlertAbove, 123.45, 0, 0, 0, "High");
    SaveList(DefaultPath(), { { "SER", &above }, { "FLAT", nullptr } });
    // Taken before the window opens and compared at the very end, to show that a modify and a
    // delete given up with Cancel never reached the file.
    const std::string before = ReadBytes(DefaultPath());
    CWatchListDlg& window = Open();
    Select(window, 0);

    // Switching "Above Price" to a price-above-average alert keeps the value as its period.
    ModalDialogScript modify({ [](wxDialog& dialog) {
        auto& define = dynamic_cast<CSpecifyWatchRecordDlg&>(dialog);
        EXPECT_EQ(
            dynamic_cast<wxChoice*>(define.FindWindow(CSpecifyWatchRecordDlg::kAlertTypeId))->GetSelection(),
            PriceAlertAbovePrice);
        define.SelectAlertType(PriceAlertPriceAboveAverage);
        testsupport::PressButton(define, wxID_OK);
    } });
    testsupport::PressButton(window, CWatchListDlg::kModifyId);
    ASSERT_EQ(modify.Played(), 1u);
    const CWatchRecord* changed = window.GetWatchList().GetAt(0);
    EXPECT_EQ(changed->GetId(), 1);
    EXPECT_STREQ(changed->GetDateAdded().CharDate(), "01/03/2007");
    // The price of 123.45 became the length of the average, and the name shows it as a whole
    // number, 123.
    EXPECT_EQ(Rows(window, 6)[0], "Price Above Moving Average (123 period,simple)");

    std::string question;
    ModalDialogScript keep({ Answer(&question, wxID_NO) });
    Select(window, 1);
    testsupport::PressButton(window, CWatchListDlg::kDeleteId);
    EXPECT_EQ(question, "Are you sure you want to delete Name of FLAT(FLAT)?");
    EXPECT_EQ(window.GetList()->GetItemCount(), 2);

    ModalDialogScript remove({ Answer(&question, wxID_YES) });
    // The row is not selected again: answering No above must leave the selection in place, or this
    // second press would have nothing to delete.
    testsupport::PressButton(window, CWatchListDlg::kDeleteId);
    EXPECT_EQ(Rows(window, 1), (std::vector<std::string> { "SER" }));
    EXPECT_EQ(window.GetWatchList().GetCount(), 1);
    // The selected row is gone and no other takes its place, so the button must be greyed.
    EXPECT_FALSE(window.FindWindow(CWatchListDlg::kDeleteId)->IsEnabled());

    // Cancel asks; No keeps the window with the entry deleted, Yes closes without saving.
    ModalDialogScript stay({ Answer(&question, wxID_NO) });
    testsupport::PressButton(window, wxID_CANCEL);
    EXPECT_EQ(question, "This list has changed, are you sure you want to cancel the changes?");
    // Runs the events still waiting. If No had closed the window by mistake, it would be gone
    // before the next check and not just after it.
    testsupport::Flush();
    ASSERT_NE(m_window, nullptr);
    EXPECT_EQ(window.GetWatchList().GetCount(), 1);
    ModalDialogScript leave({ Answer(&question, wxID_YES) });
    testsupport::PressButton(window, wxID_CANCEL);
    EXPECT_TRUE(testsupport::PumpUntil([this] { return m_window == nullptr; }));
    EXPECT_EQ(ReadBytes(DefaultPath()), before);
}

// A close that cannot wait for an answer (the program told to quit) keeps the
// changes beside the list's file, and the next opening offers them; a close the
// user starts still asks.
TEST_F(WatchListWindowTest, ChangesAForcedCloseCouldNotAskAboutAreOfferedAtTheNextOpening)
{
    const struct {
        const char* name;
        std::string file; // the window's own, or the default list's
        int offer;
        std::vector<std::string> codes; // in the window after the offer
        bool copyStays;
    } cases[] = {
        { "restored, then saved", DefaultPath(), wxID_YES, { "SER" }, true },
        { "discarded", DefaultPath(), wxID_NO, { "SER", "FLAT" }, false },
        { "left for the next opening", DefaultPath(), wxID_CANCEL, { "SER", "FLAT" }, true },
        { "restored beside its own file", std::string(GetWatchListDirectory()) + "/Mine.wl", wxID_YES,
            { "SER" }, true },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The kept copy has the name of the list's file with ".unsaved" added, so a list opened
        // from its own file has a copy of its own.
        const std::string copy = c.file + ".unsaved";
        SaveList(c.file, { { "SER", nullptr }, { "FLAT", nullptr } });
        const std::string original = ReadBytes(c.file);
        std::string question;
        {
            CWatchListDlg& window = Open(c.file == DefaultPath() ? nullptr : c.file.c_str());
            Select(window, 1);
            ModalDialogScript remove({ Answer(&question, wxID_YES) });
            window.DeleteSelected();
            ASSERT_TRUE(window.IsChanged());
            // A forced close cannot be stopped by the window, so no question can be asked; with
            // the deletion unsaved, this is what writes the copy.
            window.Close(true);
            ASSERT_TRUE(testsupport::PumpUntil([this] { return m_window == nullptr; }));
        }
        EXPECT_EQ(ReadBytes(c.file), original);
        CWatchList kept;
        // The copy is an ordinary watch list file, which is why Load can read it. It holds SER
        // alone, the state after the deletion.
        ASSERT_EQ(kept.Load(copy.c_str()), WatchListLoad::Loaded);
        EXPECT_EQ(kept.GetCount(), 1);

        // Set up before Open, since the offer appears while the window is being opened. It must
        // come exactly once.
        ModalDialogScript offer({ Answer(&question, c.offer) });
        CWatchListDlg& window = Open(c.file == DefaultPath() ? nullptr : c.file.c_str());
        EXPECT_EQ(offer.Played(), 1u);
        EXPECT_NE(question.find("they were kept in " + copy), std::string::npos) << question;
        EXPECT_EQ(Rows(window, 1), c.codes);
        // Restored entries differ from the file, which has not been touched yet, so the window
        // counts as changed. After No or Cancel it shows the file's own two entries and has
        // nothing to save.
        EXPECT_EQ(window.IsChanged(), c.offer == wxID_YES);
        EXPECT_EQ(ReadBytes(c.file), original);
        // Only No removes the copy at once. After Yes it stays until the restored list has been
        // saved, so a second forced close in between would lose nothing; after Cancel it waits for
        // the next opening.
        EXPECT_EQ(std::filesystem::exists(copy), c.copyStays);
        if (c.offer == wxID_YES) {
            // Restored changes are saved by OK as any others, and the copy goes.
            EXPECT_TRUE(window.SaveAndClose());
            CWatchList saved;
            ASSERT_EQ(saved.Load(c.file.c_str()), WatchListLoad::Loaded);
            EXPECT_EQ(saved.GetCount(), 1);
            EXPECT_FALSE(std::filesystem::exists(copy));
        }
        CloseWindow();
        // The case answered with Cancel leaves its copy behind. The next case uses another file,
        // but the folder is left as each case expects to find it.
        std::filesystem::remove(copy);
    }
}

// OK over a list another program saved since the window read it asks first:
// Cancel keeps the other program's list and the window with its changes,
// Replace writes the window's list.
TEST_F(WatchListWindowTest, OkOverAListChangedElsewhereAsksBeforeReplacingIt)
{
    for (const int answer : { wxID_CANCEL, wxID_YES }) {
        SCOPED_TRACE(answer == wxID_YES ? "Replace" : "Cancel");
        const std::string path = SaveList(DefaultPath(), { { "SER", nullptr }, { "FLAT", nullptr } });
        CWatchListDlg& window = Open();
        std::string question;
        {
            Select(window, 1);
            ModalDialogScript remove({ Answer(&question, wxID_YES) });
            window.DeleteSelected();
        }
        // Plays the other program: the file now has three entries, while the window read two and
        // has deleted one. The three counts differ, so the number found at the end tells which
        // list is in the file.
        SaveList(path, { { "SER", nullptr }, { "FLAT", nullptr }, { "UP", nullptr } });
        ModalDialogScript replace({ Answer(&question, answer) });
        // SaveAndClose reports whether the list was saved, so it is false when the question is
        // answered with Cancel.
        EXPECT_EQ(window.SaveAndClose(), answer == wxID_YES);
        EXPECT_EQ(replace.Played(), 1u);
        EXPECT_NE(question.find(path + "\nhas been changed by another program"), std::string::npos) << question;
        CWatchList saved;
        ASSERT_EQ(saved.Load(path.c_str()), WatchListLoad::Loaded);
        EXPECT_EQ(saved.GetCount(), answer == wxID_YES ? 1 : 3);
        if (answer != wxID_YES) {
            EXPECT_TRUE(window.IsChanged()) << "the changes stay in the window";
            // After the refused save the window is still open with its deletion. Its Cancel button
            // asks about the change, and Yes closes the window so that the next round starts
            // without one.
            ModalDialogScript giveUp({ Answer(&question, wxID_YES) });
            testsupport::PressButton(window, wxID_CANCEL);
        }
        ASSERT_TRUE(testsupport::PumpUntil([this] { return m_window == nullptr; }));
    }
}

// The changes a user gives up at Cancel take a copy restored from an earlier close with them.
TEST_F(WatchListWindowTest, RestoredChangesGivenUpAtCancelAreNotOfferedAgain)
{
    const std::string path = SaveList(DefaultPath(), { { "SER", nullptr } });
    const std::string original = ReadBytes(path);
    // Puts the copy in place by hand, as a forced close would have left it, with one entry more
    // than the list itself.
    SaveList(path + ".unsaved", { { "SER", nullptr }, { "UP", nullptr } });
    std::string question;
    {
        ModalDialogScript restore({ Answer(&question, wxID_YES) });
        // Restoring marks the window as changed, and that is why its Cancel asks a question
        // although the user has edited nothing in this session.
        Open();
        ModalDialogScript giveUp({ Answer(&question, wxID_YES) });
        testsupport::PressButton(*m_window, wxID_CANCEL);
        EXPECT_EQ(question, "This list has changed, are you sure you want to cancel the changes?");
        ASSERT_TRUE(testsupport::PumpUntil([this] { return m_window == nullptr; }));
    }
    // If the copy stayed, the next opening would offer again what the user has just given up.
    EXPECT_FALSE(std::filesystem::exists(path + ".unsaved"));
    EXPECT_EQ(ReadBytes(path), original);
}

TEST_F(WatchListWindowTest, SixHundredEntriesShowFiveHundredRowsAndOkSavesThemAllToTheirOwnFile)
{
    const std::string own = std::string(GetWatchListDirectory()) + "/Long.wl";
    CWatchList list;
    for (int i = 0; i < 600; ++i) {
        CWatchRecord entry;
        const std::string code = "C" + std::to_string(i);
        entry.Set(code.c_str(), code.c_str(), nullptr, CDate("01/03/2007"));
        list.Add(entry);
    }
    ASSERT_NE(list.Save(own.c_str()), 0);
    CWatchListDlg& window = Open(own.c_str());
    // The list control shows 500 rows at most, but the window keeps all the entries. Saving from
    // the rows instead of the entries would lose the last 100.
    EXPECT_EQ(window.GetList()->GetItemCount(), 500);
    testsupport::PressButton(window, wxID_OK);
    EXPECT_TRUE(testsupport::PumpUntil([this] { return m_window == nullptr; }));
    CWatchList saved;
    ASSERT_EQ(saved.Load(own.c_str()), WatchListLoad::Loaded);
    EXPECT_EQ(saved.GetCount(), 600);
    // The window was opened on a file of its own, so OK must not create the default list either.
    EXPECT_FALSE(std::filesystem::exists(DefaultPath()));
}

// A foreign file is told about and never written over; the default list opens instead.
TEST_F(WatchListWindowTest, AFileThatIsNoWatchListIsToldAndLeftAlone)
{
    SaveList(DefaultPath(), { { "SER", nullptr } });
    const std::string foreign = std::string(GetWatchListDirectory()) + "/Notes.wl";
    {
        std::ofstream out(foreign, std::ios::binary);
        out << "PK\x03\x04 not a watch list at all";
    }
    std::string told;
    ModalDialogScript script({ Answer(&told, wxID_OK) });
    CWatchListDlg& window = Open(foreign.c_str());
    EXPECT_EQ(
        told, foreign + " is not a watch list file, so it has not been opened and will not be written over.");
    EXPECT_EQ(Rows(window, 1), (std::vector<std::string> { "SER" }));
    // The window now belongs to the default list, so OK writes there. The foreign file is compared
    // byte for byte afterwards.
    testsupport::PressButton(window, wxID_OK);
    EXPECT_TRUE(testsupport::PumpUntil([this] { return m_window == nullptr; }));
    EXPECT_EQ(ReadBytes(foreign), "PK\x03\x04 not a watch list at all");
}

TEST_F(WatchListWindowTest, ADamagedFileIsToldWithTheEntriesBeforeTheDamage)
{
    const std::string path = SaveList(std::string(GetWatchListDirectory()) + "/Cut.wl",
        { { "SER", nullptr }, { "FLAT", nullptr }, { "UP", nullptr } });
    // Three entries without alerts take 12 + 3 * 628 = 1896 bytes. Ten fewer leave the third entry
    // incomplete, so it is dropped and two remain.
    std::filesystem::resize_file(path, std::filesystem::file_size(path) - 10);
    std::string told;
    ModalDialogScript script({ Answer(&told, wxID_OK) });
    CWatchListDlg& window = Open(path.c_str());
    EXPECT_EQ(told,
        "The watch list " + path
            + " is damaged. The 2 entries before the damage have been loaded; OK saves only these.");
    EXPECT_EQ(Rows(window, 1), (std::vector<std::string> { "SER", "FLAT" }));
}

TEST_F(WatchListWindowTest, AFailedSaveIsToldAndTheWindowStaysOpen)
{
    const std::filesystem::path folder = std::filesystem::path(GetWatchListDirectory()) / "gone";
    std::filesystem::create_directories(folder);
    const std::string path = SaveList((folder / "Mine.wl").string(), { { "SER", nullptr } });
    CWatchListDlg& window = Open(path.c_str());
    // The folder goes after the list has been read, so the opening succeeds and it is the save
    // that has nowhere to write.
    std::filesystem::remove_all(folder);

    std::string told;
    ModalDialogScript script({ Answer(&told, wxID_OK) });
    EXPECT_FALSE(window.SaveAndClose());
    EXPECT_EQ(told,
        "The watch list could not be saved to " + path + ". The window stays open so that nothing is lost.");
    // Lets any pending close run, so that the checks below would notice a window that was on its
    // way out.
    testsupport::Flush();
    ASSERT_NE(m_window, nullptr);
    EXPECT_TRUE(window.IsShown());
    EXPECT_EQ(window.GetWatchList().GetCount(), 1);
}

TEST_F(WatchListWindowTest, DisplayChartThatDoesNotOpenSaysSo)
{
    SaveList(DefaultPath(), { { "SER", nullptr } });
    CWatchListDlg& window = Open();
    Select(window, 0);
    std::string told;
    ModalDialogScript script({ Answer(&told, wxID_OK) });
    testsupport::PressButton(window, CWatchListDlg::kDisplayChartId);
    // The fake services note the request, which shows that the window did ask for the chart of the
    // selected code before it reported the failure.
    EXPECT_EQ(m_services.calls, (std::vector<std::string> { "open: SER" }));
    EXPECT_EQ(told,
        "Unable to open a chart for Name of SER (SER).\nPossible cause: data no longer available for this "
        "security.");
}

TEST_F(WatchListWindowTest, DefineAlertWithoutASecurityLeavesOnlyCancel)
{
    bool onlyCancel = false;
    // The first action does nothing to Define Alert: that dialog opens the selection by itself,
    // and ending it here would keep the second step from coming.
    ModalDialogScript script({ [](wxDialog&) {},
        [&](wxDialog& select) {
            testsupport::PressButton(select, wxID_CANCEL);
            // Put off until the selection has closed, when Define Alert is the active dialog
            // again. The captured locals stay valid because ShowModal below does not return before
            // this has run.
            wxTheApp->CallAfter([&] {
                auto* define = testsupport::FindTopLevel<CSpecifyWatchRecordDlg>();
                ASSERT_NE(define, nullptr);
                onlyCancel = !define->FindWindow(wxID_OK)->IsEnabled()
                    && !define->FindWindow(CSpecifyWatchRecordDlg::kAlertTypeId)->IsEnabled()
                    && !define->FindWindow(CSpecifyWatchRecordDlg::kParametersId)->IsEnabled()
                    && !define->FindWindow(CSpecifyWatchRecordDlg::kAlertNameId)->IsEnabled()
                    && define->FindWindow(wxID_CANCEL)->IsEnabled();
                // OK does nothing without a security.
                testsupport::PressButton(*define, wxID_OK);
                EXPECT_TRUE(define->IsModal());
                testsupport::PressButton(*define, wxID_CANCEL);
            });
        } });
    CSpecifyWatchRecordDlg define(m_frame);
    EXPECT_EQ(define.ShowModal(), wxID_CANCEL);
    EXPECT_EQ(script.Played(), 2u);
    EXPECT_TRUE(onlyCancel);
}

// An average alert is defined through the moving-average question; OK without
// parameters for a chosen kind is refused with a message.
TEST_F(WatchListWindowTest, DefineAlertAsksAveragesAndRefusesAnUndefinedAlert)
{
    CWatchRecord entry;
    entry.Set("Name of SER", "SER", nullptr, CDate("01/03/2007"));
    // An entry with a security is passed in, so no selection opens and the alert kind can be
    // chosen straight away.
    CSpecifyWatchRecordDlg define(entry, m_frame);
    std::string told;
    ModalDialogScript script({
        [](wxDialog& dialog) {
            // All of this runs inside the dialog's own loop, and the three answers below are used
            // up as it goes: choosing the kind opens the average question, which is cancelled; OK
            // brings the message; RunParameters opens the question again and gets 30. The last OK
            // then succeeds.
            wxTheApp->CallAfter([&dialog] {
                auto& shown = dynamic_cast<CSpecifyWatchRecordDlg&>(dialog);
                shown.SelectAlertType(PriceAlertPriceBelowAverage);
                // After the cancelled question the kind is chosen but has no parameters, so OK is
                // greyed. The press that follows still reaches the dialog and must be met with the
                // message.
                EXPECT_FALSE(shown.FindWindow(wxID_OK)->IsEnabled());
                testsupport::PressButton(shown, wxID_OK);
                shown.RunParameters();
                testsupport::SaveScreenshot(shown, testsupport::ScreenshotPath("define_alert"));
                testsupport::PressButton(shown, wxID_OK);
            });
        },
        // The question opened by the choice itself, cancelled.
        [](wxDialog& average) { testsupport::PressButton(average, wxID_CANCEL); },
        Answer(&told, wxID_OK),
        [](wxDialog& average) {
            EXPECT_EQ(average.GetTitle(), "Define Moving Average");
            dynamic_cast<wxComboBox*>(average.FindWindow(CSingleRange3RadDlg::kPeriodId))->SetValue("30");
            testsupport::PressButton(average, wxID_OK);
        },
    });
    EXPECT_EQ(define.ShowModal(), wxID_OK);
    EXPECT_EQ(told, "Alert has not been completely defined");
    ASSERT_NE(define.GetAlert(), nullptr);
    EXPECT_EQ(define.GetAlert()->GetKind(), PriceAlertPriceBelowAverage);
    // For an average alert the value field holds the length of the average, not a price.
    EXPECT_EQ(define.GetAlert()->GetValue(), 30);
    EXPECT_STREQ(define.GetAlert()->GetName(), "Price Below Moving Average (30 period,simple)");
    // ShowModal only hides the dialog. The object lives to the end of the test, so its fields can
    // still be read.
    EXPECT_EQ(dynamic_cast<wxTextCtrl*>(define.FindWindow(CSpecifyWatchRecordDlg::kAlertNameId))->GetValue(),
        "Price Below Moving Average (30 period,simple)");
}

TEST_F(WatchListWindowTest, EmailAlertsOpensTheAlertsPageAndTheWindowReopensWhereItWasLeft)
{
    CWatchListDlg& window = Open();
    testsupport::PressButton(window, CWatchListDlg::kEmailAlertsId);
    // The host fake records the request to open the preferences with a page number, so the check
    // is that the alerts page was asked for.
    EXPECT_EQ(m_host.events.back(), "preferences: " + std::to_string(CPreferencesDlg::GetAlertsPageIndex()));

    window.Move(123, 87);
    // The window manager carries out the move in its own time. Closing earlier could store the old
    // position.
    ASSERT_TRUE(testsupport::PumpUntil([&] { return window.GetPosition() == wxPoint(123, 87); }));
    // Nothing has been changed, so Cancel closes without a question and no script is needed.
    testsupport::PressButton(window, wxID_CANCEL);
    ASSERT_TRUE(testsupport::PumpUntil([this] { return m_window == nullptr; }));
    EXPECT_EQ(Open().GetPosition(), wxPoint(123, 87));
}

// A file holds at most 9,999 entries; Add refuses one more and says so before
// Define Alert opens, and the Delete key asks before it deletes.
TEST_F(WatchListWindowTest, AFullListRefusesAnotherEntryAndTheDeleteKeyAsks)
{
    CWatchList full;
    for (int i = 0; i < CWatchList::kMaxEntries; ++i) {
        CWatchRecord entry;
        const std::string code = "C" + std::to_string(i);
        entry.Set(code.c_str(), code.c_str(), nullptr, CDate("01/03/2007"));
        // Add returns 0 when it refuses an entry, so the loop also proves that the list takes its
        // full number before the window is tried.
        ASSERT_NE(full.Add(entry), 0);
    }
    ASSERT_NE(full.Save(DefaultPath().c_str()), 0);
    CWatchListDlg& window = Open();
    std::string told;
    // Refused at once, before the user defines an entry that could not be kept.
    {
        // The second action is a guard: if Define Alert opened after all, it would be reported and
        // closed instead of leaving the test waiting.
        ModalDialogScript script({ Answer(&told, wxID_OK), [](wxDialog& dialog) {
                                      ADD_FAILURE() << dialog.GetTitle() << " opened after the refusal";
                                      dialog.EndModal(wxID_CANCEL);
                                  } });
        testsupport::PressButton(window, CWatchListDlg::kAddId);
        // Gives a dialog opened with a delay the chance to appear while the guard is still in
        // place.
        testsupport::Flush();
        EXPECT_EQ(script.Played(), 1u);
    }
    EXPECT_EQ(told, "The watch list is full: it holds at most 9999 entries.");
    EXPECT_EQ(window.GetWatchList().GetCount(), CWatchList::kMaxEntries);
    EXPECT_FALSE(window.IsChanged());

    Select(window, 0);
    ModalDialogScript keep({ Answer(&told, wxID_NO) });
    // The event is made by hand and sent to the list, so the test does not depend on which window
    // has the keyboard. It takes the same route through the handlers as a key pressed in the list.
    wxListEvent key(wxEVT_LIST_KEY_DOWN, CWatchListDlg::kListId);
    key.m_code = WXK_DELETE;
    window.GetList()->ProcessWindowEvent(key);
    EXPECT_EQ(told, "Are you sure you want to delete C0(C0)?");
    EXPECT_EQ(window.GetWatchList().GetCount(), CWatchList::kMaxEntries);
}

// The Alert column is as wide as its longest name needs, in wide letters too,
// and the list scrolls sideways to it; a short name keeps the smallest width.
TEST_F(WatchListWindowTest, TheAlertColumnShowsTheLongestNameWhole)
{
    // Three letters fall under the smallest width, 60 need more than it, and 400 go far beyond the
    // window, where the list has to scroll.
    for (const size_t length : { 3, 60, 400 }) {
        SCOPED_TRACE(length);
        const std::string name(length, 'W');
        const CPriceAlert above = MakeAlert(PriceAlertAbovePrice, PriceAlertAbove, 9, 0, 0, 0, name.c_str());
        const CPriceAlert below = MakeAlert(PriceAlertBelowPrice, PriceAlertBelow, 8, 0, 0, 0, "Below 8");
        SaveList(DefaultPath(), { { "UP", &above }, { "SER", &below } });
        CWatchListDlg& window = Open();
        ASSERT_TRUE(testsupport::PumpUntil([&] { return window.IsShownOnScreen(); }));
        CCustomListCtrlWatchList* list = window.GetList();
        // At least and not exactly this width, because the column is also stretched to the list's
        // right edge when there is room.
        EXPECT_GE(list->GetColumnWidth(WatchListRows::Alert),
            list->GetTextExtent(name).x + CCustomListCtrlWatchList::kCellMargin);
        EXPECT_GE(list->GetColumnWidth(WatchListRows::Alert),
            WatchListRows::kMinAlertColumnChars * (list->GetCharWidth() + 1));
        if (length == 60) {
            // Scrolls sideways by the column's own width to bring the long name into the picture.
            list->ScrollList(list->GetColumnWidth(WatchListRows::Alert), 0);
            list->Update();
            testsupport::SaveScreenshot(window, testsupport::ScreenshotPath("watch_list_long_alert_name"));
        }
        CloseWindow();
    }
}

// A default list the window could not read (a later layout, another kind of
// file, an empty file) is never saved over: OK asks to save elsewhere, Cancel
// keeps the window and its changes, and Save As... writes a ".wl" file and
// says where it went and how it comes into use.
TEST_F(WatchListWindowTest, OkNeverWritesOverADefaultListItCouldNotRead)
{
    // The first four bytes are those of a real list but the version is 3, later than the 2 that is
    // written here. The explicit length keeps the zero bytes in the string.
    const std::string laterLayout
        = std::string("\xBD\x33\xAF\x12\x03\x00\x00\x00", 8) + std::string(2516, 'x');
    const struct {
        const char* name;
        std::string bytes;
    } cases[] = { { "later layout", laterLayout }, { "another magic", "PK\x03\x04 not a watch list" },
        { "empty", "" } };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = DefaultPath();
        const std::string other = std::string(GetWatchListDirectory()) + "/Mine";
        // Removes what the case before saved, so the load at the end can only succeed on a file
        // written in this round.
        std::filesystem::remove(other + ".wl");
        {
            std::ofstream out(path, std::ios::binary);
            out << c.bytes;
        }
        std::string told;
        {
            // Opening tells about the unreadable file, and the window still opens. The default
            // path stays its place to save, which leads to the refusal tested next.
            ModalDialogScript script({ Answer(&told, wxID_OK) });
            Open();
        }
        EXPECT_EQ(told,
            path + " is not a watch list file, so it has not been opened and will not be written over.");
        CWatchListDlg& window = *m_window;

        std::string asked;
        {
            ModalDialogScript script({ Answer(&asked, wxID_CANCEL) });
            // Cancel means nothing was saved, so the result is false and the window is still there
            // for the second attempt.
            EXPECT_FALSE(window.SaveAndClose());
        }
        EXPECT_EQ(asked,
            path
                + "\nis not a watch list file, so this list is not saved over it.\n\nSave the list under "
                  "another name, or Cancel, move that file away and press OK again.");
        EXPECT_EQ(ReadBytes(path), c.bytes);
        ASSERT_NE(m_window, nullptr);

        // Save As...: the name typed without ".wl" gets it. GTK's file
        // dialog is no top-level window of wx: it is met as it goes modal.
        std::string savedAs;
        {
            FileDialogAnswer files(other);
            // The script answers the question and the closing report, while the hook above takes
            // the file dialog between them. Two scripted answers and one file dialog must be
            // counted, no more.
            ModalDialogScript script({ Answer(&asked, wxID_OK), Answer(&savedAs, wxID_OK) });
            EXPECT_TRUE(window.SaveAndClose());
            EXPECT_EQ(script.Played(), 2u);
            EXPECT_EQ(files.Answered(), 1);
        }
        EXPECT_EQ(ReadBytes(path), c.bytes);
        CWatchList saved;
        EXPECT_EQ(saved.Load((other + ".wl").c_str()), WatchListLoad::Loaded);
        EXPECT_EQ(savedAs,
            "The watch list has been saved as\n" + other
                + ".wl\n\nThe Watch List window opens, and the alert check reads, only\n" + path
                + "\nTo use the list saved, put it in place of that file.");
        ASSERT_TRUE(testsupport::PumpUntil([this] { return m_window == nullptr; }));
    }
}

// The buttons' Alt keys work while the list holds the keyboard, as it does
// when the window opens: the list took Alt+A as a letter to look for.
TEST_F(WatchListWindowTest, AltKeysPressTheButtonsWhileTheListHoldsTheKeyboard)
{
    SaveList(DefaultPath(), { { "SER", nullptr } });
    CWatchListDlg& window = Open();
    // Define Alert opens the securities' chooser by itself a moment later, which
    // a slow start can bring up before the script sees Define Alert: each box
    // that comes is cancelled, so that none is left waiting for a user.
    std::vector<std::string> asked;
    const auto cancel = [&asked](wxDialog& dialog) {
        asked.push_back(dialog.GetTitle().utf8_string());
        dialog.EndModal(wxID_CANCEL);
    };
    // Two answers for one expected dialog: the second is there for the chooser and may remain
    // unused.
    ModalDialogScript add({ cancel, cancel });
    window.Raise();
    KeyboardHold hold(wxGetX11Display(), window.GetTitle().ToStdString(), getpid());
    ASSERT_TRUE(hold.Held());
    // Simulated keys go to the window that has the keyboard on the screen, so the test first makes
    // sure that it is this one and only then moves the focus inside it.
    hold.TakeFocus();
    window.GetList()->SetFocus();
    ASSERT_TRUE(testsupport::PumpUntil([&] {
        const wxWindow* focus = wxWindow::FindFocus();
        // The control that really takes the keys can be a child window inside the list, so a focus
        // on that child counts as well.
        return focus && (focus == window.GetList() || focus->GetParent() == window.GetList());
    }));
    wxUIActionSimulator().Char('a', wxMOD_ALT);
    // At least one dialog is enough, since whether the chooser also comes up depends on timing.
    // For the same reason the titles are searched for "Define Alert" and not compared as a whole.
    EXPECT_TRUE(testsupport::PumpUntil([&] { return add.Played() >= 1; }, std::chrono::seconds(10)))
        << "Alt+A did not press Add";
    EXPECT_THAT(asked, testing::Contains("Define Alert"));
}

// Define Alert starts the keyboard on the alert kinds, once there is a
// security: after the pick of a new entry, and at once for an entry modified.
// On OK Space would take the entry with no alert; the name is read-only.
TEST_F(WatchListWindowTest, DefineAlertStartsTheKeyboardOnTheAlertKinds)
{
    SaveList(DefaultPath(), { { "SER", nullptr } });
    CWatchListDlg& window = Open();
    const auto focusOnKinds = [](wxDialog& dialog) {
        wxWindow* kinds = dialog.FindWindow(CSpecifyWatchRecordDlg::kAlertTypeId);
        // The focus may arrive a moment after the dialog does, hence the wait. When it runs out
        // the focus is read once more, so a failure shows as false and the caller can still close
        // the dialog.
        testsupport::PumpUntil([kinds] { return wxWindow::FindFocus() == kinds; }, std::chrono::seconds(5));
        return wxWindow::FindFocus() == kinds;
    };
    bool afterPick = false;
    ModalDialogScript add({ [](wxDialog&) {},
        [&](wxDialog& select) {
            dynamic_cast<CSelectCompaniesDlg&>(select).CodeFilter()->SetValue("FLAT");
            testsupport::PressButton(select, wxID_OK);
            wxTheApp->CallAfter([&] {
                auto* define = testsupport::FindTopLevel<CSpecifyWatchRecordDlg>();
                ASSERT_NE(define, nullptr);
                // The focus is looked at only after the pick. Before a security is chosen the
                // alert kinds are greyed and could not take the keyboard.
                afterPick = focusOnKinds(*define);
                define->EndModal(wxID_CANCEL);
            });
        } });
    testsupport::PressButton(window, CWatchListDlg::kAddId);
    EXPECT_EQ(add.Played(), 2u);
    EXPECT_TRUE(afterPick);

    bool atOpening = false;
    Select(window, 0);
    ModalDialogScript modify({ [&](wxDialog& define) {
        atOpening = focusOnKinds(define);
        define.EndModal(wxID_CANCEL);
    } });
    window.ModifySelected();
    // One dialog and no more: the entry already has a security, so modifying it must not open the
    // selection.
    EXPECT_EQ(modify.Played(), 1u);
    EXPECT_TRUE(atOpening);
}

// The Alert column reaches the list's right edge, on an empty list and after
// the first Add, so that its title is not left narrow beside an empty stretch
// of the header.
TEST_F(WatchListWindowTest, TheAlertColumnReachesTheListsRightEdge)
{
    CWatchListDlg& window = Open();
    CCustomListCtrlWatchList* list = window.GetList();
    ASSERT_TRUE(testsupport::PumpUntil([&] { return window.IsShownOnScreen(); }));
    const auto columns = [list] {
        int sum = 0;
        for (int column = 0; column < list->GetColumnCount(); ++column)
            sum += list->GetColumnWidth(column);
        return sum;
    };
    // The list is empty here, so the width cannot come from an alert name; the columns must fill
    // the visible area all the same.
    EXPECT_GE(columns(), list->GetClientSize().x);
    ModalDialogScript add({ [](wxDialog&) {},
        [](wxDialog& select) {
            dynamic_cast<CSelectCompaniesDlg&>(select).CodeFilter()->SetValue("SER");
            testsupport::PressButton(select, wxID_OK);
            wxTheApp->CallAfter([] {
                // OK straight after the pick adds the entry without an alert. The name shown is
                // then "None", so again the text alone would not make the column wide.
                if (auto* define = testsupport::FindTopLevel<CSpecifyWatchRecordDlg>())
                    testsupport::PressButton(*define, wxID_OK);
            });
        } });
    testsupport::PressButton(window, CWatchListDlg::kAddId);
    EXPECT_EQ(add.Played(), 2u);
    ASSERT_EQ(list->GetItemCount(), 1);
    // Measured again because adding a row sets the column widths anew, which must not take back
    // the stretch to the right edge.
    EXPECT_GE(columns(), list->GetClientSize().x);
    testsupport::SaveScreenshot(window, testsupport::ScreenshotPath("watch_list_after_first_add"));
}
