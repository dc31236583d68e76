// Where a program's windows lie: a window that comes on the screen goes to
// the top, but never above an open modal dialog, which takes the input.
#include <gtest/gtest.h>

#include <unistd.h>

#include <string>
#include <vector>

#include <wx/app.h>
#include <wx/button.h>
#include <wx/dialog.h>
#include <wx/frame.h>
#include <wx/menu.h>
#include <wx/sizer.h>
#include <wx/textctrl.h>

#include "foundation/ui/endable_message_box.h"
#include "foundation/ui/input_beside_modal.h"
#include "foundation/ui/progress_meter_dlg.h"
#include "tests/support/modal_dialog_script.h"

#include "tests/support/screen_windows.h"
#include "tests/support/wx_pump.h"
#include "tests/support/wx_typing.h"

namespace {

using testsupport::PumpEvents;
using testsupport::PumpUntil;

std::vector<std::string> OwnWindowsTopFirst()
{
    return ShownWindowsTopFirst(getpid());
}

// A notice that comes up while a question waits (a log line, a window the
// user opened before) would cover the question, and the question holds every
// other window of the program.
TEST(OwnedWindowsTest, AWindowShownWhileAModalDialogRunsLeavesTheDialogOnTop)
{
    if (!wxTheApp)
        GTEST_SKIP() << "no display";
    wxDialog question(nullptr, wxID_ANY, "Question");
    auto* notice = new wxFrame(nullptr, wxID_ANY, "Notice");
    std::vector<std::string> asked;
    std::vector<std::string> covered;
    question.CallAfter([&] {
        PumpUntil([&] { return OwnWindowsTopFirst() == std::vector<std::string> { "Question" }; });
        asked = OwnWindowsTopFirst();
        notice->Show();
        PumpUntil([&] { return OwnWindowsTopFirst().size() == 2; });
        covered = OwnWindowsTopFirst();
        question.EndModal(wxID_OK);
    });

    EXPECT_EQ(question.ShowModal(), wxID_OK);
    EXPECT_EQ(asked, std::vector<std::string> { "Question" });
    EXPECT_EQ(covered, (std::vector<std::string> { "Question", "Notice" }));
    testsupport::DestroyAndPump(notice);
}

// A window that a modal dialog asks for (the downloader's list editor its
// code look-up) lies above the dialog, where the user can see it.
TEST(OwnedWindowsTest, AWindowTheModalDialogAsksForLiesAboveIt)
{
    if (!wxTheApp)
        GTEST_SKIP() << "no display";
    wxDialog editor(nullptr, wxID_ANY, "Editor");
    std::vector<std::string> stacked;
    editor.CallAfter([&] {
        PumpUntil([&] { return OwnWindowsTopFirst() == std::vector<std::string> { "Editor" }; });
        auto* lookup = new wxDialog(&editor, wxID_ANY, "Lookup");
        lookup->Show();
        PumpUntil([&] { return OwnWindowsTopFirst().size() == 2; });
        PumpEvents();
        stacked = OwnWindowsTopFirst();
        lookup->Destroy();
        editor.EndModal(wxID_OK);
    });

    EXPECT_EQ(editor.ShowModal(), wxID_OK);
    EXPECT_EQ(stacked, (std::vector<std::string> { "Lookup", "Editor" }));
}

// A window asked from a modal dialog by a click on its button (the Price
// Look Up's Display All Data) takes the keys typed into it while the dialog
// stays open; under the toolkit's modal hold it showed but took none. A
// window of work under way asked so (a progress meter) holds the dialog
// instead, and a window the program shows meanwhile (a notice) is left to
// the dialog, which stays on top (the test above).
TEST(OwnedWindowsTest, AWindowAskedFromAModalDialogTakesItsKeysBesideIt)
{
    if (!wxTheApp)
        GTEST_SKIP() << "no display";
    wxDialog asker(nullptr, wxID_ANY, "Asker");
    auto* display = new wxButton(&asker, wxID_ANY, "Display");
    auto* work = new wxButton(&asker, wxID_ANY, "Work");
    auto* buttons = new wxBoxSizer(wxHORIZONTAL);
    buttons->Add(display);
    buttons->Add(work);
    asker.SetSizerAndFit(buttons);
    wxDialog* listing = nullptr;
    wxTextCtrl* field = nullptr;
    display->Bind(wxEVT_BUTTON, [&](wxCommandEvent&) {
        listing = new wxDialog(&asker, wxID_ANY, "Listing");
        field = new wxTextCtrl(listing, wxID_ANY);
        auto* column = new wxBoxSizer(wxVERTICAL);
        column->Add(field);
        listing->SetSizerAndFit(column);
        listing->Show();
    });
    CProgressMeterDlg* progress = nullptr;
    work->Bind(wxEVT_BUTTON, [&](wxCommandEvent&) {
        progress = new CProgressMeterDlg(&asker);
        progress->Create();
        progress->Show();
    });
    std::string typed;
    bool listingBeside = false;
    bool progressBeside = true;
    asker.CallAfter([&] {
        PumpUntil([&] { return asker.IsShownOnScreen(); });
        if (testsupport::TypeInto(asker, *display, " ", [&] { return listing && listing->IsShownOnScreen(); })) {
            listingBeside = TakesInputBesideModalWindows(*listing);
            testsupport::TypeInto(*listing, *field, "abc", [&] { return field->GetValue() == "abc"; });
            typed = field->GetValue().ToStdString();
            listing->Destroy();
        }
        if (testsupport::TypeInto(asker, *work, " ", [&] { return progress && progress->IsShownOnScreen(); })) {
            progressBeside = TakesInputBesideModalWindows(*progress);
            progress->Destroy();
        }
        asker.EndModal(wxID_OK);
    });

    EXPECT_EQ(asker.ShowModal(), wxID_OK);
    EXPECT_TRUE(listingBeside);
    EXPECT_EQ(typed, "abc") << "the keys went to the modal dialog under the listing";
    EXPECT_FALSE(progressBeside);
}

// The window the toolkit names as the box's owner to the window manager.
extern "C" void* gtk_window_get_transient_for(void* window);
// What a click on a menu item does.
extern "C" void gtk_menu_item_activate(void* item);

// A window with a menu bar beside a modal dialog (the portfolio manager the
// stop-loss warnings open) carries out its menu's commands, once each: wx
// drops every command of a frame's menu while a modal dialog runs.
TEST(OwnedWindowsTest, AWindowBesideAModalDialogCarriesOutItsMenusCommandsOnce)
{
    if (!wxTheApp)
        GTEST_SKIP() << "no display";
    auto* frame = new wxFrame(nullptr, wxID_ANY, "Portfolio Manager");
    auto* file = new wxMenu;
    wxMenuItem* command = file->Append(wxID_ANY, "Print Preview of Holdings...");
    auto* bar = new wxMenuBar;
    bar->Append(file, "&File");
    frame->SetMenuBar(bar);
    int carriedOut = 0;
    frame->Bind(wxEVT_MENU, [&carriedOut](wxCommandEvent&) { ++carriedOut; }, command->GetId());
    frame->Show();
    TakeInputBesideModalWindows(*frame);

    wxDialog warnings(nullptr, wxID_ANY, "Stop Loss Warnings");
    int duringTheDialog = -1;
    warnings.CallAfter([&] {
        gtk_menu_item_activate(command->GetMenuItem());
        PumpEvents();
        duringTheDialog = carriedOut;
        warnings.EndModal(wxID_OK);
    });
    warnings.ShowModal();
    EXPECT_EQ(duringTheDialog, 1) << "the command was dropped while the dialog ran";
    gtk_menu_item_activate(command->GetMenuItem());
    PumpEvents();
    EXPECT_EQ(carriedOut, 2) << "once the dialog has gone";
    testsupport::DestroyAndPump(frame);
}

// A box given the main window as its owner belongs to the window the user was
// in when it was asked: the main window's other windows lie above the main
// window, and one of them clicked would cover a box that the main window owns.
TEST(OwnedWindowsTest, ABoxGivenTheMainWindowIsOwnedByTheWindowTheUserWasIn)
{
    if (!wxTheApp)
        GTEST_SKIP() << "no display";
    auto* main = new wxFrame(nullptr, wxID_ANY, "Main");
    auto* manager = new wxFrame(main, wxID_ANY, "Manager", wxDefaultPosition, wxDefaultSize,
        wxDEFAULT_FRAME_STYLE | wxFRAME_FLOAT_ON_PARENT);
    wxTheApp->SetTopWindow(main);
    main->Show();
    manager->Show();
    const auto userIn = [](wxFrame* window) {
        wxActivateEvent activated(wxEVT_ACTIVATE, true);
        activated.SetEventObject(window);
        window->ProcessWindowEvent(activated);
    };
    const struct {
        const char* what;
        wxFrame* in;
        bool managerShown;
        wxFrame* owner;
    } cases[] = {
        { "in the manager", manager, true, manager },
        { "in the main window", main, true, main },
        { "in the manager, which has gone", manager, false, main },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        manager->Show(c.managerShown);
        userIn(c.in);
        void* owner = nullptr;
        testsupport::ModalDialogScript script({ [&](wxDialog& box) {
            PumpUntil([&] { return box.IsShownOnScreen(); });
            PumpEvents();
            owner = gtk_window_get_transient_for(box.GetHandle());
            box.EndModal(wxID_OK);
        } });
        EndableMessageBox("Could not open the file.", "Kelvane", wxOK, main);
        EXPECT_EQ(owner, static_cast<void*>(c.owner->GetHandle()));
    }
    wxTheApp->SetTopWindow(nullptr);
    testsupport::DestroyAndPump(main);
}

} // namespace
