// Sets or shows one of the suite's settings (under "Software\Marrowgate\Kelvane")
// in the settings store the programs share, for the settings no window offers,
// such as "ServerHostName":
//
//   kelvane_setting <name>           shows the setting: a text as it is, a number as a number
//   kelvane_setting <name> <value>   sets it, stored as the programs read it (a
//                                    number only as a number); a name no program
//                                    reads is refused
#include <cctype>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>

#include "foundation/registry_helpers.h"
#include "foundation/tool_usage.h"
#include "foundation/settings_store_notices.h"
#include "shell/setting_kinds.h"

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

const char* KindName(RegistryType type)
{
    switch (type) {
    case RegistryType::Text:
        return "text";
    case RegistryType::Int32:
        return "a whole number";
    case RegistryType::Float:
        return "a number";
    case RegistryType::Binary:
        break;
    }
    return "bytes";
}

// How the value is to be stored: as the programs read the setting, or for one
// no table names, as the window that keeps it stored it; none for a name no
// program reads.
std::optional<SettingKind> KindToStore(const char* name, const RegistryValue* stored)
{
    if (std::optional<SettingKind> kind = KindOfSetting(name))
        return kind;
    if (stored != nullptr)
        return SettingKind { stored->type, 0 };
    return std::nullopt;
}

// A whole number as the programs keep it: decimal, or hexadecimal after "0x"
// as colours are often written (0x00BBGGRR).
bool ParseWholeNumber(const char* text, std::int32_t* number)
{
    const bool hex = std::strncmp(text, "0x", 2) == 0 || std::strncmp(text, "0X", 2) == 0;
    const char* digits = hex ? text + 2 : text;
    char* end = nullptr;
    errno = 0;
    const long long value = std::strtoll(digits, &end, hex ? 16 : 10);
    if (*digits == '\0' || *end != '\0' || errno != 0
        || (hex && !std::isxdigit(static_cast<unsigned char>(*digits))))
        return false;
    // A colour written in hexadecimal may use all 32 bits.
    if (value < INT32_MIN || value > (hex ? UINT32_MAX : INT32_MAX))
        return false;
    *number = static_cast<std::int32_t>(static_cast<std::uint32_t>(value));
    return true;
}

// Stores the value as kind, or says why it does not fit and stores nothing.
long Store(const char* name, const char* text, const SettingKind& kind, std::string* refusal)
{
    switch (kind.type) {
    case RegistryType::Int32: {
        std::int32_t number = 0;
        if (!ParseWholeNumber(text, &number)) {
            *refusal = "is kept as a whole number";
            return -1;
        }
        return SetRegValueInt(HKEY_CURRENT_USER, kKelvaneSettingsKey, name, number);
    }
    case RegistryType::Float: {
        char* end = nullptr;
        errno = 0;
        const float number = std::strtof(text, &end);
        if (*text == '\0' || *end != '\0' || errno != 0) {
            *refusal = "is kept as a number";
            return -1;
        }
        return SetRegValueFloat(HKEY_CURRENT_USER, kKelvaneSettingsKey, name, number);
    }
    case RegistryType::Text:
        if (kind.capacity != 0 && std::strlen(text) >= kind.capacity) {
            *refusal = "takes at most " + std::to_string(kind.capacity - 1) + " characters";
            return -1;
        }
        return SetRegValue(HKEY_CURRENT_USER, kKelvaneSettingsKey, name, text);
    case RegistryType::Binary:
        break;
    }
    *refusal = "is kept as bytes, which kelvane_setting does not set";
    return -1;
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
    constexpr const char* kUsage = "kelvane_setting <name> [<value>]";
    if (AsksForUsage(argc, argv))
        return ShowUsage(kUsage, true);
    if (argc != 2 && argc != 3)
        return ShowUsage(kUsage, false);
    const char* name = argv[1];
    RegistryValue value;
    const bool stored
        = platform::ReadRegistryValue(platform::RegistryHive::CurrentUser, kKelvaneSettingsKey, name, value)
        == ERROR_SUCCESS;
    const std::optional<SettingKind> kind = KindToStore(name, stored ? &value : nullptr);
    if (!kind) {
        std::fprintf(stderr, "kelvane_setting: no program reads a setting named %s\n", name);
        return argc == 3 ? 2 : 1;
    }
    if (argc == 3) {
        std::string refusal;
        const long result = Store(name, argv[2], *kind, &refusal);
        if (!refusal.empty()) {
            std::fprintf(
                stderr, "kelvane_setting: %s %s; \"%s\" is not stored\n", name, refusal.c_str(), argv[2]);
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
    if (value.type != kind->type)
        std::fprintf(stderr,
            "kelvane_setting: %s is stored as %s, which the programs do not read; set it again\n", name,
            KindName(value.type));
    return 0;
}
