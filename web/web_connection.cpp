/*
 * Offers three places for the body of one GET: a file, a growable buffer or a fixed block of
 * memory. Each method hands Perform a sink that takes the body piece by piece and returns false to
 * stop, then judges the Outcome that comes back. Only the fixed block accepts a reply stopped by
 * its sink, since a filled block is a usable result there.
 */
#include "web/web_connection.h"

#include "foundation/atomic_file.h"
#include "foundation/frequent_callbacks.h"
#include "foundation/growable_buffer.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>

CWebConnection::CWebConnection(const char* agent, const char* host, const char* user, const char* password,
    int port, WebTimeouts timeouts)
    : CWebSession(agent, host, user, password, port, timeouts)
{
}

bool CWebConnection::DownloadToFile(const char* path, const char* localFile)
{
    if (!path || !localFile)
        return false;
    CallPdapiCallBackFrequentFunctionSafe();
    AtomicFile file(localFile);
    auto fail = [&](bool opening) {
        // Taken first, because building the text below may itself change errno.
        int error = errno;
        std::string text
            = opening ? std::string("Cannot open local file (") + localFile + ") for writing. " : "";
        text += std::strerror(error);
        SetLastError(text.c_str(), error, 0);
        return false;
    };
    auto sink = [&](const char* data, size_t size) {
        // Opened at the first bytes, so a request that fails before its body never gets as far as
        // opening a file.
        if (!file.File() && !file.Open("wb"))
            return fail(true);
        if (std::fwrite(data, 1, size, file.File()) != size)
            return fail(false);
        CallPdapiCallBackFrequentFunctionSafe();
        return true;
    };
    Outcome outcome = Perform(Verb::Get, path, nullptr, sink);
    CallPdapiCallBackFrequentFunctionSafe();
    if (outcome != Outcome::Complete)
        return false;
    // If the sink never ran, as with an empty body, the file is opened here so that an empty one
    // can be committed.
    if (!file.File() && !file.Open("wb"))
        return fail(true);
    if (!file.Commit())
        return fail(false);
    ResetErrorCodes();
    return true;
}

bool CWebConnection::DownloadToGrowableBuffer(const char* path, CGrowableBuffer& buffer)
{
    if (!path)
        return false;
    buffer.Clear();
    auto sink = [&](const char* data, size_t size) {
        if (buffer.Append(data, static_cast<unsigned>(size)))
            return true;
        SetLastError("Cannot grow the download buffer", 0, 0);
        return false;
    };
    return Perform(Verb::Get, path, nullptr, sink) == Outcome::Complete;
}

bool CWebConnection::DownloadToBuffer(const char* path, char* buffer, size_t capacity, size_t* count)
{
    if (count)
        *count = 0;
    if (!path || !buffer || !IsConnected())
        return false;
    size_t stored = 0;
    BodySink sink = FillBuffer(buffer, capacity, stored);
    // With no capacity there is nowhere to put a byte, so no request is sent.
    Outcome outcome = capacity > 0 ? Perform(Verb::Get, path, nullptr, sink) : Outcome::Failed;
    if (count)
        *count = stored;
    return (outcome == Outcome::Complete || outcome == Outcome::StoppedBySink) && stored > 0;
}
