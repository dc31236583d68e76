/*
 * Turns toolkit messages into test failures, both from this process and from programs the tests
 * start. Messages here go straight to Report; started programs learn a folder from an environment
 * variable and leave their faults there as files. Those files are read at the end of each test and
 * once more after the last.
 */
#include "tests/support/main/toolkit_fault_check.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "foundation/atomic_file.h"
#include "foundation/ui/toolkit_messages.h"

namespace testsupport {
namespace {

std::atomic<bool> g_faultOutsideTests { false };
std::filesystem::path g_folder; // where the started programs write theirs

void Report(const std::string& fault)
{
    // No test is current before the first, between tests or after the last, so the fault is
    // remembered for NoneOutsideTests instead.
    if (::testing::UnitTest::GetInstance()->current_test_info()) {
        ADD_FAILURE() << "toolkit fault: " << fault;
        return;
    }
    std::fprintf(stderr, "toolkit fault outside any test: %s\n", fault.c_str());
    g_faultOutsideTests = true;
}

// The faults the started programs have written, oldest first, each taken once.
std::vector<std::string> TakeWrittenFaults(const std::filesystem::path& folder)
{
    std::vector<std::filesystem::directory_entry> files;
    std::error_code error;
    // A temporary name marks a file still being written; it is left for a later call, once it has
    // its final name.
    for (const auto& entry : std::filesystem::directory_iterator(folder, error))
        if (!IsAtomicFileTemporaryName(entry.path().filename().string()))
            files.push_back(entry);
    std::sort(files.begin(), files.end(), [](const auto& a, const auto& b) {
        return a.last_write_time() < b.last_write_time();
    });
    std::vector<std::string> faults;
    for (const auto& file : files) {
        std::ifstream in(file.path());
        std::string fault;
        std::getline(in, fault);
        faults.push_back(fault);
        // Removed once read, so the next test isn't blamed for the same fault.
        std::filesystem::remove(file.path(), error);
    }
    return faults;
}

class StartedProgramFaults : public ::testing::EmptyTestEventListener {
public:
    // A listener may fail the test that is ending; this one runs before the
    // printer, which reports the test's result.
    void OnTestEnd(const ::testing::TestInfo&) override { ReportStartedProgramsFaults(); }
};

} // namespace

ToolkitFaultCheck::ToolkitFaultCheck()
{
    g_folder = m_folder.Path();
    setenv("KELVANE_TOOLKIT_FAULTS", g_folder.c_str(), 1);
    WatchToolkitMessages(false, Report);
    ::testing::UnitTest::GetInstance()->listeners().Append(new StartedProgramFaults);
}

bool ToolkitFaultCheck::NoneOutsideTests() const
{
    ReportStartedProgramsFaults();
    return !g_faultOutsideTests;
}

void ReportStartedProgramsFaults()
{
    // The folder is empty until a ToolkitFaultCheck exists, and then there is nothing to collect.
    if (!g_folder.empty())
        for (const std::string& fault : TakeWrittenFaults(g_folder))
            Report(fault);
}

} // namespace testsupport
