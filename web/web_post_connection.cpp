/*
 * Sends a form as a POST body or as the query of a GET. Send chooses the form of the request;
 * PostForm gathers the reply in the caller's buffer and counts a full buffer as failure, while
 * RequestAndDiscard only adds up the bytes.
 */
#include "web/web_post_connection.h"

#include <algorithm>
#include <cstring>
#include <string>

namespace {

constexpr size_t kMinimumFullReply = 20000;

} // namespace

CWebPostConnection::CWebPostConnection(const char* host, const char* agent, const char* user,
    const char* password, int port, WebTimeouts timeouts)
    : CWebSession(agent, host, user, password, port, timeouts)
{
}

void CWebPostConnection::SetTimeouts(int seconds)
{
    long ms = seconds * 1000L;
    SetTimeouts(WebTimeouts { ms, ms, ms });
}

CWebSession::Outcome CWebPostConnection::Send(
    const char* page, const char* body, int verb, const BodySink& sink)
{
    // Any other verb value is sent as a POST. The body is used as it stands, so the caller encodes
    // it: page "a" with body "x=1" asks for "a?x=1".
    if (verb == VerbGet) {
        // A GET carries the form as its query.
        std::string target = std::string(page) + (*body ? "?" : "") + body;
        return Perform(Verb::Get, target.c_str(), nullptr, sink);
    }
    std::string form(body);
    return Perform(Verb::Post, page, &form, sink);
}

bool CWebPostConnection::PostForm(
    const char* page, const char* body, char* reply, size_t capacity, size_t* count, int verb)
{
    if (!page || !body || !reply || !count || capacity == 0)
        return false;
    *count = 0;
    reply[0] = '\0';
    size_t stored = 0;
    BodySink sink = FillBuffer(reply, capacity, stored);
    Outcome outcome = Send(page, body, verb, sink);
    *count = stored;
    // Done before the outcome is judged, so a false result still leaves the bytes that came and
    // their count. With capacity 100, a reply of 99 bytes gets its NUL and one of 100 does not.
    if (stored < capacity)
        reply[stored] = '\0';
    if (outcome == Outcome::StoppedBySink) {
        SetLastError("Read of all returned data was not completed.", 0, 0);
        return false;
    }
    if (outcome != Outcome::Complete)
        return false;
    ResetErrorCodes();
    return true;
}

bool CWebPostConnection::RequestAndDiscard(const char* page, const char* body, int verb)
{
    if (!page || !body)
        return false;
    size_t total = 0;
    auto sink = [&](const char*, size_t size) {
        // Returning true keeps the transfer going, so the whole length is counted.
        total += size;
        return true;
    };
    return Send(page, body, verb, sink) == Outcome::Complete && total > kMinimumFullReply;
}
