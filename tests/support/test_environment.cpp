// Every test program starts with private settings and runtime folders, so a
// test never reads or writes the user's own registry, data or sockets.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "tests/support/temp_dir.h"

namespace {

class PrivateEnvironment : public ::testing::Environment {
public:
    void SetUp() override
    {
        m_home = std::make_unique<testsupport::TempDir>();
        const auto& root = m_home->Path();
        for (const char* sub : {"config", "data", "runtime", "tmp"})
            std::filesystem::create_directories(root / sub);
        std::filesystem::permissions(root / "runtime", std::filesystem::perms::owner_all);
        setenv("HOME", root.c_str(), 1);
        setenv("XDG_CONFIG_HOME", (root / "config").c_str(), 1);
        setenv("XDG_DATA_HOME", (root / "data").c_str(), 1);
        setenv("XDG_RUNTIME_DIR", (root / "runtime").c_str(), 1);
        setenv("KELVANE_REGISTRY", (root / "config" / "registry.sqlite").c_str(), 1);
    }
    void TearDown() override { m_home.reset(); }

private:
    std::unique_ptr<testsupport::TempDir> m_home;
};

const auto* const registered = ::testing::AddGlobalTestEnvironment(new PrivateEnvironment);

}  // namespace
