#pragma once
// The address of a Unix-domain socket file, for the message endpoints.

#include <sys/un.h>

#include <optional>
#include <string>

namespace platform {

// None when the path is empty or too long for a socket address.
std::optional<sockaddr_un> SocketAddress(const std::string& path);

} // namespace platform
