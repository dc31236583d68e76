/*
 * Writes a small shell script named xdg-open that appends its first argument to a file, which
 * Opened reads back line by line.
 */
#include "tests/support/fake_desktop_opener.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "tests/support/eventually.h"

namespace testsupport {

FakeDesktopOpener::FakeDesktopOpener()
{
    const std::string opener
        = m_dir.Write("bin/xdg-open", "#!/bin/sh\necho \"$1\" >> '" + m_dir.File("opened") + "'\n");
    std::filesystem::permissions(opener, std::filesystem::perms::owner_all);
    const char* path = std::getenv("PATH");
    // The script's folder goes first in PATH, so a search finds it before the real opener.
    m_path.emplace("PATH", (m_dir.File("bin") + ":" + (path ? path : "")).c_str());
}

std::vector<std::string> FakeDesktopOpener::Opened() const
{
    std::vector<std::string> opened;
    std::ifstream in(m_dir.File("opened"));
    for (std::string line; std::getline(in, line);)
        opened.push_back(line);
    return opened;
}

std::string FakeDesktopOpener::FirstOpened(const std::function<void()>& step) const
{
    Eventually([this] { return !Opened().empty(); }, kPatience, step);
    // Read afresh, since the wait tells only whether something came; after a timeout this may
    // still be empty.
    const std::vector<std::string> opened = Opened();
    return opened.empty() ? std::string() : opened.front();
}

} // namespace testsupport
