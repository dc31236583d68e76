#pragma once
// The user's settings folder: $XDG_CONFIG_HOME when it is an absolute path,
// else ~/.config (without a trailing '/').

#include <string>

namespace platform {

std::string UserConfigFolder();

} // namespace platform
