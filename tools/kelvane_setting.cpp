// Sets or shows one of the suite's text settings (under
// "Software\Marrowgate\Kelvane") in the settings store the programs share, for
// the settings no window offers, such as "ServerHostName":
//
//   kelvane_setting <name>           shows the setting
//   kelvane_setting <name> <text>    sets it
#include <cstdio>

#include "foundation/registry_helpers.h"

namespace {

} // namespace

int main(int argc, char** argv)
{
    if (argc != 2 && argc != 3) {
        std::fprintf(stderr, "usage: kelvane_setting <name> [<text>]\n");
        return 2;
    }
    if (argc == 3) {
        if (SetRegValue(HKEY_CURRENT_USER, kKelvaneSettingsKey, argv[1], argv[2]) != ERROR_SUCCESS) {
            std::fprintf(stderr, "kelvane_setting: %s could not be stored\n", argv[1]);
            return 1;
        }
        return 0;
    }
    char text[1024] = {};
    unsigned long size = sizeof text;
    if (GetRegValue(HKEY_CURRENT_USER, kKelvaneSettingsKey, argv[1], text, &size) != ERROR_SUCCESS) {
        std::fprintf(stderr, "kelvane_setting: %s is not set\n", argv[1]);
        return 1;
    }
    std::printf("%s\n", text);
    return 0;
}
