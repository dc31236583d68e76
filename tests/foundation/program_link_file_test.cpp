/*
 * Checks the shared file in which running programs record their process number, tag and data
 * folder, so that one can find another. The tests write records either through CProgramLinkFile or
 * as raw bytes, then compare what a lookup returns with what the file holds. A lookup leaves out
 * records whose process is gone, while StoredRecords shows them, and Register is what clears them
 * away. The fixture points the runtime folder at a temporary one before any path is asked for.
 * Child processes provide ended, uncollected and competing programs.
 */
#include "foundation/program_link_file.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>

#include "foundation/atomic_file.h"
#include "platform/message_listener.h"
#include "platform/messages.h"
#include "tests/support/child_process.h"
#include "tests/support/link_records.h"
#include "tests/support/scoped_env.h"
#include "tests/support/temp_dir.h"
#include "tests/support/uncollected_child.h"

namespace fs = std::filesystem;
using testsupport::ChildProcess;

namespace {

// Taken once in the test process. Code running in a forked child must call getpid() itself, since
// this would still hold the parent's number.
const int32_t self = getpid();

// Asked anew on each call, because the path follows the XDG_RUNTIME_DIR that the fixture sets for
// the current test.
std::string LinkFilePath()
{
    return CProgramLinkFile(0, "", "").GetPath();
}

// Reads the file directly, without the check for running processes that lookups make, so stale
// records show up too. A missing file gives no bytes and so no records.
std::vector<ProgramLinkRecord> StoredRecords()
{
    std::ifstream in(LinkFilePath(), std::ios::binary);
    return ParseProgramLinkRecords(
        std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()));
}

// The number of a process that has ended.
int32_t DeadPid()
{
    // The child is collected at once, so its number no longer belongs to any process, not even a
    // zombie. _exit keeps the child from running the test program's exit handlers.
    pid_t pid = fork();
    if (pid == 0)
        _exit(0);
    waitpid(pid, nullptr, 0);
    return pid;
}

// The record starts zeroed, so the bytes after each text are zero as in a registered one. The
// texts must fit with their terminator: 31 characters for the tag, 511 for the folder.
ProgramLinkRecord Record(int32_t window, const char* tag, const char* folder)
{
    ProgramLinkRecord record {};
    record.window = window;
    std::strcpy(record.tag, tag);
    std::strcpy(record.dataFolder, folder);
    return record;
}

// Every test starts without a link file and leaves none behind.
class ProgramLinkFile : public ::testing::Test {
protected:
    // Must stay declared before m_env, whose initializer reads this folder's path.
    testsupport::TempDir m_runtime;
    testsupport::ScopedEnv m_env { "XDG_RUNTIME_DIR", m_runtime.Path().c_str() };
};

} // namespace

TEST_F(ProgramLinkFile, LivesInThePrivateRuntimeFolderAndStoresFixedRecords)
{
    std::string path = LinkFilePath();
    EXPECT_EQ(path, std::string(std::getenv("XDG_RUNTIME_DIR")) + "/kelvane/kv-pulldock_link64.tmp");

    // The temporary object is gone after this statement but its record stays: only Unregister
    // takes a record out, not the destructor.
    CProgramLinkFile(self, "Pulldock", "/home/u/data").Register();
    std::ifstream in(path, std::ios::binary);
    std::string bytes(std::istreambuf_iterator<char>(in), {});
    // 4 bytes of window, 32 of tag and 512 of folder make 548. Programs share this layout, so
    // unused bytes are checked to be zero as well: 8 letters and 24 zeros, 12 and 500.
    ASSERT_EQ(bytes.size(), 548u);
    int32_t window;
    std::memcpy(&window, bytes.data(), 4);
    EXPECT_EQ(window, self);
    EXPECT_EQ(bytes.substr(4, 32), std::string("Pulldock") + std::string(24, '\0'));
    EXPECT_EQ(bytes.substr(36, 512), std::string("/home/u/data") + std::string(500, '\0'));
}

TEST_F(ProgramLinkFile, RegisterFindAndUnregister)
{
    // The parent is a second process sure to be running, which a lookup needs to count its record.
    const int32_t parent = getppid();
    CProgramLinkFile kelvaneA(self, "Kelvane", "/data/a");
    CProgramLinkFile kelvaneB(parent, "Kelvane", "/data/b");
    kelvaneA.Register();
    // Registering again replaces the program's own record, so two programs leave two records after
    // three calls.
    kelvaneA.Register();
    kelvaneB.Register();
    EXPECT_EQ(StoredRecords().size(), 2u);

    CProgramLinkFile lookup(0, "Pulldock", "/data/a");
    struct Case {
        const char* tag;
        const char* folder;
        int32_t expected;
    };
    // Tag and folder must match exactly: another letter case or a trailing slash is another
    // program, and 0 means none found.
    const Case cases[] = {
        { "Kelvane", "/data/a", self },
        { "Kelvane", "/data/b", parent },
        { "Kelvane", "/data/c", 0 },
        { "kelvane", "/data/a", 0 },
        { "Kelvane", "/data/a/", 0 },
        { "Pulldock", "/data/a", 0 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.tag) + " " + c.folder);
        EXPECT_EQ(lookup.FindWindowHandle(c.tag, c.folder), c.expected);
    }

    // Removal goes by tag and folder, whatever the window.
    CProgramLinkFile(0, "Kelvane", "/data/a").Unregister();
    EXPECT_EQ(lookup.FindWindowHandle("Kelvane", "/data/a"), 0);
    EXPECT_EQ(lookup.FindWindowHandle("Kelvane", "/data/b"), parent);
    // Taking out the last record removes the file itself.
    kelvaneB.Unregister();
    EXPECT_FALSE(fs::exists(LinkFilePath()));
    EXPECT_EQ(lookup.FindWindowHandle("Kelvane", "/data/b"), 0);
}

// A tag of 40 characters is stored as 31 and a folder of 600 as 511, leaving room for the
// terminator. Register and Unregister cut their own texts the same way, so the second Register
// still finds the first record. FindWindowHandle compares its arguments uncut, so only the
// shortened texts match.
TEST_F(ProgramLinkFile, LongTextsAreCutToTheirFields)
{
    std::string folder(600, 'f');
    CProgramLinkFile program(self, std::string(40, 'T'), folder);
    program.Register();
    program.Register();
    ASSERT_EQ(StoredRecords().size(), 1u);
    EXPECT_EQ(program.FindWindowHandle(std::string(40, 'T'), folder.substr(0, 511)), 0);
    EXPECT_EQ(program.FindWindowHandle(std::string(31, 'T'), folder), 0);
    EXPECT_EQ(program.FindWindowHandle(std::string(31, 'T'), folder.substr(0, 511)), self);
    program.Unregister();
    EXPECT_FALSE(fs::exists(LinkFilePath()));
}

TEST_F(ProgramLinkFile, ARecordOfAnEndedProcessCountsAsAbsentAndIsDropped)
{
    // A downloader that crashed on /data/a, and a main program still running on /data/b.
    std::vector<ProgramLinkRecord> left = { Record(DeadPid(), "Pulldock", "/data/a"),
        Record(0, "Pulldock", "/data/c"), Record(getppid(), "Kelvane", "/data/b") };
    std::string bytes(reinterpret_cast<const char*>(left.data()), left.size() * sizeof(ProgramLinkRecord));
    // The 14 extra bytes are less than one record; they must be ignored without spoiling the three
    // whole ones before them.
    ASSERT_TRUE(WriteFileAtomically(LinkFilePath(), bytes + "partial record"));

    CProgramLinkFile downloader(self, "Pulldock", "/data/a");
    EXPECT_EQ(downloader.FindWindowHandle("Pulldock", "/data/a"), 0);
    EXPECT_EQ(downloader.FindWindowHandle("Pulldock", "/data/c"), 0);
    downloader.Register();

    auto stored = StoredRecords();
    // Register dropped the ended process and the window of 0, kept the running program's record
    // and put its own after it.
    ASSERT_EQ(stored.size(), 2u);
    EXPECT_EQ(std::string(stored[0].tag), "Kelvane");
    EXPECT_EQ(stored[1].window, self);
    EXPECT_EQ(downloader.FindWindowHandle("Pulldock", "/data/a"), self);
}

// A program that died leaves its record; the number in it says nothing once
// the process has ended uncollected (a zombie), or went to a process started
// after the record was written. Neither counts as the program running, and the
// next program of its kind on the folder takes the record's place. Where a
// program is sought to be sent a message, it counts only once it listens.
TEST_F(ProgramLinkFile, TheRecordOfADeadProgramNeverCountsAsItRunning)
{
    // Lives through the whole test so that its number stays taken; a check that merely asks
    // whether the number exists would find it.
    const testsupport::UncollectedChild child;
    ASSERT_GT(child.Pid(), 0);
    const struct {
        const char* what;
        int32_t window;
        std::chrono::hours age; // of the file's last change
    } cases[] = {
        { "ended, not yet collected", child.Pid(), std::chrono::hours(0) },
        // Every running process, the test's parent too, started after then.
        { "its number taken by a process started since", getppid(), std::chrono::hours(24 * 365 * 20) },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(testsupport::LeaveLinkRecord(c.window, "Pulldock", "/data/a", c.age));
        CProgramLinkFile lookup(0, "Kelvane", "/data/a");
        EXPECT_EQ(lookup.FindWindowHandle("Pulldock", "/data/a"), 0);

        CProgramLinkFile next(self, "Pulldock", "/data/a");
        next.Register();
        const auto stored = StoredRecords();
        ASSERT_EQ(stored.size(), 1u);
        EXPECT_EQ(stored[0].window, self);
        EXPECT_EQ(lookup.FindWindowHandle("Pulldock", "/data/a"), self);
        const std::string endpoint = platform::EndpointName({ "Pulldock", "/data/a" });
        // Being registered is enough for FindWindowHandle, but an endpoint is returned only while
        // something listens on it.
        EXPECT_EQ(lookup.FindListeningEndpoint("Pulldock", "/data/a"), "") << "not listening yet";
        auto listener = platform::MessageListener::Start(endpoint, [](const platform::ProgramMessage&) { });
        ASSERT_NE(listener, nullptr);
        EXPECT_EQ(lookup.FindListeningEndpoint("Pulldock", "/data/a"), endpoint);
        // Both rounds use the same endpoint name, so the listener must be gone before the next
        // round expects none.
        listener.reset();
        next.Unregister();
    }
    // The record of a program that runs: its process started before the file was written.
    ASSERT_TRUE(testsupport::LeaveLinkRecord(getppid(), "Pulldock", "/data/a", std::chrono::hours(0)));
    EXPECT_EQ(CProgramLinkFile(0, "Kelvane", "/data/a").FindWindowHandle("Pulldock", "/data/a"), getppid());
}

TEST_F(ProgramLinkFile, NoRecordIsLostWhenProgramsChangeTheFileAtOnce)
{
    constexpr int programs = 8;
    std::vector<std::unique_ptr<ChildProcess>> children;
    for (int i = 0; i < programs; ++i)
        children.push_back(std::make_unique<ChildProcess>([i](const ChildProcess::Channel& channel) {
            CProgramLinkFile own(getpid(), i % 2 ? "Kelvane" : "Pulldock", "/data/" + std::to_string(i));
            // Holds each child until all have been created, so that the Register calls overlap.
            channel.AwaitParent();
            own.Register();
            channel.Signal();
            // The child stays alive here while the parent looks it up; once ended, its record
            // would count as absent.
            channel.AwaitParent();
            own.Unregister();
            return 0;
        }));
    for (auto& child : children)
        child->Tell();
    for (auto& child : children)
        ASSERT_TRUE(child->AwaitSignal());

    CProgramLinkFile lookup(0, "Kelvane", "");
    for (int i = 0; i < programs; ++i)
        EXPECT_EQ(lookup.FindWindowHandle(i % 2 ? "Kelvane" : "Pulldock", "/data/" + std::to_string(i)),
            children[i]->Pid());

    for (auto& child : children)
        child->Tell();
    for (auto& child : children)
        EXPECT_EQ(child->Wait(), 0);
    // Overlapping removals must lose nothing either: whichever child is last leaves no record and
    // thus no file.
    EXPECT_FALSE(fs::exists(LinkFilePath()));
}
