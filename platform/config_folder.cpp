/*
 * Takes the settings folder from the environment; a relative or empty XDG_CONFIG_HOME is passed
 * over for HOME.
 */
#include "platform/config_folder.h"

#include <cstdlib>

namespace platform {

std::string UserConfigFolder()
{
    const char* config = std::getenv("XDG_CONFIG_HOME");
    if (config != nullptr && config[0] == '/')
        return config;
    const char* home = std::getenv("HOME");
    return std::string(home != nullptr ? home : "") + "/.config";
}

} // namespace platform
