/*
 * Sends HTTP requests one at a time through a kept libcurl handle and sorts how each ended into an
 * Outcome. Connect must have succeeded before Perform sends anything. Perform sets the options and
 * lets Run drive the transfer in short steps; meanwhile libcurl calls back into TakeBody, which
 * feeds the caller's sink, and StillMoving, which applies the time limits. Their verdicts stay in
 * m_status, m_stoppedBySink and m_cut, from which Perform picks the outcome and the last error.
 */
#include "web/web_session.h"

#include <curl/curl.h>

#include <algorithm>
#include <chrono>
#include <cstring>

#include "web/web_request_waiter.h"

namespace {

// Context number of request failures, as the callers' logs know it.
constexpr int kRequestContext = 2;
constexpr size_t kMaxErrorText = 512;
// How long a request waits for its server before it asks the waiter again.
constexpr int kWaitSliceMs = 50;
constexpr const char* kStoppedText = "The request was stopped";

long long NowMs()
{
    using namespace std::chrono;
    return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

std::string CopyOrEmpty(const char* text)
{
    return text ? text : "";
}

struct CurlGlobal {
    CurlGlobal() { curl_global_init(CURL_GLOBAL_DEFAULT); }
};

} // namespace

CWebSession::CWebSession(const char* agent, const char* host, const char* user, const char* password,
    int port, WebTimeouts timeouts)
    : m_port(port)
    , m_agent(CopyOrEmpty(agent))
    , m_host(CopyOrEmpty(host))
    , m_user(CopyOrEmpty(user))
    , m_password(CopyOrEmpty(password))
    , m_timeouts(timeouts)
{
    // Built once, by the first session, so libcurl's global set-up comes before the first handle
    // is made.
    static CurlGlobal global;
    m_curl = curl_easy_init();
    m_multi = curl_multi_init();
}

CWebSession::~CWebSession()
{
    if (m_curl)
        curl_easy_cleanup(m_curl);
    if (m_multi)
        curl_multi_cleanup(m_multi);
}

bool CWebSession::Connect()
{
    if (!m_curl || !m_multi) {
        SetLastError("Cannot create an internet session", 1, CURLE_FAILED_INIT);
        return false;
    }
    if (m_host.empty()) {
        SetLastError("No server name given", 1, CURLE_URL_MALFORMAT);
        return false;
    }
    m_connected = true;
    SetLastError(nullptr, 0, 0);
    return true;
}

// A null or empty text clears the error, while the codes are stored as given.
void CWebSession::SetLastError(const char* text, int code, int extra)
{
    m_hasError = text && *text;
    m_errorText = m_hasError ? std::string(text).substr(0, kMaxErrorText) : std::string();
    m_errorCode = code;
    m_errorExtra = extra;
}

const char* CWebSession::GetLastError(int* code, int* extra) const
{
    if (code)
        *code = m_errorCode;
    if (extra)
        *extra = m_errorExtra;
    // Points into m_errorText, so it holds only until the next SetLastError or the end of the
    // session.
    return m_hasError ? m_errorText.c_str() : nullptr;
}

void CWebSession::SetStatusError(long status)
{
    const char* text = nullptr;
    switch (status) {
    case 400:
        text = "Unintelligble request";
        break;
    case 403:
        text = "The server understood the request, but is refusing to fulfill it.";
        break;
    case 404:
        text = "Requested URL not found";
        break;
    case 405:
        text = "Server does not support requested method";
        break;
    case 501:
        text = "Unknown server error";
        break;
    case 503:
        text = "Server capacity reached";
        break;
    }
    std::string other = "status code returned from QueryInfoStatusCode was " + std::to_string(status);
    SetLastError(text ? text : other.c_str(), static_cast<int>(status), 0);
}

// libcurl takes plain function pointers, so the session travels as the self pointer that Perform
// registers. libcurl ends the transfer when OnWrite returns fewer bytes than it was given or
// OnProgress returns anything but 0.
struct CurlCallbacks {
    static size_t OnWrite(char* data, size_t size, size_t count, void* self)
    {
        return static_cast<CWebSession*>(self)->TakeBody(data, size * count);
    }
    static int OnProgress(void* self, curl_off_t, curl_off_t dlNow, curl_off_t ulTotal, curl_off_t ulNow)
    {
        // Upload bytes still outstanding mean the sending phase: with 120 of 200 form bytes sent,
        // sendMs applies; once all are sent, or for a GET, receiveMs does.
        return static_cast<CWebSession*>(self)->StillMoving(dlNow + ulNow, ulNow < ulTotal) ? 0 : 1;
    }
};

size_t CWebSession::TakeBody(const char* data, size_t bytes)
{
    curl_easy_getinfo(m_curl, CURLINFO_RESPONSE_CODE, &m_status);
    // The body of an error reply is read and dropped, so the connection stays usable.
    if (m_status != 200)
        return bytes;
    if (!(*m_sink)(data, bytes)) {
        m_stoppedBySink = true;
        return 0;
    }
    return bytes;
}

bool CWebSession::StillMoving(long long movedBytes, bool sending)
{
    m_cut = CutShort(NowMs(), movedBytes, sending);
    return m_cut == Cut::None;
}

CWebSession::Cut CWebSession::CutShort(long long now, long long movedBytes, bool sending)
{
    const WebTimeouts& t = m_timeouts;
    if (t.totalMs > 0 && now - m_started > t.totalMs)
        return Cut::Long;
    // The rate is judged only once a whole window has passed, then a new window starts. With 100
    // bytes per second and 60000 ms, 5999 bytes give 5999000 < 6000000 and are Slow, while 6000
    // pass.
    if (t.minBytesPerSecond > 0 && t.slowWindowMs > 0 && now - m_windowStart >= t.slowWindowMs) {
        if ((movedBytes - m_windowBytes) * 1000 < t.minBytesPerSecond * (now - m_windowStart))
            return Cut::Slow;
        m_windowStart = now;
        m_windowBytes = movedBytes;
    }
    // Any change of the count, even to a smaller one, is movement and restarts the idle time.
    if (movedBytes != m_lastProgressBytes) {
        m_lastProgressBytes = movedBytes;
        m_lastMoved = now;
        return Cut::None;
    }
    long limit = sending ? t.sendMs : t.receiveMs;
    return limit > 0 && now - m_lastMoved > limit ? Cut::Idle : Cut::None;
}

CWebSession::BodySink CWebSession::FillBuffer(char* buffer, size_t capacity, size_t& stored)
{
    // The sink keeps the pointer to buffer and a reference to stored, so both must outlive the
    // request, and stored must start at or below capacity. With capacity 100 and 90 stored, a
    // piece of 30 adds 10 bytes and returns false. A body that fills the buffer exactly also stops
    // the transfer.
    return [buffer, capacity, &stored](const char* data, size_t size) {
        size_t take = std::min(size, capacity - stored);
        std::memcpy(buffer + stored, data, take);
        stored += take;
        return stored < capacity;
    };
}

CWebSession::Outcome CWebSession::Perform(
    Verb verb, const char* path, const std::string* formBody, const BodySink& sink)
{
    if (!m_connected || !path)
        return Outcome::Failed;
    // A waiter's pump may run something that asks this server again; the handle is busy.
    if (m_inFlight) {
        SetLastError("The connection is busy with another request", kRequestContext, CURLE_AGAIN);
        return Outcome::Failed;
    }
    if (!WebRequestWaiter::KeepWaiting()) {
        SetLastError(kStoppedText, kRequestContext, CURLE_ABORTED_BY_CALLBACK);
        return Outcome::Failed;
    }
    // Failing here leaves m_timeoutsInARow as it is, so the session stays stalled until the limit
    // is changed.
    if (HasStalled()) {
        SetLastError("The server stopped answering: its last requests all timed out", kRequestContext,
            CURLE_OPERATION_TIMEDOUT);
        return Outcome::Failed;
    }

    std::string url = "http://" + m_host;
    // A port inside the host text wins: host "quotes:8080" with port 80 stays quotes:8080. A port
    // of 0 or less is left out, which means 80 for http.
    if (m_port > 0 && m_host.find(':') == std::string::npos)
        url += ":" + std::to_string(m_port);
    if (*path != '/')
        url += '/';
    url += path;

    char errorBuffer[CURL_ERROR_SIZE] = {};
    curl_slist* headers = curl_slist_append(nullptr, "Accept: */*");
    headers = curl_slist_append(headers, "Cache-Control: no-cache");
    if (verb == Verb::Post)
        headers = curl_slist_append(headers, "Content-Type: application/x-www-form-urlencoded");

    // The handle keeps its options between requests, so they are set again each time. libcurl
    // copies the URL but not the POST body, the header list or the error buffer, which must live
    // until Run returns.
    CURL* c = m_curl;
    curl_easy_setopt(c, CURLOPT_URL, url.c_str());
    curl_easy_setopt(c, CURLOPT_USERAGENT, m_agent.c_str());
    curl_easy_setopt(c, CURLOPT_HTTPHEADER, headers);
    curl_easy_setopt(c, CURLOPT_ERRORBUFFER, errorBuffer);
    curl_easy_setopt(c, CURLOPT_FOLLOWLOCATION, m_followRedirects ? 1L : 0L);
    curl_easy_setopt(c, CURLOPT_MAXREDIRS, 10L);
    curl_easy_setopt(c, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(c, CURLOPT_CONNECTTIMEOUT_MS, m_timeouts.connectMs);
    curl_easy_setopt(c, CURLOPT_WRITEFUNCTION, &CurlCallbacks::OnWrite);
    curl_easy_setopt(c, CURLOPT_WRITEDATA, this);
    curl_easy_setopt(c, CURLOPT_XFERINFOFUNCTION, &CurlCallbacks::OnProgress);
    curl_easy_setopt(c, CURLOPT_XFERINFODATA, this);
    // libcurl calls OnProgress only with NOPROGRESS off; without it the idle, slow and total
    // limits would not be checked.
    curl_easy_setopt(c, CURLOPT_NOPROGRESS, 0L);
    if (!m_user.empty()) {
        curl_easy_setopt(c, CURLOPT_HTTPAUTH, CURLAUTH_BASIC);
        curl_easy_setopt(c, CURLOPT_USERNAME, m_user.c_str());
        curl_easy_setopt(c, CURLOPT_PASSWORD, m_password.c_str());
    }
    if (verb == Verb::Post) {
        curl_easy_setopt(c, CURLOPT_POST, 1L);
        curl_easy_setopt(c, CURLOPT_POSTFIELDS, formBody ? formBody->c_str() : "");
        curl_easy_setopt(c, CURLOPT_POSTFIELDSIZE, formBody ? static_cast<long>(formBody->size()) : 0L);
    } else {
        curl_easy_setopt(c, CURLOPT_HTTPGET, 1L);
    }

    m_sink = &sink;
    m_status = 0;
    m_stoppedBySink = false;
    m_cut = Cut::None;
    // All clocks start together before the connection is made, so the time spent connecting counts
    // toward the limits too.
    m_started = m_windowStart = m_lastMoved = NowMs();
    m_windowBytes = 0;
    m_lastProgressBytes = 0;
    int code = CURLE_OK;
    m_inFlight = true;
    const bool stopped = !Run(&code);
    m_inFlight = false;
    const CURLcode result = static_cast<CURLcode>(code);
    // Read again here because a reply without a body never reaches TakeBody.
    curl_easy_getinfo(c, CURLINFO_RESPONSE_CODE, &m_status);
    // The handle outlives the header list and the local error buffer, so it must let go of both
    // before they are gone.
    curl_easy_setopt(c, CURLOPT_HTTPHEADER, nullptr);
    curl_easy_setopt(c, CURLOPT_ERRORBUFFER, nullptr);
    curl_slist_free_all(headers);
    m_sink = nullptr;
    // A stop by the waiter returns before the time-out count is touched, as it says nothing about
    // the server.
    if (stopped) {
        SetLastError(kStoppedText, kRequestContext, CURLE_ABORTED_BY_CALLBACK);
        return Outcome::Failed;
    }
    const bool timedOut = m_cut != Cut::None || result == CURLE_OPERATION_TIMEDOUT;
    // An ending other than a time-out, even a 404 or a refused connection, sets the count back to
    // 0.
    m_timeoutsInARow = timedOut ? m_timeoutsInARow + 1 : 0;

    // The sink and the limits end a transfer by making libcurl report an error, so their flags
    // must be looked at before result.
    if (m_stoppedBySink)
        return Outcome::StoppedBySink;
    if (m_cut != Cut::None) {
        const char* text = m_cut == Cut::Slow ? "The transfer was too slow and was dropped"
            : m_cut == Cut::Long              ? "The transfer took too long and was dropped"
                                              : "The operation timed out";
        SetLastError(text, kRequestContext, CURLE_OPERATION_TIMEDOUT);
        return Outcome::Failed;
    }
    if (result != CURLE_OK) {
        const char* text = errorBuffer[0] ? errorBuffer : curl_easy_strerror(result);
        SetLastError(text, kRequestContext, result);
        return Outcome::Failed;
    }
    if (m_status != 200) {
        SetStatusError(m_status);
        return Outcome::Status;
    }
    return Outcome::Complete;
}

bool CWebSession::Run(int* result)
{
    *result = CURLE_OK;
    if (curl_multi_add_handle(m_multi, m_curl) != CURLM_OK) {
        *result = CURLE_FAILED_INIT;
        // True means only that the waiter did not stop the request; the failure itself travels in
        // result.
        return true;
    }
    bool keepWaiting = true;
    long long asked = NowMs();
    for (;;) {
        int running = 0;
        if (curl_multi_perform(m_multi, &running) != CURLM_OK) {
            *result = CURLE_FAILED_INIT;
            break;
        }
        if (running == 0)
            break;
        // The poll returns early when data arrives, so the clock keeps a fast download from
        // calling the waiter for every piece.
        if (NowMs() - asked >= kWaitSliceMs) {
            asked = NowMs();
            if (!(keepWaiting = WebRequestWaiter::KeepWaiting()))
                break;
        }
        curl_multi_poll(m_multi, nullptr, 0, kWaitSliceMs, nullptr);
    }
    int left = 0;
    // The transfer's own result comes in this message. A transfer stopped midway has none and
    // leaves CURLE_OK, so Perform checks for the stop first.
    while (CURLMsg* message = curl_multi_info_read(m_multi, &left))
        if (message->msg == CURLMSG_DONE && message->easy_handle == m_curl)
            *result = message->data.result;
    // Taking the handle away mid-transfer closes its connection; the next request opens another.
    curl_multi_remove_handle(m_multi, m_curl);
    return keepWaiting;
}
