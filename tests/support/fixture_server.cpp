/*
 * Runs an HTTP server on a thread of its own and answers from a table of handlers keyed by path.
 * Each request is logged, its handler computes a reply, and the reply is stalled if asked, then
 * sent in the chosen mode. The test's thread and the server's threads share the routes, the log
 * and the stop flags under one mutex. Release and the destructor both wake stalled requests
 * through the same condition variable.
 */
#include "tests/support/fixture_server.h"

#include <httplib.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <mutex>
#include <set>
#include <stdexcept>
#include <thread>

namespace testsupport {

std::string FixtureRequest::Param(const std::string& key) const
{
    auto found = params.find(key);
    return found == params.end() ? std::string() : found->second;
}

struct FixtureServer::Impl {
    httplib::Server server;
    std::thread thread;
    int port = 0;

    mutable std::mutex mutex;
    std::condition_variable stopping;
    bool stopped = false;
    bool released = false;
    std::map<std::string, Handler> routes;
    std::vector<FixtureRequest> log;
    // A kept-open connection has the same client port for all its requests, so the number of
    // distinct ports stands for the number of connections.
    std::set<int> clientPorts;

    void Handle(const httplib::Request& req, httplib::Response& res);
    void Stall(int ms);
};

namespace {

FixtureRequest ToFixtureRequest(const httplib::Request& req)
{
    FixtureRequest out;
    out.method = req.method;
    out.path = req.path;
    out.target = req.target;
    out.params.insert(req.params.begin(), req.params.end());
    out.body = req.body;
    out.authorization = req.get_header_value("Authorization");
    out.userAgent = req.get_header_value("User-Agent");
    out.contentType = req.get_header_value("Content-Type");
    out.remotePort = req.remote_port;
    return out;
}

void SetBody(const FixtureReply& reply, httplib::Response& res, const std::function<void(int)>& pause)
{
    // The providers below run after the handler has returned, when the reply is gone, so they
    // share ownership of a copy of the body.
    auto body = std::make_shared<std::string>(reply.body);
    switch (reply.mode) {
    case FixtureReply::Mode::Plain:
        res.set_content(*body, reply.contentType);
        break;
    case FixtureReply::Mode::Chunked:
        res.set_chunked_content_provider(reply.contentType,
            [body, pause, ms = reply.chunkPauseMs, bytes = reply.chunkBytes](
                size_t offset, httplib::DataSink& sink) {
                // The offset counts the bytes already sent, so the first chunk never waits.
                if (offset > 0 && ms > 0)
                    pause(ms);
                // A body of 200 bytes with chunks of 97 goes out as 97, 97 and 6. The third call
                // reaches the end and calls done; an empty body does so on the first call.
                size_t n = std::min<size_t>(bytes, body->size() - offset);
                if (n > 0)
                    sink.write(body->data() + offset, n);
                if (offset + n >= body->size())
                    sink.done();
                return true;
            });
        break;
    case FixtureReply::Mode::DropMidBody:
        // Announces the whole length, sends half, then closes the connection.
        res.set_content_provider(
            body->size(), reply.contentType, [body](size_t offset, size_t, httplib::DataSink& sink) {
                // With a body of 10 bytes, the first call sends 5. The next call comes with offset
                // 5 and returns false, which makes the library give up the connection with 5 bytes
                // still owed.
                if (offset == 0)
                    sink.write(body->data(), body->size() / 2);
                return offset == 0;
            });
        break;
    }
}

} // namespace

void FixtureServer::Impl::Stall(int ms)
{
    std::unique_lock lock(mutex);
    // The wait tests this before sleeping, so a stall that begins after Release ends at once. The
    // mutex is free while it sleeps, so other requests go on.
    const auto over = [this] { return stopped || released; };
    if (ms == FixtureReply::kUntilReleased)
        stopping.wait(lock, over);
    else
        stopping.wait_for(lock, std::chrono::milliseconds(ms), over);
}

void FixtureServer::Impl::Handle(const httplib::Request& req, httplib::Response& res)
{
    FixtureRequest request = ToFixtureRequest(req);
    Handler handler;
    {
        // The request is logged before its handler or stall runs, so a test can count one that is
        // still held up. The handler is copied and called after unlocking, so it may itself call
        // Route or Log without a deadlock.
        std::lock_guard lock(mutex);
        log.push_back(request);
        clientPorts.insert(req.remote_port);
        auto found = routes.find(req.path);
        if (found != routes.end())
            handler = found->second;
    }
    FixtureReply reply;
    if (handler)
        reply = handler(request);
    else
        reply = FixtureReply { .status = 404, .body = "not here" };
    if (reply.stallMs > 0 || reply.stallMs == FixtureReply::kUntilReleased)
        Stall(reply.stallMs);
    res.status = reply.status;
    for (const auto& [name, value] : reply.headers)
        res.set_header(name, value);
    SetBody(reply, res, [this](int ms) { Stall(ms); });
}

FixtureServer::FixtureServer()
    : m_impl(std::make_unique<Impl>())
{
    // Requests to this machine must never go through a proxy from the environment.
    setenv("no_proxy", "127.0.0.1,localhost", 1);
    Impl& impl = *m_impl;
    auto handle = [&impl](const httplib::Request& req, httplib::Response& res) { impl.Handle(req, res); };
    impl.server.Get(".*", handle);
    impl.server.Post(".*", handle);
    // Keep connections open for many requests, as real web servers do.
    impl.server.set_keep_alive_max_count(100);
    impl.server.set_tcp_nodelay(true);
    // The port is bound before the thread starts, so it is already known when the constructor
    // returns.
    impl.port = impl.server.bind_to_any_port("127.0.0.1");
    if (impl.port <= 0)
        throw std::runtime_error("cannot bind a local test server");
    impl.thread = std::thread([&impl] { impl.server.listen_after_bind(); });
    // Waiting here means the destructor's stop always meets a server that is running.
    while (!impl.server.is_running())
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

FixtureServer::~FixtureServer()
{
    {
        // Set under the mutex, so a stall that has just tested the flags can't miss the wake-up.
        std::lock_guard lock(m_impl->mutex);
        m_impl->stopped = true;
    }
    m_impl->stopping.notify_all();
    // Stalls are woken before this, because the join below waits for requests under way, and one
    // stalled until released would never end.
    m_impl->server.stop();
    m_impl->thread.join();
}

int FixtureServer::Port() const
{
    return m_impl->port;
}

std::string FixtureServer::Host() const
{
    return "127.0.0.1:" + std::to_string(m_impl->port);
}

void FixtureServer::Route(const std::string& path, Handler handler)
{
    std::lock_guard lock(m_impl->mutex);
    // A second call for the same path replaces the first handler, also while the server is
    // running.
    m_impl->routes[path] = std::move(handler);
}

void FixtureServer::Serve(const std::string& path, FixtureReply reply)
{
    Route(path, [reply](const FixtureRequest&) { return reply; });
}

void FixtureServer::Serve(const std::string& path, int status, const std::string& body)
{
    Serve(path, FixtureReply { .status = status, .body = body });
}

void FixtureServer::Release()
{
    {
        std::lock_guard lock(m_impl->mutex);
        m_impl->released = true;
    }
    m_impl->stopping.notify_all();
}

int FixtureServer::Requests(const std::string& path) const
{
    std::lock_guard lock(m_impl->mutex);
    return static_cast<int>(std::count_if(
        m_impl->log.begin(), m_impl->log.end(), [&](const FixtureRequest& r) { return r.path == path; }));
}

int FixtureServer::Requests() const
{
    std::lock_guard lock(m_impl->mutex);
    return static_cast<int>(m_impl->log.size());
}

std::vector<FixtureRequest> FixtureServer::Log() const
{
    std::lock_guard lock(m_impl->mutex);
    return m_impl->log;
}

int FixtureServer::Connections() const
{
    std::lock_guard lock(m_impl->mutex);
    return static_cast<int>(m_impl->clientPorts.size());
}

} // namespace testsupport
