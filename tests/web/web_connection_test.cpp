#include "web/web_connection.h"
#include "web/web_post_connection.h"
#include "web/web_request_waiter.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "platform/program_ending.h"
#include "platform/termination_signals.h"
#include "tests/support/child_process.h"
#include "tests/support/eventually.h"
#include "tests/support/fixture_server.h"
#include "tests/support/temp_dir.h"

using testsupport::FixtureReply;
using testsupport::FixtureServer;

namespace {

// Short limits for the tests of the limits themselves; the others keep the
// usual ones, so that a busy machine never turns a slow reply into a failure.
constexpr WebTimeouts kQuick { 2000, 400, 400 };

struct Connected {
    FixtureServer server;
    CWebConnection web;
    explicit Connected(WebTimeouts timeouts = {})
        : web("KelvaneTest/1", server.Host().c_str(), nullptr, nullptr, 0, timeouts)
    {
        EXPECT_TRUE(web.Connect());
    }

    std::string Error(int* code = nullptr, int* extra = nullptr) const
    {
        const char* text = web.GetLastError(code, extra);
        return text ? text : "";
    }
};

std::string Fetch(CWebConnection& web, const char* path, size_t capacity, bool* ok)
{
    std::vector<char> buffer(capacity);
    size_t count = 99;
    *ok = web.DownloadToBuffer(path, buffer.data(), capacity, &count);
    return std::string(buffer.data(), count);
}

} // namespace

TEST(WebConnection, StatusOtherThan200IsAFailureWithItsTextAndCode)
{
    struct Case {
        int status;
        const char* text;
    } cases[] = {
        { 400, "Unintelligble request" },
        { 403, "The server understood the request, but is refusing to fulfill it." },
        { 404, "Requested URL not found" }, { 405, "Server does not support requested method" },
        { 500, "status code returned from QueryInfoStatusCode was 500" }, { 501, "Unknown server error" },
        { 503, "Server capacity reached" },
        { 302, "status code returned from QueryInfoStatusCode was 302" }, // no Location: reaches us
    };
    Connected c;
    testsupport::TempDir dir;
    std::string local = dir.Write("keep.csv", "yesterday");
    for (const Case& k : cases) {
        SCOPED_TRACE(k.status);
        c.server.Serve("/page", k.status, "error page body");
        bool ok = true;
        EXPECT_EQ(Fetch(c.web, "/page", 100, &ok), "");
        EXPECT_FALSE(ok);
        int code = 0, extra = -1;
        EXPECT_EQ(c.Error(&code, &extra), k.text);
        EXPECT_EQ(code, k.status);
        EXPECT_EQ(extra, 0);
        EXPECT_FALSE(c.web.DownloadToFile("/page", local.c_str()));
        EXPECT_EQ(dir.Read("keep.csv"), "yesterday");
    }
}

TEST(WebConnection, FollowsRedirectsAndReusesOneConnection)
{
    Connected c;
    c.server.Serve("/old", FixtureReply { .status = 302, .headers = { { "Location", "/new" } } });
    c.server.Serve("/new", 200, "moved here");
    bool ok = false;
    EXPECT_EQ(Fetch(c.web, "/old", 100, &ok), "moved here");
    EXPECT_TRUE(ok);
    EXPECT_EQ(Fetch(c.web, "new", 100, &ok), "moved here"); // a path without its slash
    EXPECT_EQ(c.server.Requests("/new"), 2);
    EXPECT_EQ(c.server.Connections(), 1);
    EXPECT_EQ(c.server.Log().front().userAgent, "KelvaneTest/1");
}

TEST(WebConnection, EmptyReplyFailsIntoABufferButGivesAnEmptyFile)
{
    Connected c;
    c.server.Serve("/empty", 200, "");
    bool ok = true;
    EXPECT_EQ(Fetch(c.web, "/empty", 10, &ok), "");
    EXPECT_FALSE(ok);
    testsupport::TempDir dir;
    std::string local = dir.Write("a.csv", "old");
    EXPECT_TRUE(c.web.DownloadToFile("/empty", local.c_str()));
    EXPECT_EQ(dir.Read("a.csv"), "");
}

TEST(WebConnection, FixedBufferTakesExactlyItsCapacityWithoutTerminator)
{
    Connected c;
    for (size_t length : { 15, 16, 17, 5000 }) {
        SCOPED_TRACE(length);
        std::string body(length, 'x');
        for (size_t i = 0; i < length; ++i)
            body[i] = static_cast<char>('a' + i % 26);
        c.server.Serve("/p", 200, body);
        char buffer[17];
        std::memset(buffer, '#', sizeof buffer);
        size_t count = 0;
        EXPECT_TRUE(c.web.DownloadToBuffer("/p", buffer, 16, &count));
        EXPECT_EQ(count, std::min<size_t>(length, 16));
        EXPECT_EQ(std::string(buffer, count), body.substr(0, count));
        EXPECT_EQ(buffer[16], '#');
    }
    bool ok = false;
    EXPECT_EQ(Fetch(c.web, "/p", 5000, &ok).size(), 5000u); // a cut transfer leaves the handle usable
}

TEST(WebConnection, ChunkedRepliesAreJoined)
{
    Connected c;
    std::string body;
    for (int i = 0; i < 300; ++i)
        body += "2009-01-" + std::to_string(i) + ",1.0,2.0\n";
    c.server.Serve("/h.csv", FixtureReply { .body = body, .mode = FixtureReply::Mode::Chunked });
    bool ok = false;
    EXPECT_EQ(Fetch(c.web, "/h.csv", body.size() + 10, &ok), body);
    testsupport::TempDir dir;
    EXPECT_TRUE(c.web.DownloadToFile("/h.csv", dir.File("h.csv").c_str()));
    EXPECT_EQ(dir.Read("h.csv"), body);
}

TEST(WebConnection, StallBeforeHeadersTimesOut)
{
    Connected c(kQuick);
    // The stall outlasts any wait on a busy machine; the server ends it when it stops.
    c.server.Serve("/slow", FixtureReply { .body = "late", .stallMs = 600000 });
    auto start = std::chrono::steady_clock::now();
    bool ok = true;
    Fetch(c.web, "/slow", 10, &ok);
    auto seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    EXPECT_FALSE(ok);
    EXPECT_LT(seconds, 120.0) << "long before the server's stall ends";
    int code = 0, extra = 0;
    EXPECT_EQ(c.Error(&code, &extra), "The operation timed out");
    EXPECT_NE(extra, 0);
}

// A stalled server must not hold the program: the request keeps asking its
// waiter (which pumps the windows) and ends as soon as the user stops it.
// Neither the server's stall nor the connection's time-outs end on their own:
// the request has to end by the stop, before the test releases the stall.
TEST(WebConnection, WaitingRequestAsksItsWaiterAndEndsWhenTold)
{
    Connected c(WebTimeouts { 3600000, 3600000, 3600000 });
    c.server.Serve("/slow", FixtureReply { .body = "late", .stallMs = FixtureReply::kUntilReleased });
    c.server.Serve("/fast", 200, "at once");
    std::atomic<int> asked { 0 };
    std::atomic<bool> ended { false };
    bool ok = true;
    bool fastOk = true;
    // The request runs where its waiter lives, so that this thread can see it end.
    std::thread program([&] {
        bool stop = false;
        WebRequestWaiter waiter([&] {
            ++asked;
            // Told to stop once the server holds the request, as a user's Cancel comes.
            stop = stop || c.server.Requests("/slow") > 0;
            return !stop;
        });
        Fetch(c.web, "/slow", 10, &ok);
        ended = true;
        // While the waiter still says stop, later requests are not even sent.
        Fetch(c.web, "/fast", 10, &fastOk);
    });
    const bool endedByTheStop = testsupport::Eventually([&] { return ended.load(); });
    c.server.Release();
    program.join();
    ASSERT_TRUE(endedByTheStop) << "the request ended only when the server's stall did";
    EXPECT_FALSE(ok);
    int code = 0, extra = 0;
    EXPECT_EQ(c.Error(&code, &extra), "The request was stopped");
    EXPECT_NE(extra, 0);
    EXPECT_EQ(c.server.Requests("/slow"), 1);
    EXPECT_GE(asked, 2) << "asked before sending and while waiting";
    EXPECT_FALSE(fastOk);
    EXPECT_EQ(c.server.Requests("/fast"), 0);

    // The waiter gone, the same connection object works again.
    bool again = false;
    EXPECT_EQ(Fetch(c.web, "/fast", 10, &again), "at once");
    EXPECT_TRUE(again) << c.Error();
}

TEST(WebConnection, WaitersNestAndTheInnermostDecides)
{
    Connected c;
    c.server.Serve("/page", 200, "body");
    int outer = 0;
    WebRequestWaiter painting([&] { return ++outer > 0; });
    {
        WebRequestWaiter cancelled([] { return false; });
        bool ok = true;
        Fetch(c.web, "/page", 10, &ok);
        EXPECT_FALSE(ok);
    }
    bool ok = false;
    EXPECT_EQ(Fetch(c.web, "/page", 10, &ok), "body");
    EXPECT_TRUE(ok);
    EXPECT_GE(outer, 1);
    EXPECT_EQ(c.server.Requests("/page"), 1);
}

// A program being ended (logout, shutdown, another program's Quit) fetches
// nothing more, whatever its waiter says: the request in flight is given up at
// once and the next is not sent. Each in a process of its own, as the end
// stays for the process's life.
TEST(WebConnection, AProgramBeingEndedGivesUpItsRequestAndSendsNoMore)
{
    const struct {
        const char* name;
        void (*end)();
    } ends[] = {
        { "SIGTERM", [] { kill(getpid(), SIGTERM); } },
        { "another program's Quit", [] { platform::MarkProgramEnding(); } },
    };
    enum Outcome { Ended, WentOn, SentMore };
    for (const auto& end : ends) {
        SCOPED_TRACE(end.name);
        testsupport::ChildProcess program([&end](const testsupport::ChildProcess::Channel&) {
            auto signals = platform::TerminationSignals::Catch([](const platform::ProgramMessage&) {});
            // The usual time-outs: a request that is not given up ends with a time-out instead.
            Connected c;
            c.server.Route("/slow", [&end](const testsupport::FixtureRequest&) {
                end.end();
                return FixtureReply { .body = "late", .stallMs = FixtureReply::kUntilReleased };
            });
            c.server.Serve("/fast", 200, "at once");
            // A waiter that would wait for ever, as a window's painting one does.
            WebRequestWaiter painting([] { return true; });
            bool ok = true;
            Fetch(c.web, "/slow", 10, &ok);
            const bool gaveUp = !ok && c.Error() == "The request was stopped";
            c.server.Release();
            Fetch(c.web, "/fast", 10, &ok);
            return !gaveUp ? WentOn : ok || c.server.Requests("/fast") > 0 ? SentMore : Ended;
        });
        EXPECT_EQ(program.Wait(), Ended) << "1: the request in flight went on; 2: the next was sent";
    }
}

// A waiter's pump may run work that asks the same server again; that request
// fails instead of disturbing the one in flight, which still completes.
TEST(WebConnection, RequestFromInsideTheWaiterOnTheSameConnectionIsRefused)
{
    Connected c;
    std::atomic<bool> tried { false };
    // The reply waits until the inner request has been tried.
    c.server.Route("/slow", [&](const testsupport::FixtureRequest&) {
        testsupport::Eventually([&] { return tried.load(); });
        return FixtureReply { .body = "late" };
    });
    c.server.Serve("/other", 200, "other");
    bool innerOk = true;
    WebRequestWaiter waiter([&] {
        if (!tried && c.server.Requests("/slow") > 0) {
            Fetch(c.web, "/other", 10, &innerOk);
            tried = true;
        }
        return true;
    });
    bool ok = false;
    EXPECT_EQ(Fetch(c.web, "/slow", 10, &ok), "late");
    EXPECT_TRUE(ok) << c.Error();
    EXPECT_TRUE(tried);
    EXPECT_FALSE(innerOk);
    EXPECT_EQ(c.server.Requests("/other"), 0);
}

TEST(WebConnection, SlowDownloadThatKeepsArrivingIsNotCut)
{
    Connected c(WebTimeouts { 2000, 1000, 1000 });
    std::string body(1900, 'z');
    // Nineteen pauses of 100 ms: longer in all than the 1 s idle limit, while
    // each pause stays a tenth of it, well inside on a busy machine.
    c.server.Serve(
        "/trickle", FixtureReply { .body = body, .mode = FixtureReply::Mode::Chunked, .chunkPauseMs = 100 });
    testsupport::TempDir dir;
    EXPECT_TRUE(c.web.DownloadToFile("/trickle", dir.File("t.csv").c_str())) << c.Error();
    EXPECT_EQ(dir.Read("t.csv"), body);
}

// A source that trickles is dropped like one that stalls, and counts as timed out.
TEST(WebConnection, ATransferTooSlowOrTooLongIsDroppedAsATimeOut)
{
    // Each body takes some 20 s to arrive whole (2 s when fast enough), so that a
    // limit not kept fails the case rather than holding it.
    struct Case {
        const char* name;
        WebTimeouts timeouts;
        size_t bodyBytes;
        size_t chunkBytes;
        int chunkPauseMs;
        const char* error; // null: downloaded whole
    } cases[] = {
        // A byte every 50 ms, 20 a second: never idle, never 100 a second.
        { "too slow", { 2000, 60000, 60000, 100, 500, 0 }, 400, 1, 50, "The transfer was too slow and was dropped" },
        // Some 5,000 bytes a second, for longer than a second in all.
        { "too long", { 2000, 60000, 60000, 100, 500, 1000 }, 97 * 1000, 97, 20,
            "The transfer took too long and was dropped" },
        // About 1,000 bytes a second for two seconds: fast enough, and no limit in all.
        { "fast enough", { 2000, 60000, 60000, 100, 500, 0 }, 1900, 97, 100, nullptr },
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        Connected c(k.timeouts);
        c.web.SetStallLimit(2);
        const std::string body(k.bodyBytes, 'z');
        c.server.Serve("/trickle",
            FixtureReply { .body = body, .mode = FixtureReply::Mode::Chunked, .chunkPauseMs = k.chunkPauseMs,
                .chunkBytes = k.chunkBytes });
        testsupport::TempDir dir;
        const auto start = std::chrono::steady_clock::now();
        const bool ok = c.web.DownloadToFile("/trickle", dir.File("t.csv").c_str());
        if (!k.error) {
            EXPECT_TRUE(ok) << c.Error();
            EXPECT_EQ(dir.Read("t.csv"), body);
            continue;
        }
        EXPECT_FALSE(ok);
        EXPECT_LT(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count(), 60.0);
        int extra = 0;
        EXPECT_EQ(c.Error(nullptr, &extra), k.error);
        EXPECT_EQ(extra, 28) << "CURLE_OPERATION_TIMEDOUT";
        EXPECT_FALSE(std::filesystem::exists(dir.File("t.csv")));
        EXPECT_FALSE(c.web.HasStalled());
        c.web.DownloadToFile("/trickle", dir.File("t.csv").c_str());
        EXPECT_TRUE(c.web.HasStalled()) << "two cuts in a row";
    }
}

TEST(WebConnection, DroppedConnectionKeepsTheOldFileAndLeavesNoTemporary)
{
    Connected c;
    c.server.Serve("/cut.csv",
        FixtureReply { .body = std::string(100000, 'n'), .mode = FixtureReply::Mode::DropMidBody });
    testsupport::TempDir dir;
    std::string local = dir.Write("VOD.csv", "yesterday's good file");
    EXPECT_FALSE(c.web.DownloadToFile("/cut.csv", local.c_str()));
    EXPECT_EQ(dir.Read("VOD.csv"), "yesterday's good file");
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.Path()), {}), 1);
    int code = 0, extra = 0;
    EXPECT_FALSE(c.Error(&code, &extra).empty());
    EXPECT_NE(extra, 0);
}

TEST(WebConnection, LocalFileThatCannotBeCreatedIsReported)
{
    Connected c;
    c.server.Serve("/f", 200, "data");
    testsupport::TempDir dir;
    std::string local = dir.File("missing/folder/f.csv");
    EXPECT_FALSE(c.web.DownloadToFile("/f", local.c_str()));
    int code = 0;
    EXPECT_EQ(c.Error(&code), "Cannot open local file (" + local + ") for writing. " + std::strerror(ENOENT));
    EXPECT_EQ(code, ENOENT);
}

TEST(WebConnection, SendsBasicCredentialsWhenGiven)
{
    FixtureServer server;
    server.Route("/list", [](const testsupport::FixtureRequest& r) {
        // webuser:secret
        return r.authorization == "Basic d2VidXNlcjpzZWNyZXQ=" ? FixtureReply { .body = "VOD,Vodafone\n" }
                                                               : FixtureReply { .status = 401 };
    });
    CWebConnection with("a", server.Host().c_str(), "webuser", "secret");
    CWebConnection without("a", server.Host().c_str());
    ASSERT_TRUE(with.Connect());
    ASSERT_TRUE(without.Connect());
    bool ok = false;
    EXPECT_EQ(Fetch(with, "/list", 100, &ok), "VOD,Vodafone\n");
    Fetch(without, "/list", 100, &ok);
    EXPECT_FALSE(ok);
}

TEST(WebConnection, RequestsFailWithoutAConnection)
{
    CWebConnection noHost("a", nullptr);
    EXPECT_FALSE(noHost.Connect());
    EXPECT_NE(noHost.GetLastError(nullptr, nullptr), nullptr);
    char buffer[4];
    size_t count = 7;
    EXPECT_FALSE(noHost.DownloadToBuffer("/x", buffer, 4, &count));
    EXPECT_EQ(count, 0u);

    // Nothing listens on a port just released.
    int port;
    {
        FixtureServer gone;
        port = gone.Port();
    }
    CWebConnection refused("a", "127.0.0.1", nullptr, nullptr, port, kQuick);
    ASSERT_TRUE(refused.Connect());
    testsupport::TempDir dir;
    EXPECT_FALSE(refused.DownloadToFile("/x", dir.File("x").c_str()));
    int code = 0, extra = 0;
    EXPECT_NE(refused.GetLastError(&code, &extra), nullptr);
    EXPECT_NE(extra, 0);
    EXPECT_FALSE(std::filesystem::exists(dir.File("x")));

    refused.SetLastError("", 5, 6);
    EXPECT_EQ(refused.GetLastError(&code, &extra), nullptr);
    EXPECT_EQ(code, 5);
    EXPECT_EQ(extra, 6);
}

TEST(WebPostConnection, PostsTheFormAndStoresATerminatedReply)
{
    FixtureServer server;
    server.Route("/pulldockl.php", [](const testsupport::FixtureRequest& r) {
        return FixtureReply { .body = r.method + "|" + r.contentType + "|" + r.body };
    });
    CWebPostConnection post(server.Host().c_str(), "Pulldock/1,0,5,0");
    ASSERT_TRUE(post.Connect());
    char reply[200];
    size_t count = 0;
    ASSERT_TRUE(post.PostForm("pulldockl.php", "userID=7&ntsize=3&opcode=1", reply, sizeof reply, &count));
    EXPECT_STREQ(reply, "POST|application/x-www-form-urlencoded|userID=7&ntsize=3&opcode=1");
    EXPECT_EQ(count, std::strlen(reply));

    ASSERT_TRUE(
        post.PostForm("pulldockl.php", "a=1", reply, sizeof reply, &count, CWebPostConnection::VerbGet));
    EXPECT_STREQ(reply, "GET||");
    EXPECT_EQ(server.Log().back().Param("a"), "1");
}

TEST(WebPostConnection, ReplyReachingTheCapacityIsAFailure)
{
    FixtureServer server;
    CWebPostConnection post(server.Host().c_str(), "a");
    ASSERT_TRUE(post.Connect());
    for (size_t length : { 9, 10, 11 }) {
        SCOPED_TRACE(length);
        server.Serve("/v", 200, std::string(length, '7'));
        char reply[11];
        std::memset(reply, '#', sizeof reply);
        size_t count = 0;
        bool ok = post.PostForm("/v", "", reply, 10, &count);
        EXPECT_EQ(ok, length < 10);
        EXPECT_EQ(count, std::min<size_t>(length, 10));
        EXPECT_EQ(reply[10], '#');
        if (ok) {
            EXPECT_EQ(reply[count], '\0');
        } else {
            int code = -1;
            EXPECT_STREQ(post.GetLastError(&code, nullptr), "Read of all returned data was not completed.");
            EXPECT_EQ(code, 0);
        }
    }
    char reply[4];
    size_t count = 0;
    EXPECT_FALSE(post.PostForm("/v", "", reply, 0, &count));
    server.Serve("/v", 404, "");
    EXPECT_FALSE(post.PostForm("/v", "", reply, 4, &count));
    EXPECT_STREQ(post.GetLastError(nullptr, nullptr), "Requested URL not found");
}

TEST(WebPostConnection, RequestAndDiscardNeedsMoreThan20000Bytes)
{
    FixtureServer server;
    server.Serve("/20000", 200, std::string(20000, 'a'));
    server.Serve("/20001", 200, std::string(20001, 'a'));
    server.Serve("/missing", 404, std::string(30000, 'a'));
    CWebPostConnection post(
        server.Host().c_str(), "a", nullptr, nullptr, 0, CWebPostConnection::kMainProgramTimeouts);
    ASSERT_TRUE(post.Connect());
    EXPECT_FALSE(post.RequestAndDiscard("/20000", "x=1"));
    EXPECT_TRUE(post.RequestAndDiscard("/20001", "x=1"));
    EXPECT_FALSE(post.RequestAndDiscard("/missing", "x=1"));
    EXPECT_FALSE(post.RequestAndDiscard("/20001", nullptr));
}
