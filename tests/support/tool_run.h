#pragma once
// A developer tool as built (build/tools), run through the shell as a developer
// runs it.

#include <string>

namespace testsupport {

struct ToolRun {
    int status = -1; // the exit code; -1 when it did not exit
    std::string output;
};

// `words` as typed after the tool's name; run in `folder` when one is given.
// The output is the tool's standard output, followed by its standard error
// when `withErrors` is set.
ToolRun RunBuiltTool(
    const std::string& tool, const std::string& words, const std::string& folder = {}, bool withErrors = false);

} // namespace testsupport
