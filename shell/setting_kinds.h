#pragma once
// How each setting of the tables that name them (settings_table.h and
// foundation/shared_settings_table.h) is stored, so that a tool setting one
// stores it as the programs read it. Only declarations and inline code, so that
// a tool can use it without the library of the windows.

#include <cstddef>
#include <optional>
#include <string_view>

#include "platform/registry.h"
#include "shell/settings_table.h"

struct SettingKind {
    platform::RegistryType type = platform::RegistryType::Text;
    // Texts: the largest stored size, terminator included, that the programs take; 0 takes any.
    std::size_t capacity = 0;
};

namespace setting_kinds_detail {

struct Row {
    const char* name;
    SettingKind kind;
};

// Setting names are ASCII; the store compares them without regard to case.
constexpr bool SameName(std::string_view a, std::string_view b)
{
    const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (lower(a[i]) != lower(b[i]))
            return false;
    return true;
}

#define KELVANE_INT_KIND(name, ...) Row { #name, { platform::RegistryType::Int32, 0 } },
#define KELVANE_TEXT_KIND(name, fallback, capacity) Row { #name, { platform::RegistryType::Text, capacity } },
#define KELVANE_STORED_KIND(name, kind) Row { #name, { platform::RegistryType::kind, 0 } },
inline constexpr Row kRows[] = { KELVANE_INT_SETTINGS(KELVANE_INT_KIND)
        KELVANE_REGISTRY_ONLY_SETTINGS(KELVANE_INT_KIND) KELVANE_TEXT_SETTINGS(KELVANE_TEXT_KIND)
            KELVANE_OTHER_SETTINGS(KELVANE_STORED_KIND) KELVANE_SHARED_SETTINGS(KELVANE_STORED_KIND) };
#undef KELVANE_INT_KIND
#undef KELVANE_TEXT_KIND
#undef KELVANE_STORED_KIND

} // namespace setting_kinds_detail

// How the programs read the setting of that name; none for a name that no
// table of theirs holds.
inline std::optional<SettingKind> KindOfSetting(std::string_view name)
{
    for (const setting_kinds_detail::Row& row : setting_kinds_detail::kRows)
        if (setting_kinds_detail::SameName(row.name, name))
            return row.kind;
    return std::nullopt;
}
