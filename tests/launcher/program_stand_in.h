#pragma once
// Stand-ins for the programs the launcher and downloader talk to: a process
// listening under a tag that records the message ids it receives, and a
// script that records the arguments it was started with.

#include <chrono>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "tests/support/child_process.h"
#include "tests/support/temp_dir.h"

namespace testsupport {

class ListeningStandIn {
public:
    // Forks the listener and waits until it listens on the endpoint.
    ListeningStandIn(const std::string& endpoint, const TempDir& folder);

    bool IsListening() const { return m_listening; }
    // The ids received so far, waiting until there are at least count of them.
    std::vector<uint32_t> Received(std::size_t count, std::chrono::milliseconds timeout = kPatience) const;

private:
    std::string m_record;
    std::unique_ptr<ChildProcess> m_child;
    bool m_listening = false;
};

// Writes an executable script into the folder that appends its arguments,
// one line each, to "<name>.args"; returns the script's path.
std::string WriteRecordingProgram(const TempDir& folder, const std::string& name);
// The recorded arguments, waiting until the file appears.
std::vector<std::string> RecordedArguments(
    const TempDir& folder, const std::string& name, std::chrono::milliseconds timeout = kPatience);

} // namespace testsupport
