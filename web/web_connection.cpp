#include "web/web_connection.h"

#include "downloader/files/replacing_file.h"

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
    ReplacingFile file(localFile);
    int fileError = 0;
    auto openFailed = [&] {
        fileError = errno;
        std::string text = std::string("Cannot open local file (") + localFile + ") for writing. "
            + std::strerror(fileError);
        SetLastError(text.c_str(), fileError, 0);
        return false;
    };
    auto sink = [&](const char* data, size_t size) {
        if (!file.IsOpen() && !file.Open())
            return openFailed();
        if (!file.Write(data, size)) {
            fileError = errno;
            SetLastError(std::strerror(fileError), fileError, 0);
            return false;
        }
        return true;
    };
    Outcome outcome = Perform(Verb::Get, path, nullptr, sink);
    if (outcome != Outcome::Complete)
        return false;
    if (!file.IsOpen() && !file.Open())
        return openFailed();
    if (!file.Commit()) {
        fileError = errno;
        SetLastError(std::strerror(fileError), fileError, 0);
        return false;
    }
    ResetErrorCodes();
    return true;
}

bool CWebConnection::DownloadToBuffer(const char* path, char* buffer, size_t capacity, size_t* count)
{
    if (count)
        *count = 0;
    if (!path || !buffer || !IsConnected())
        return false;
    size_t stored = 0;
    BodySink sink = FillBuffer(buffer, capacity, stored);
    Outcome outcome = capacity > 0 ? Perform(Verb::Get, path, nullptr, sink) : Outcome::Failed;
    if (count)
        *count = stored;
    return (outcome == Outcome::Complete || outcome == Outcome::StoppedBySink) && stored > 0;
}
