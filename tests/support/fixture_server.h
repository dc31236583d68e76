#pragma once
// A local web server for tests: serves canned or computed replies on 127.0.0.1 at a
// free port, with the fault modes real servers show (stalls, cut bodies, chunking).

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace testsupport {

struct FixtureRequest {
    std::string method;
    std::string path;
    std::string target; // path and query as sent
    std::multimap<std::string, std::string> params;
    std::string body {};
    std::string authorization;
    std::string userAgent;
    std::string contentType;
    int remotePort = -1;

    std::string Param(const std::string& key) const;
};

struct FixtureReply {
    enum class Mode { Plain, Chunked, DropMidBody };
    // A stall that no wait outlasts: only the test ends it, once it has checked
    // that nothing else ended the request first.
    static constexpr int kUntilReleased = -1;

    int status = 200;
    std::string body {};
    std::string contentType = "text/html";
    std::vector<std::pair<std::string, std::string>> headers {};
    Mode mode = Mode::Plain;
    int stallMs = 0; // wait before sending anything; kUntilReleased: until Release()
    int chunkPauseMs = 0; // with Chunked: wait before each chunk after the first
    size_t chunkBytes = 97; // with Chunked: small, so the client must join several
};

class FixtureServer {
public:
    using Handler = std::function<FixtureReply(const FixtureRequest&)>;

    FixtureServer();
    ~FixtureServer();
    FixtureServer(const FixtureServer&) = delete;
    FixtureServer& operator=(const FixtureServer&) = delete;

    int Port() const;
    // "127.0.0.1:port", as a host setting names it.
    std::string Host() const;

    // Every method on the path gets the handler's reply; unknown paths get 404.
    void Route(const std::string& path, Handler handler);
    void Serve(const std::string& path, FixtureReply reply);
    void Serve(const std::string& path, int status, const std::string& body);

    // Ends every stall, those under way and those to come.
    void Release();

    int Requests(const std::string& path) const;
    int Requests() const;
    std::vector<FixtureRequest> Log() const;
    // Distinct client connections seen so far.
    int Connections() const;

private:
    struct Impl;
    std::unique_ptr<Impl> m_impl;
};

} // namespace testsupport
