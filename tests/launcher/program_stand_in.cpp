/*
 * Gives tests a process that listens and a script that can be started, both leaving plain text
 * files for the test to read. The listener runs in a child process, so its record file is what
 * carries the ids back to the parent. Readers poll these files until enough is there or the time
 * is up.
 */
#include "tests/launcher/program_stand_in.h"

#include <filesystem>
#include <fstream>

#include "platform/message_listener.h"

namespace testsupport {

namespace {

std::vector<std::string> ReadLines(const std::string& path)
{
    std::vector<std::string> lines;
    std::ifstream in(path);
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

} // namespace

ListeningStandIn::ListeningStandIn(const std::string& endpoint, const TempDir& folder)
    : m_record(folder.File(endpoint + ".received"))
{
    const std::string record = m_record;
    m_child = std::make_unique<ChildProcess>([endpoint, record](const ChildProcess::Channel& channel) {
        auto listener
            = platform::MessageListener::Start(endpoint, [record](const platform::ProgramMessage& m) {
                  // Opened and closed for each message, so every id is in the file at once for the
                  // parent to read.
                  std::ofstream(record, std::ios::app) << m.id << '\n';
              });
        // Leaves without signalling, so IsListening can tell the test that the endpoint was not
        // opened.
        if (!listener)
            return 1;
        channel.Signal();
        // Keeps the listener alive until the parent is done with the child.
        channel.AwaitParent();
        return 0;
    });
    m_listening = m_child->AwaitSignal();
}

std::vector<uint32_t> ListeningStandIn::Received(std::size_t count, std::chrono::milliseconds timeout) const
{
    std::vector<std::string> lines;
    // The outcome of the wait is ignored on purpose: after a timeout the ids read so far are
    // returned, possibly none, which is what tests expecting silence check.
    Eventually(
        [&] {
            lines = ReadLines(m_record);
            return lines.size() >= count;
        },
        timeout);
    std::vector<uint32_t> ids;
    for (const std::string& line : lines)
        ids.push_back(static_cast<uint32_t>(std::stoul(line)));
    return ids;
}

std::string WriteRecordingProgram(const TempDir& folder, const std::string& name)
{
    const std::string record = folder.File(name + ".args");
    // The script writes to a ".tmp" file and then renames it, so a reader waiting for the record
    // to exist cannot see half of it. A later run replaces the record.
    const std::string path = folder.Write(name,
        "#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\"; done > '" + record + ".tmp'\nmv '" + record
            + ".tmp' '" + record + "'\n");
    std::filesystem::permissions(
        path, std::filesystem::perms::owner_exec, std::filesystem::perm_options::add);
    return path;
}

std::vector<std::string> RecordedArguments(
    const TempDir& folder, const std::string& name, std::chrono::milliseconds timeout)
{
    const std::string record = folder.File(name + ".args");
    Eventually([&] { return std::filesystem::exists(record); }, timeout);
    // A missing file reads as no lines, the same result as a start without arguments.
    return ReadLines(record);
}

} // namespace testsupport
