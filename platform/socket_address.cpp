/*
 * Turns a path into a socket address, or none when it cannot fit.
 */
#include "platform/socket_address.h"

#include <sys/socket.h>

#include <cstring>

namespace platform {

std::optional<sockaddr_un> SocketAddress(const std::string& path)
{
    sockaddr_un address {};
    if (path.empty() || path.size() >= sizeof(address.sun_path))
        return std::nullopt;
    address.sun_family = AF_UNIX;
    // The >= above leaves room for the final zero copied here.
    std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
    return address;
}

} // namespace platform
