/*
 * Sends real signals to the test process and expects them in an Inbox as Quit messages, with the
 * program marked as ending and the signal's name kept. The catcher is an object: while it lives it
 * holds the actions of the three signals, and when it goes the earlier actions return. Actions and
 * the ending mark belong to the whole process, so the tests put signal actions back themselves.
 */
#include "platform/termination_signals.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <mutex>
#include <vector>

#include "platform/program_ending.h"
#include "tests/platform/message_inbox.h"
#include "tests/support/eventually.h"

using platform::ProgramMessage;
using platform::TerminationSignals;
using testsupport::Eventually;
using testsupport::Inbox;

namespace {

void (*CurrentAction(int signal))(int)
{
    struct sigaction action {};
    // A null new action makes this a pure query: the current action is read and nothing changes.
    sigaction(signal, nullptr, &action);
    return action.sa_handler;
}

TEST(TerminationSignalsTest, EachSignalThatEndsAProgramArrivesAsQuitFromItsSender)
{
    Inbox received;
    auto signals = TerminationSignals::Catch(received.Handler());
    ASSERT_TRUE(signals);
    // SIGTERM is sent twice, so four messages are awaited and a repeat may not be swallowed.
    const int sent[] = { SIGTERM, SIGHUP, SIGINT, SIGTERM };
    for (const int signal : sent)
        ASSERT_EQ(kill(getpid(), signal), 0);
    // A message may arrive after kill has returned, hence the wait before the messages are looked
    // at.
    ASSERT_TRUE(Eventually([&] { return received.Messages().size() == std::size(sent); }));
    // Known from the signal itself, for work that must not start meanwhile.
    EXPECT_TRUE(platform::IsProgramEnding());
    for (const ProgramMessage& message : received.Messages()) {
        EXPECT_EQ(message.id, platform::message_id::Quit);
        EXPECT_EQ(message.senderPid, getpid());
    }
}

// What ended the program is kept for its last words (a night's log line).
TEST(TerminationSignalsTest, TheSignalThatEndedTheProgramIsNamed)
{
    EXPECT_EQ(platform::ProgramEndingSignalName(), "");
    Inbox received;
    auto signals = TerminationSignals::Catch(received.Handler());
    ASSERT_TRUE(signals);
    // The second signal must replace the name left by the first: SIGHUP, then SIGTERM.
    for (const auto& [signal, name] : { std::pair { SIGHUP, "SIGHUP" }, std::pair { SIGTERM, "SIGTERM" } }) {
        ASSERT_EQ(kill(getpid(), signal), 0);
        ASSERT_TRUE(Eventually([&] { return platform::ProgramEndingSignalName() == name; })) << name;
    }
    // A Quit that follows leaves the signal's name.
    platform::MarkProgramEnding();
    EXPECT_EQ(platform::ProgramEndingSignalName(), "SIGTERM");
    // Called while the catcher still lives, so the empty name comes from this call and not from
    // the catcher's end.
    platform::ForgetProgramEnding();
    EXPECT_EQ(platform::ProgramEndingSignalName(), "");
}

TEST(TerminationSignalsTest, OneCatcherAtATimeAndTheEarlierActionsComeBackAfterIt)
{
    const int signals[] = { SIGTERM, SIGHUP, SIGINT };
    // SIG_IGN differs from the default action, so a catcher that merely reset the signals to
    // SIG_DFL would fail the comparison below.
    for (const int signal : signals)
        ::signal(signal, SIG_IGN);
    Inbox first;
    Inbox second;
    {
        // The inner block ends the catcher's life before the restored actions are read.
        auto catcher = TerminationSignals::Catch(first.Handler());
        ASSERT_TRUE(catcher);
        EXPECT_FALSE(TerminationSignals::Catch(second.Handler()));
        for (const int signal : signals)
            EXPECT_NE(CurrentAction(signal), SIG_IGN) << signal;
    }
    for (const int signal : signals) {
        EXPECT_EQ(CurrentAction(signal), SIG_IGN) << signal;
        // Ignored again: the test lives on.
        kill(getpid(), signal);
    }
    // The place is free once the first has gone.
    auto again = TerminationSignals::Catch(second.Handler());
    ASSERT_TRUE(again);
    kill(getpid(), SIGTERM);
    EXPECT_TRUE(Eventually([&] { return second.Messages().size() == 1; }));
    EXPECT_TRUE(first.Messages().empty());
    // The catcher goes first: its end brings back SIG_IGN, which would otherwise overwrite the
    // defaults set below.
    again.reset();
    for (const int signal : signals)
        ::signal(signal, SIG_DFL);
}

} // namespace
