#pragma once
// What both HTTP clients share: one libcurl handle reused for every request of the
// object (so the connection is kept), the server's address and credentials, the
// time-outs and the last error. Failures are false results, never exceptions.

#include <cstddef>
#include <functional>
#include <string>

typedef void CURL;
typedef void CURLM;

// Connect and idle time-outs in milliseconds. The idle time-out ends a request
// only when nothing has moved for that long, so a long download that keeps arriving
// is cut only by the two limits a source that trickles must not outlast: fewer than
// minBytesPerSecond over a whole slowWindowMs, or longer than totalMs in all (each 0:
// none). Every cut counts as a time-out.
struct WebTimeouts {
    long connectMs = 16000;
    long sendMs = 16000;
    long receiveMs = 16000;
    long minBytesPerSecond = 0;
    long slowWindowMs = 60000;
    long totalMs = 0;
};

class CWebSession {
public:
    CWebSession(const char* agent, const char* host, const char* user, const char* password, int port,
        WebTimeouts timeouts);
    virtual ~CWebSession();
    CWebSession(const CWebSession&) = delete;
    CWebSession& operator=(const CWebSession&) = delete;

    // Checks that a server is named and the handle exists; no bytes are sent until a request.
    bool Connect();
    bool IsConnected() const { return m_connected; }

    void SetLastError(const char* text, int code, int extra);
    // The stored text (null when there is none) and, for each out-argument given, the codes.
    const char* GetLastError(int* code, int* extra) const;

    void SetTimeouts(const WebTimeouts& timeouts) { m_timeouts = timeouts; }
    const WebTimeouts& GetTimeouts() const { return m_timeouts; }
    const std::string& GetHost() const { return m_host; }
    // The final HTTP status of the last request; 0 when none arrived.
    long LastStatus() const { return m_status; }
    // Redirects are followed unless turned off (to see a 302 itself).
    void SetFollowRedirects(bool follow) { m_followRedirects = follow; }
    // After this many time-outs in a row the server counts as stalled: every later
    // request fails at once, without being sent. 0 (the default): never.
    void SetStallLimit(int timeoutsInARow) { m_stallLimit = timeoutsInARow; }
    bool HasStalled() const { return m_stallLimit > 0 && m_timeoutsInARow >= m_stallLimit; }

protected:
    enum class Verb { Get, Post };
    // Receives the body of a 200 reply piece by piece; false stops the transfer.
    using BodySink = std::function<bool(const char* data, size_t size)>;
    enum class Outcome { Complete, StoppedBySink, Status, Failed };

    // Sends one request and hands a 200 reply's body to the sink. On Status and Failed
    // the last error is already set; the status is the final one after redirects.
    // A sink that fills a fixed buffer and stops the transfer when it is full.
    static BodySink FillBuffer(char* buffer, size_t capacity, size_t& stored);
    Outcome Perform(Verb verb, const char* path, const std::string* formBody, const BodySink& sink);
    // A request answered with 200 keeps the text of an earlier failure but not its codes.
    void ResetErrorCodes() { m_errorCode = m_errorExtra = 0; }
    // Sets the error text and code of an HTTP status other than 200.
    void SetStatusError(long status);

private:
    // What cut a request short: nothing moved, too slow, or too long in all.
    enum class Cut { None, Idle, Slow, Long };
    friend struct CurlCallbacks;
    size_t TakeBody(const char* data, size_t bytes);
    // False when nothing has moved for longer than the time-out of the current phase,
    // or the transfer is too slow or too long (WebTimeouts).
    bool StillMoving(long long movedBytes, bool sending);
    // What ends the request at this moment, if anything.
    Cut CutShort(long long now, long long movedBytes, bool sending);

    // Runs the request while asking the thread's waiter (WebRequestWaiter) between
    // short waits; false when the waiter said stop.
    bool Run(int* result);

    CURL* m_curl = nullptr;
    // Drives the handle, so that waiting never blocks the thread; holds the kept connection.
    CURLM* m_multi = nullptr;
    bool m_inFlight = false;
    bool m_connected = false;
    int m_port = 0;
    std::string m_agent;
    std::string m_host;
    std::string m_user;
    std::string m_password;
    WebTimeouts m_timeouts;
    bool m_followRedirects = true;
    int m_stallLimit = 0;
    int m_timeoutsInARow = 0;

    std::string m_errorText;
    bool m_hasError = false;
    int m_errorCode = 0;
    int m_errorExtra = 0;

    // State of the request in flight.
    const BodySink* m_sink = nullptr;
    long m_status = 0;
    bool m_stoppedBySink = false;
    Cut m_cut = Cut::None;
    long long m_started = 0;
    long long m_windowStart = 0;
    long long m_windowBytes = 0;
    long long m_lastMoved = 0;
    long long m_lastProgressBytes = 0;
};
