#pragma once
// Where the build puts what tests start: the three programs side by side in
// its "bin" folder, as they are installed, and the developer tools.

#include <string>

namespace testsupport {

// The build's top folder; the test programs sit in its "tests" folder.
std::string BuildFolder();
// "kelvane", "pulldock" or "tockmere" as built.
std::string BuiltProgramPath(const std::string& name);

} // namespace testsupport
