/*
 * Turns program addresses into endpoint names and socket paths, and reaches the listeners behind
 * them. Posting and probing share one route: the endpoint is checked and made into a path, then a
 * datagram socket is connected to it. An empty string stands for a refused name or path
 * throughout, and ends in a failed connection.
 */
#include "platform/messages.h"

#include <dirent.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstring>

#include "platform/program_message.h"
#include "platform/runtime_folder.h"
#include "platform/socket_address.h"
#include "platform/text_hash.h"

namespace platform {
namespace {

constexpr std::size_t maxTagLength = 31;
constexpr const char* socketSuffix = ".sock";

// Letters and digits only: a '-' in a tag would break the split in EndpointTag, and a '/' would
// make the name look like a path.
bool IsUsableTag(const std::string& tag)
{
    return !tag.empty() && tag.size() <= maxTagLength
        && std::all_of(tag.begin(), tag.end(), [](unsigned char c) { return std::isalnum(c) != 0; });
}

// A datagram socket connected to the endpoint, or -1.
int ConnectTo(const std::string& endpoint)
{
    auto address = SocketAddress(EndpointSocketPath(endpoint));
    if (!address)
        return -1;
    int fd = socket(AF_UNIX, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return -1;
    // Connecting sends nothing, so a probe leaves the listener undisturbed; a socket file left by
    // a dead process refuses the connection.
    if (connect(fd, reinterpret_cast<const sockaddr*>(&*address), sizeof(*address)) != 0) {
        close(fd);
        return -1;
    }
    return fd;
}

// The text must be longer than the ending, so a file called just ".sock" does not count as a
// socket with an empty name.
bool EndsWith(const std::string& text, const std::string& end)
{
    return text.size() > end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
}

} // namespace

std::string EndpointName(const ProgramAddress& address)
{
    if (!IsUsableTag(address.tag))
        return {};
    if (address.dataFolder.empty())
        return address.tag;
    return address.tag + "-" + TextHash(address.dataFolder);
}

// "/r/Pulldock-7f.sock" gives "Pulldock-7f", then "Pulldock". A bare name keeps its suffix:
// "Pulldock.sock" stays whole, and its dot then fails the tag check.
std::string EndpointTag(const std::string& endpoint)
{
    // A socket's path: its file name without the suffix.
    std::string name = endpoint.substr(endpoint.rfind('/') + 1);
    if (name.size() != endpoint.size() && EndsWith(name, socketSuffix))
        name.resize(name.size() - std::strlen(socketSuffix));
    return name.substr(0, name.find('-'));
}

std::string EndpointSocketPath(const std::string& endpoint)
{
    if (!IsUsableTag(EndpointTag(endpoint)))
        return {};
    if (endpoint.find('/') == std::string::npos) {
        std::string folder = RuntimeFolder();
        return folder.empty() ? folder : folder + "/" + endpoint + socketSuffix;
    }
    // Another login's socket: only one in a runtime folder of ours.
    const std::size_t slash = endpoint.rfind('/');
    if (endpoint[0] != '/' || !EndsWith(endpoint, socketSuffix)
        || !IsPrivateFolder(endpoint.substr(0, slash)))
        return {};
    return endpoint;
}

std::string EndpointOfSocket(const std::string& socketPath)
{
    const std::size_t slash = socketPath.rfind('/');
    if (slash == std::string::npos || !EndsWith(socketPath, socketSuffix))
        return {};
    // For "/r/Pulldock.sock" the slash is at 2 and the length is 16, so 16 - 2 - 1 - 5 = 8
    // characters remain: "Pulldock".
    const std::string name
        = socketPath.substr(slash + 1, socketPath.size() - slash - 1 - std::strlen(socketSuffix));
    const std::string endpoint = socketPath.substr(0, slash) == RuntimeFolder() ? name : socketPath;
    // The round trip applies the checks of EndpointSocketPath, so an endpoint returned here leads
    // back to this very path.
    return EndpointSocketPath(endpoint) == socketPath ? endpoint : std::string();
}

bool PostProgramMessage(const std::string& endpoint, uint32_t id)
{
    int fd = ConnectTo(endpoint);
    if (fd < 0)
        return false;
    auto bytes = EncodeProgramMessage({ id, static_cast<int32_t>(getpid()) });
    ssize_t sent;
    do
        sent = send(fd, bytes.data(), bytes.size(), MSG_DONTWAIT | MSG_NOSIGNAL);
    while (sent < 0 && errno == EINTR);
    close(fd);
    // True means the datagram was queued, not that the handler has seen it.
    return sent == static_cast<ssize_t>(bytes.size());
}

bool IsProgramListening(const std::string& endpoint)
{
    int fd = ConnectTo(endpoint);
    if (fd < 0)
        return false;
    close(fd);
    return true;
}

std::vector<std::string> ListeningEndpoints()
{
    std::vector<std::string> endpoints;
    std::string folder = RuntimeFolder();
    DIR* dir = folder.empty() ? nullptr : opendir(folder.c_str());
    if (dir == nullptr)
        return endpoints;
    while (const dirent* entry = readdir(dir)) {
        std::string name = entry->d_name;
        if (!EndsWith(name, socketSuffix))
            continue;
        name.resize(name.size() - std::string(socketSuffix).size());
        // Connecting filters out stale sockets, and also files whose name does not begin with a
        // usable tag.
        if (IsProgramListening(name))
            endpoints.push_back(name);
    }
    closedir(dir);
    // readdir gives no particular order.
    std::sort(endpoints.begin(), endpoints.end());
    return endpoints;
}

} // namespace platform
