/*
 * Checks that a program message heard by the listener is queued for the UI thread and runs only
 * when that thread handles its pending events. The test posts a message to its own listener, waits
 * without handling events to see that nothing ran, then processes them until the call arrives.
 */
#include "foundation/ui/ui_thread_handler.h"

#include <gtest/gtest.h>

#include <wx/app.h>

#include <atomic>
#include <chrono>
#include <thread>

#include "platform/messages.h"
#include "tests/support/eventually.h"

using namespace std::chrono_literals;

TEST(UiThreadHandler, MessagesRunOnTheUiThreadWhenItHandlesPendingEvents)
{
    wxEvtHandler frame;
    std::atomic<int> calls { 0 };
    std::thread::id ranOn;
    uint32_t received = 0;
    auto listener = platform::MessageListener::Start(
        "Kelvane", HandleOnUiThread(frame, [&](const platform::ProgramMessage& message) {
            // Both plain variables are written before the atomic counter rises, so whoever sees
            // calls above 0 sees them too.
            ranOn = std::this_thread::get_id();
            received = message.id;
            ++calls;
        }));
    ASSERT_NE(listener, nullptr);
    ASSERT_TRUE(platform::PostProgramMessage("Kelvane", platform::message_id::UpdateFilesReady));

    // The listener's thread only queues the call.
    std::this_thread::sleep_for(200ms);
    EXPECT_EQ(calls, 0);
    EXPECT_TRUE(testsupport::Eventually(
        [&] { return calls > 0; }, testsupport::kPatience, [] { wxTheApp->ProcessPendingEvents(); }));
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(ranOn, std::this_thread::get_id());
    EXPECT_EQ(received, platform::message_id::UpdateFilesReady);
}
