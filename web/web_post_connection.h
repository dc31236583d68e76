#pragma once
// HTML-form requests to one web server with a short reply: usage records, the
// e-mail relay, the version check.

#include <cstddef>

#include "web/web_session.h"

class CWebPostConnection : public CWebSession {
public:
    enum { VerbPost = 0, VerbGet = 1 };

    // The downloader's short time-outs; the main program passes its own.
    static constexpr WebTimeouts kDownloaderTimeouts { 6000, 6000, 6000 };
    static constexpr WebTimeouts kMainProgramTimeouts { 16000, 20000, 20000 };

    CWebPostConnection(const char* host, const char* agent, const char* user = nullptr,
        const char* password = nullptr, int port = 0, WebTimeouts timeouts = kDownloaderTimeouts);

    // All three time-outs to the given number of seconds.
    void SetTimeouts(int seconds);
    using CWebSession::SetTimeouts;

    // Sends the form body and stores the reply, NUL-terminated when it is shorter than the
    // capacity. A reply that reaches the capacity is cut there and the result is false.
    bool PostForm(
        const char* page, const char* body, char* reply, size_t capacity, size_t* count, int verb = VerbPost);
    // Sends the request and drops the reply; true only for status 200 and a reply of
    // more than 20000 bytes.
    bool RequestAndDiscard(const char* page, const char* body, int verb = VerbPost);

private:
    Outcome Send(const char* page, const char* body, int verb, const BodySink& sink);
};
