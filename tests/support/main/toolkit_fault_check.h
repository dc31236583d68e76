#pragma once
// A program of window tests fails on every critical or warning of the toolkit
// (foundation/ui/toolkit_messages.h). One in the test program itself fails the
// test running, naming it. The programs a test starts inherit a folder in
// KELVANE_TOOLKIT_FAULTS, where each of theirs lands as a file: the test
// running when it is found, at the end of each test, fails naming it. One
// that comes while no test runs fails the test program.

#include "tests/support/temp_dir.h"

namespace testsupport {

class ToolkitFaultCheck {
public:
    // Before the first test, and before the toolkit starts.
    ToolkitFaultCheck();
    ToolkitFaultCheck(const ToolkitFaultCheck&) = delete;
    ToolkitFaultCheck& operator=(const ToolkitFaultCheck&) = delete;

    // After the last test: false, and each printed, when any fault came
    // outside a test (a started program's included).
    bool NoneOutsideTests() const;

private:
    TempDir m_folder;
};

// Fails the running test with each fault the started programs have written
// since, each once (the check calls it as each test ends).
void ReportStartedProgramsFaults();

} // namespace testsupport
