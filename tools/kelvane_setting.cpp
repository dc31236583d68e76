// Sets or shows one of the suite's settings (under "Software\Marrowgate\Kelvane")
// in the settings store the programs share, for the settings no window offers,
// such as "ServerHostName":
//
//   kelvane_setting <name>           shows the setting: a text as it is, a number as a number
//   kelvane_setting <name> <value>   sets it; a setting kept as a number stays one
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "foundation/registry_helpers.h"
#include "foundation/settings_store_notices.h"

namespace {

using platform::RegistryType;
using platform::RegistryValue;

// What the setting holds, as the programs read it; empty for a kind they do not keep.
std::string ShownValue(const RegistryValue& value)
{
    const auto* bytes = value.data.data();
    switch (value.type) {
    case RegistryType::Text:
        return std::string(reinterpret_cast<const char*>(bytes),
            strnlen(reinterpret_cast<const char*>(bytes), value.data.size()));
    case RegistryType::Int32: {
        std::int32_t number = 0;
        if (value.data.size() == sizeof number)
            std::memcpy(&number, bytes, sizeof number);
        return std::to_string(number);
    }
    case RegistryType::Float: {
        float number = 0;
        if (value.data.size() == sizeof number)
            std::memcpy(&number, bytes, sizeof number);
        char text[32];
        std::snprintf(text, sizeof text, "%g", static_cast<double>(number));
        return text;
    }
    case RegistryType::Binary:
        break;
    }
    std::string hex;
    for (std::uint8_t byte : value.data) {
        char pair[4];
        std::snprintf(pair, sizeof pair, hex.empty() ? "%02x" : " %02x", byte);
        hex += pair;
    }
    return hex;
}

// A setting kept as a number takes only a number, so the programs still read it.
long Store(const char* name, const char* text, RegistryType kept, std::string* refusal)
{
    char* end = nullptr;
    errno = 0;
    if (kept == RegistryType::Int32) {
        const long number = std::strtol(text, &end, 10);
        if (*text == '\0' || *end != '\0' || errno != 0 || number < INT32_MIN || number > INT32_MAX) {
            *refusal = "is kept as a whole number";
            return -1;
        }
        return SetRegValueInt(HKEY_CURRENT_USER, kKelvaneSettingsKey, name, static_cast<int>(number));
    }
    if (kept == RegistryType::Float) {
        const float number = std::strtof(text, &end);
        if (*text == '\0' || *end != '\0' || errno != 0) {
            *refusal = "is kept as a number";
            return -1;
        }
        return SetRegValueFloat(HKEY_CURRENT_USER, kKelvaneSettingsKey, name, number);
    }
    return SetRegValue(HKEY_CURRENT_USER, kKelvaneSettingsKey, name, text);
}

// A damaged store set aside, or one that cannot be opened, is said as it is met.
void PrintStoreNotices()
{
    for (const std::string& notice : TakeSettingsStoreNotices(" "))
        std::fprintf(stderr, "kelvane_setting: %s\n", notice.c_str());
}

} // namespace

int main(int argc, char** argv)
{
    platform::SetRegistryTroubleListener(PrintStoreNotices);
    if (argc != 2 && argc != 3) {
        std::fprintf(stderr, "usage: kelvane_setting <name> [<value>]\n");
        return 2;
    }
    const char* name = argv[1];
    RegistryValue value;
    const bool stored
        = platform::ReadRegistryValue(platform::RegistryHive::CurrentUser, kKelvaneSettingsKey, name, value)
        == ERROR_SUCCESS;
    if (argc == 3) {
        std::string refusal;
        const long result = Store(name, argv[2], stored ? value.type : RegistryType::Text, &refusal);
        if (!refusal.empty()) {
            std::fprintf(
                stderr, "kelvane_setting: %s %s; \"%s\" is not one\n", name, refusal.c_str(), argv[2]);
            return 2;
        }
        if (result != ERROR_SUCCESS) {
            std::fprintf(stderr, "kelvane_setting: %s could not be stored\n", name);
            return 1;
        }
        return 0;
    }
    if (!stored) {
        std::fprintf(stderr, "kelvane_setting: %s is not set\n", name);
        return 1;
    }
    std::printf("%s\n", ShownValue(value).c_str());
    return 0;
}
