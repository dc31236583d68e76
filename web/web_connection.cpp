#include "web/web_connection.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <unistd.h>

CWebConnection::CWebConnection(const char* agent, const char* host, const char* user, const char* password,
    int port, WebTimeouts timeouts)
    : CWebSession(agent, host, user, password, port, timeouts)
{
}

namespace {

// A temporary file in the folder of the final one, removed unless committed.
class PartFile {
public:
    explicit PartFile(const std::string& target)
        : m_target(target)
        , m_temp(target + ".partXXXXXX")
    {
    }
    ~PartFile()
    {
        if (m_file) {
            std::fclose(m_file);
            std::remove(m_temp.c_str());
        }
    }
    bool Open()
    {
        int fd = mkstemp(m_temp.data());
        if (fd < 0)
            return false;
        m_file = fdopen(fd, "wb");
        if (!m_file) {
            close(fd);
            std::remove(m_temp.c_str());
        }
        return m_file != nullptr;
    }
    bool IsOpen() const { return m_file != nullptr; }
    bool Write(const char* data, size_t size) { return std::fwrite(data, 1, size, m_file) == size; }
    bool Commit()
    {
        bool closed = std::fclose(m_file) == 0;
        m_file = nullptr;
        if (closed && std::rename(m_temp.c_str(), m_target.c_str()) == 0)
            return true;
        int saved = errno;
        std::remove(m_temp.c_str());
        errno = saved;
        return false;
    }

private:
    std::string m_target;
    std::string m_temp;
    std::FILE* m_file = nullptr;
};

} // namespace

bool CWebConnection::DownloadToFile(const char* path, const char* localFile)
{
    if (!path || !localFile)
        return false;
    PartFile file(localFile);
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
