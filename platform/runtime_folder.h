#pragma once
// The per-user folder for locks, sockets and the link file that the programs
// share: $XDG_RUNTIME_DIR/kelvane, else a private folder under /tmp.

#include <string>

namespace platform {

// The folder's path, created when missing (mode 0700). Empty when no safe
// folder can be had: one owned by another user, open to others, or not a
// real folder (a symbolic link planted in /tmp) is refused.
std::string RuntimeFolder();

// Whether path is a folder (not a symbolic link) of ours that nobody else can enter.
bool IsPrivateFolder(const std::string& path);
// Makes path such a folder when it is missing (mode 0700); path when it is
// one, else empty.
std::string MakePrivateFolder(const std::string& path);

} // namespace platform
