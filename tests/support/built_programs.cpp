/*
 * Works from the running program's own folder: from /b/tests the top is /b, and programs lie in
 * /b/bin.
 */
#include "tests/support/built_programs.h"

#include <filesystem>

#include "platform/process.h"

namespace testsupport {

std::string BuildFolder()
{
    return std::filesystem::path(platform::OwnProgramFolder()).parent_path().string();
}

std::string BuiltProgramPath(const std::string& name)
{
    return BuildFolder() + "/bin/" + name;
}

} // namespace testsupport
