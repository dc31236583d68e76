/*
 * Exercises program messages end to end over real Unix datagram sockets, from posting and decoding
 * through to the handler. A listener started on an endpoint name hands what it accepts to an Inbox
 * from its own thread, so the tests wait on the Inbox instead of reading it straight after a post.
 * Child processes act as the other program wherever a separate pid, a race or a sudden death
 * matters. Endpoint names, socket paths and the list of live listeners are checked against the
 * same running listeners.
 */
#include "platform/messages.h"

#include <gtest/gtest.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <condition_variable>
#include <filesystem>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "platform/message_listener.h"
#include "platform/socket_address.h"
#include "tests/platform/message_inbox.h"
#include "tests/support/child_process.h"
#include "tests/support/eventually.h"
#include "tests/support/scoped_env.h"
#include "tests/support/temp_dir.h"

using namespace std::chrono_literals;
using platform::MessageListener;
using platform::ProgramMessage;
using testsupport::ChildProcess;
using testsupport::Inbox;
namespace message_id = platform::message_id;

namespace {

// Puts arbitrary bytes on an endpoint's socket as a single datagram, going round
// EncodeProgramMessage so that a test can send what the normal posting path would not build. A
// size of 0 still sends a datagram, an empty one. A failed ASSERT here leaves only this helper,
// and the calling test goes on.
void SendRaw(const std::string& endpoint, const void* bytes, std::size_t size)
{
    auto address = platform::SocketAddress(platform::EndpointSocketPath(endpoint));
    ASSERT_TRUE(address);
    int fd = socket(AF_UNIX, SOCK_DGRAM, 0);
    ASSERT_EQ(sendto(fd, bytes, size, 0, reinterpret_cast<const sockaddr*>(&*address), sizeof(*address)),
        static_cast<ssize_t>(size));
    close(fd);
}

} // namespace

TEST(Messages, AMessagePostedByAnotherProcessReachesTheHandlerOnce)
{
    // The child exists before the listener but holds at AwaitParent until Tell, which comes once
    // Start has succeeded, so its single post cannot arrive too early.
    ChildProcess sender([](const ChildProcess::Channel& channel) {
        channel.AwaitParent();
        return platform::PostProgramMessage("Kelvane", message_id::ScheduledUpdate) ? 0 : 1;
    });
    Inbox inbox;
    auto listener = MessageListener::Start("Kelvane", inbox.Handler(), inbox.Log());
    ASSERT_NE(listener, nullptr);
    pid_t senderPid = sender.Pid();
    sender.Tell();
    EXPECT_EQ(sender.Wait(), 0);

    ASSERT_EQ(inbox.Await(1).size(), 1u);
    // Asking for two messages makes a passing run wait out the whole 300 ms and return the one
    // that came.
    auto received = inbox.Await(2, 300ms); // a second copy would come at once
    ASSERT_EQ(received.size(), 1u);
    EXPECT_EQ(received[0].id, message_id::ScheduledUpdate);
    EXPECT_EQ(received[0].senderPid, senderPid);
    EXPECT_TRUE(inbox.LogLines().empty());
}

// A program may post to another the moment that one starts listening (a second
// downloader handing its update to the first): such a message counts as ours,
// not as one from no user at all. Three senders try again and again from before
// the listener starts, so that in some round one lands at its very start (about
// one round in a hundred dropped its message before).
TEST(Messages, AMessagePostedTheMomentTheListenerStartsReachesTheHandler)
{
    for (int round = 0; round < 200; ++round) {
        SCOPED_TRACE(testing::Message() << "round " << round);
        ChildProcess sender([](const ChildProcess::Channel& channel) {
            channel.AwaitParent();
            const auto end = std::chrono::steady_clock::now() + testsupport::kPatience;
            // Shared by the three threads: the first successful post stops the others at their
            // next check. Posts already under way may succeed too, so a round can deliver more
            // than one message, and the parent asks only for at least one.
            std::atomic<bool> sent { false };
            const auto post = [&] {
                while (!sent && std::chrono::steady_clock::now() < end)
                    if (platform::PostProgramMessage("Tockmere", message_id::Quit))
                        sent = true;
            };
            std::vector<std::thread> senders;
            for (int i = 0; i < 3; ++i)
                senders.emplace_back(post);
            for (auto& thread : senders)
                thread.join();
            return sent ? 0 : 1;
        });
        // Told before the listener starts, the reverse of the test above, so that the posts race
        // with Start.
        sender.Tell();
        // Declared before the listener, so it is destroyed after it: the handler and log sink hold
        // a pointer to this Inbox.
        Inbox inbox;
        auto listener = MessageListener::Start("Tockmere", inbox.Handler(), inbox.Log());
        ASSERT_NE(listener, nullptr);
        ASSERT_EQ(sender.Wait(), 0);
        // A log line ends the wait as well, so a dropped message fails the round at once and not
        // after the full patience. Await with 0 ms only looks.
        ASSERT_TRUE(testsupport::Eventually(
            [&] { return !inbox.Await(1, 0ms).empty() || !inbox.LogLines().empty(); }));
        ASSERT_EQ(inbox.LogLines(), std::vector<std::string> {});
    }
}

TEST(Messages, MalformedOrForgedDatagramsAreDroppedAndLogged)
{
    Inbox inbox;
    auto listener = MessageListener::Start("Pulldock", inbox.Handler(), inbox.Log());
    ASSERT_NE(listener, nullptr);

    auto valid = platform::EncodeProgramMessage({ message_id::Quit, static_cast<int32_t>(getpid()) });
    auto wrongVersion = valid;
    wrongVersion[4] = 2;
    // Well formed except that the pid it claims is not that of the process sending it.
    auto forgedPid = platform::EncodeProgramMessage({ message_id::Quit, static_cast<int32_t>(getpid()) + 1 });
    std::vector<uint8_t> oversized(valid.begin(), valid.end());
    // The valid message stays at the front, so a reader that looked only at the first bytes would
    // wrongly accept this one.
    oversized.resize(4096, 0xAA);
    const std::vector<std::vector<uint8_t>> garbage = {
        {},
        { 'h', 'e', 'l', 'l', 'o' },
        std::vector<uint8_t>(valid.begin(), valid.end() - 1),
        std::vector<uint8_t>(16, 0xFF),
        std::vector<uint8_t>(wrongVersion.begin(), wrongVersion.end()),
        std::vector<uint8_t>(forgedPid.begin(), forgedPid.end()),
        oversized,
    };
    for (const auto& datagram : garbage)
        SendRaw("Pulldock", datagram.data(), datagram.size());
    // Sent last, with an id none of the bad datagrams carry. Unix datagrams keep their order on a
    // socket, so once this one arrives the bad ones have been dealt with and the log can be
    // counted without another wait.
    ASSERT_TRUE(platform::PostProgramMessage("Pulldock", message_id::DownloadAndUpdate));

    ASSERT_EQ(inbox.Await(1).size(), 1u);
    auto received = inbox.Await(2, 300ms); // a second copy would come at once
    ASSERT_EQ(received.size(), 1u);
    EXPECT_EQ(received[0].id, message_id::DownloadAndUpdate);
    EXPECT_EQ(inbox.LogLines().size(), garbage.size());
}

TEST(Messages, EndpointNamesKeepProgramsOnDifferentFoldersApart)
{
    using platform::EndpointName;
    EXPECT_EQ(EndpointName({ "Kelvane", "" }), "Kelvane");
    std::string onFolder = EndpointName({ "Kelvane", "/home/u/data" });
    // The tag, a hyphen and 16 characters that depend on the folder: 8 + 16 = 24 for this tag.
    EXPECT_EQ(onFolder.size(), std::string("Kelvane-").size() + 16);
    EXPECT_EQ(platform::EndpointTag(onFolder), "Kelvane");
    EXPECT_EQ(onFolder, EndpointName({ "Kelvane", "/home/u/data" }));
    EXPECT_NE(onFolder, EndpointName({ "Kelvane", "/home/u/data2" }));
    EXPECT_NE(onFolder, EndpointName({ "Pulldock", "/home/u/data" }));
    // Refused tags give an empty name: an empty one, one with the hyphen that sets off the folder
    // part, one with path characters, one with a blank, and one of 32 characters.
    for (const char* tag : { "", "Kel-vane", "../x", "Kel vane", "ABCDEFGHIJKLMNOPQRSTUVWXYZ012345" }) {
        SCOPED_TRACE(tag);
        EXPECT_EQ(EndpointName({ tag, "" }), "");
    }
}

// Two logins of one user may have runtime folders of their own: a program of
// the other login is reached by its socket's whole path, which only a folder
// of this user's that nobody else can enter may hold.
TEST(Messages, AProgramOfAnotherRuntimeFolderIsReachedByItsSocketPath)
{
    testsupport::TempDir otherLogin;
    Inbox inbox;
    std::unique_ptr<MessageListener> listener;
    std::string socket;
    {
        // The changed runtime folder lasts only for this block, so both the listener's start and
        // the socket path lookup must happen inside it. The listener itself lives on outside.
        testsupport::ScopedEnv runtime("XDG_RUNTIME_DIR", otherLogin.Path().c_str());
        listener = MessageListener::Start("Kelvane", inbox.Handler(), inbox.Log());
        socket = platform::EndpointSocketPath("Kelvane");
    }
    ASSERT_NE(listener, nullptr);
    EXPECT_FALSE(platform::IsProgramListening("Kelvane")) << "not in this login's runtime folder";
    const std::string endpoint = platform::EndpointOfSocket(socket);
    EXPECT_EQ(endpoint, socket);
    EXPECT_EQ(platform::EndpointTag(endpoint), "Kelvane");
    EXPECT_TRUE(platform::IsProgramListening(endpoint));
    EXPECT_TRUE(platform::PostProgramMessage(endpoint, message_id::Raise));
    ASSERT_EQ(inbox.Await(1).size(), 1u);
    EXPECT_EQ(inbox.Messages()[0].id, message_id::Raise);

    // In this login's runtime folder an endpoint goes by its name.
    EXPECT_EQ(platform::EndpointOfSocket(platform::EndpointSocketPath("Pulldock-0123")), "Pulldock-0123");
    // A socket path in a folder that others can enter, or no socket path at all, is refused.
    const std::filesystem::path open = otherLogin.Path() / "open";
    std::filesystem::create_directories(open);
    // Set explicitly, because the umask would otherwise take permissions away from the new folder.
    std::filesystem::permissions(open, std::filesystem::perms::all);
    // In turn: a folder open to others, a path without a folder, a name that does not end in
    // .sock, and an empty path. Posting must refuse them as well, not just the lookup.
    for (const std::string& path : { (open / "Kelvane.sock").string(), std::string("Kelvane.sock"),
             otherLogin.File("kelvane/Kelvane.lock"), std::string() }) {
        SCOPED_TRACE(path);
        EXPECT_EQ(platform::EndpointOfSocket(path), "");
        EXPECT_FALSE(platform::PostProgramMessage(path, message_id::Raise));
    }
}

TEST(Messages, AListenerKilledWithoutCleaningUpIsNotListeningAndCanBeReplaced)
{
    ChildProcess crashed([](const ChildProcess::Channel& channel) {
        auto listener = MessageListener::Start("Pulldock", [](const ProgramMessage&) {});
        if (!listener)
            return 1;
        // Signals only once the listener is up, then sleeps so that it stays up until the parent
        // kills it.
        channel.Signal();
        pause();
        return 0;
    });
    ASSERT_TRUE(crashed.AwaitSignal());
    EXPECT_TRUE(platform::IsProgramListening("Pulldock"));
    // A live endpoint has one listener: a second Start gives null and leaves the first in place.
    EXPECT_EQ(MessageListener::Start("Pulldock", [](const ProgramMessage&) {}), nullptr);

    crashed.Kill();
    // Waiting makes sure the process is gone before the checks. Its listener was never destroyed,
    // so the socket file remains, and the file alone must not count as listening.
    crashed.Wait();
    EXPECT_TRUE(std::filesystem::exists(platform::EndpointSocketPath("Pulldock")));
    EXPECT_FALSE(platform::IsProgramListening("Pulldock"));
    EXPECT_FALSE(platform::PostProgramMessage("Pulldock", message_id::Quit));

    Inbox inbox;
    // Start has to take over the name despite the socket file left behind.
    auto replacement = MessageListener::Start("Pulldock", inbox.Handler());
    ASSERT_NE(replacement, nullptr);
    EXPECT_TRUE(platform::PostProgramMessage("Pulldock", message_id::Quit));
    EXPECT_EQ(inbox.Await(1).size(), 1u);
}

TEST(Messages, ListeningEndpointsAreTheLiveOnesInNameOrder)
{
    auto ignore = [](const ProgramMessage&) {};
    // Started first but expected second: "Kelvane" is a prefix of this name and so sorts before
    // it. The list is compared whole, so another live listener in the same runtime folder would
    // fail the test.
    std::string onFolder = platform::EndpointName({ "Kelvane", "/data/a" });
    auto first = MessageListener::Start(onFolder, ignore);
    auto second = MessageListener::Start("Kelvane", ignore);
    auto third = MessageListener::Start("Pulldock", ignore);
    ASSERT_TRUE(first && second && third);
    EXPECT_EQ(platform::ListeningEndpoints(), (std::vector<std::string> { "Kelvane", onFolder, "Pulldock" }));

    // Destroying a listener in the normal way removes its socket file, unlike the killed process
    // above.
    third.reset();
    EXPECT_FALSE(platform::IsProgramListening("Pulldock"));
    EXPECT_FALSE(std::filesystem::exists(platform::EndpointSocketPath("Pulldock")));
    EXPECT_EQ(platform::ListeningEndpoints(), (std::vector<std::string> { "Kelvane", onFolder }));
}
