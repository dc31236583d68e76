// The download tests stand in for the sources of a US installation. The region is
// worked out once per process and then kept, so it is settled here, before the first
// test: otherwise whichever test asked first would fix it from this machine's locales.
#include <gtest/gtest.h>

#include <cstring>

#include "foundation/install_region.h"
#include "foundation/user_setting_reader.h"

namespace {

bool SimulateUsa(const char* name, int* value)
{
    if (std::strcmp(name, "SimulateUSAInstall") != 0)
        return false;
    *value = 1;
    return true;
}

class UsInstallRegion : public ::testing::Environment {
public:
    void SetUp() override
    {
        SetUserSettingIntReader(SimulateUsa);
        EXPECT_EQ(GetInstallCountryCode(), 1);
        SetUserSettingIntReader(nullptr);
    }
};

const auto* const usRegionSettled = ::testing::AddGlobalTestEnvironment(new UsInstallRegion);

} // namespace
