#pragma once
// GET requests to one web server: quote pages, history downloads, parameter files.

#include <cstddef>

#include "web/web_session.h"

class CGrowableBuffer;

class CWebConnection : public CWebSession {
public:
    CWebConnection(const char* agent, const char* host, const char* user = nullptr,
        const char* password = nullptr, int port = 0, WebTimeouts timeouts = WebTimeouts {});

    // Writes the reply into a temporary file beside the local file and renames it over
    // the local file only when the whole body arrived with status 200.
    bool DownloadToFile(const char* path, const char* localFile);
    // Empties the buffer and appends the whole reply; true when it was read to its end.
    bool DownloadToGrowableBuffer(const char* path, CGrowableBuffer& buffer);
    // Fills the buffer from its start; true when at least one byte arrived. The rest of
    // a longer reply is not read; no NUL is added.
    bool DownloadToBuffer(const char* path, char* buffer, size_t capacity, size_t* count);
};
