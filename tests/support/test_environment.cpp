// Every test program starts with private settings and runtime folders, so a
// test never reads or writes the user's own registry, data or sockets.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "platform/program_ending.h"
#include "tests/support/temp_dir.h"

namespace {

std::filesystem::path g_config; // the test program's private settings folder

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
        g_config = root / "config";
    }
    void TearDown() override { m_home.reset(); }

private:
    std::unique_ptr<testsupport::TempDir> m_home;
};

// Each test gets an empty registry store, as when it runs alone in a process of
// its own, so that no setting one test makes changes what the next one sees.
class RegistryPerTest : public ::testing::EmptyTestEventListener {
public:
    void OnTestStart(const ::testing::TestInfo&) override
    {
        m_store = g_config / ("registry-" + std::to_string(++m_tests) + ".sqlite");
        setenv("KELVANE_REGISTRY", m_store.c_str(), 1);
    }
    void OnTestEnd(const ::testing::TestInfo&) override
    {
        std::error_code ignored;
        for (const char* suffix : { "", "-wal", "-shm" })
            std::filesystem::remove(m_store.string() + suffix, ignored);
    }

private:
    int m_tests = 0;
    std::filesystem::path m_store;
};

// Each test plays a program's life from its start: one that told its program
// to end (a Quit) leaves the next one free to start programs.
class ProgramLifePerTest : public ::testing::EmptyTestEventListener {
public:
    void OnTestStart(const ::testing::TestInfo&) override { platform::ForgetProgramEnding(); }
};

const auto* const registered = ::testing::AddGlobalTestEnvironment(new PrivateEnvironment);
const bool listening = [] {
    ::testing::UnitTest::GetInstance()->listeners().Append(new RegistryPerTest);
    ::testing::UnitTest::GetInstance()->listeners().Append(new ProgramLifePerTest);
    return true;
}();

}  // namespace
