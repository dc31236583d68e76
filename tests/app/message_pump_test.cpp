#include "app/message_pump.h"

#include <gtest/gtest.h>

#include <wx/app.h>
#include <wx/dialog.h>
#include <wx/frame.h>

#include <vector>

#include "app/update_deferral.h"
#include "tests/support/modal_dialog_script.h"
#include "tests/support/wx_pump.h"

namespace {

TEST(UpdateDeferralTest, WorkWaitsForTheLastUpdateAndRunsInOrder)
{
    CUpdateDeferral deferral;
    std::vector<int> ran;
    deferral.RunOrDefer([&] { ran.push_back(1); });
    EXPECT_EQ(ran, (std::vector<int> { 1 }));

    deferral.Enter();
    deferral.Enter();
    deferral.RunOrDefer([&] { ran.push_back(2); });
    deferral.RunOrDefer([&] { ran.push_back(3); });
    deferral.Leave();
    EXPECT_TRUE(deferral.RunWaiting()); // still inside the outer update: nothing runs ...
    EXPECT_EQ(ran.size(), 1u);
    EXPECT_TRUE(deferral.HasWaiting()); // ... and nothing is lost
    deferral.Leave();
    // Arriving after the update but before the waiting work ran: it queues behind.
    deferral.RunOrDefer([&] { ran.push_back(4); });
    EXPECT_FALSE(deferral.RunWaiting());
    EXPECT_EQ(ran, (std::vector<int> { 1, 2, 3, 4 }));
}

TEST(UpdateDeferralTest, WaitingWorkThatStartsAnUpdateHoldsBackTheRest)
{
    CUpdateDeferral deferral;
    std::vector<int> ran;
    deferral.Enter();
    deferral.RunOrDefer([&] {
        ran.push_back(1);
        deferral.Enter();
    });
    deferral.RunOrDefer([&] { ran.push_back(2); });
    deferral.Leave();
    EXPECT_TRUE(deferral.RunWaiting());
    EXPECT_EQ(ran, (std::vector<int> { 1 }));
    deferral.Leave();
    EXPECT_FALSE(deferral.RunWaiting());
    EXPECT_EQ(ran, (std::vector<int> { 1, 2 }));
}

TEST(MessagePumpTest, CommandTablesMatchTheUpdateCommands)
{
    for (int id : { 33023, 32894, 33039, 33049, 33017, 33026, 1416 })
        EXPECT_TRUE(IsDroppedUpdateCommand(id)) << id;
    for (int id : { 33019, 33025, 57664, 0 })
        EXPECT_FALSE(IsDroppedUpdateCommand(id)) << id;
    EXPECT_TRUE(IsUpdateFilesReadyCommand(33019));
    EXPECT_TRUE(IsUpdateFilesReadyCommand(32894));
}

class RecordingFrame : public wxFrame {
public:
    RecordingFrame()
        : wxFrame(nullptr, wxID_ANY, "main")
    {
        Bind(wxEVT_MENU, [this](wxCommandEvent& event) { handled.push_back(event.GetId()); });
    }
    std::vector<int> handled;
};

void Flush()
{
    wxTheApp->ProcessPendingEvents();
    wxTheApp->ProcessIdle();
}

TEST(MessagePumpTest, DroppingPumpDiscardsUpdatesHoldsBackUpdateFilesAndHandlesTheRest)
{
    auto* frame = new RecordingFrame;
    wxTheApp->SetTopWindow(frame);
    for (int id : { 33023, 33019, 33025, 1416 })
        frame->GetEventHandler()->QueueEvent(new wxCommandEvent(wxEVT_MENU, id));

    {
        CUpdateRunScope update;
        EXPECT_EQ(PumpPendingMessagesDroppingCommands(), 1);
        EXPECT_EQ(frame->handled, (std::vector<int> { 33025 }));
        // Pumped again inside the same update: the held-back command still waits.
        EXPECT_EQ(PumpPendingMessages(), 1);
        EXPECT_EQ(frame->handled, (std::vector<int> { 33025 }));
    }
    Flush();
    Flush();
    EXPECT_EQ(frame->handled, (std::vector<int> { 33025, 33019 }));

    wxTheApp->SetTopWindow(nullptr);
    frame->Destroy();
    Flush();
}

TEST(MessagePumpTest, WorkQueuedDuringAnUpdateRunsAfterIt)
{
    std::vector<int> ran;
    {
        CUpdateRunScope update;
        RunWhenNoUpdateOrModalWindow([&] { ran.push_back(1); });
        PumpPendingMessagesDroppingCommands();
        EXPECT_TRUE(ran.empty());
    }
    PumpPendingMessages();
    EXPECT_EQ(ran, (std::vector<int> { 1 }));
}

// A hand-over that arrives while a window runs its modal loop (a check's
// warnings, a question) waits for it, idle time inside the loop included, and
// runs once the window has gone: two checks never open their windows inside
// each other's loops.
TEST(MessagePumpTest, WorkWaitsWhileAModalWindowRunsAndRunsOnceItHasGone)
{
    std::vector<int> ran;
    auto* dialog = new wxDialog(nullptr, wxID_ANY, "Stop Loss Warnings");
    testsupport::ModalDialogScript script({ [&](wxDialog& shown) {
        RunWhenNoUpdateOrModalWindow([&] { ran.push_back(1); });
        wxTheApp->ProcessIdle();
        EXPECT_TRUE(ran.empty()) << "ran inside the window's loop";
        shown.EndModal(wxID_CANCEL);
    } });
    dialog->ShowModal();
    EXPECT_EQ(script.Played(), 1u);
    EXPECT_TRUE(testsupport::PumpUntil([&] { return ran.size() == 1; }));
    dialog->Destroy();
    Flush();
}

} // namespace
