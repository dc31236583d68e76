#pragma once
// Sets one of the main program's settings as the preferences would keep it.

#include <gtest/gtest.h>

#include "foundation/registry_helpers.h"
#include "shell/settings_table.h"

namespace testsupport {

inline void StoreSetting(const char* name, int value)
{
    ASSERT_EQ(SetRegValueInt(HKEY_CURRENT_USER, kKelvaneSettingsKey, name, value), 0);
}

} // namespace testsupport
