#include "tests/downloader/main_program_stand_in.h"

#include <signal.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "platform/message_listener.h"
#include "platform/messages.h"
#include "platform/process.h"

namespace testsupport {

namespace {

constexpr const char* kEndpointVariable = "KELVANE_STAND_IN_ENDPOINT";
constexpr const char* kRecordVariable = "KELVANE_STAND_IN_RECORD";

// The stand-in mode: entered before main when the variables are set; never returns.
[[noreturn]] void RunStandIn(const std::string& endpoint, const std::string& record)
{
    auto listener = platform::MessageListener::Start(endpoint, [record](const platform::ProgramMessage& m) {
        std::ofstream(record, std::ios::app) << m.id << '\n';
    });
    if (!listener)
        _exit(1);
    for (;;)
        pause();
}

const bool g_standInChecked = [] {
    const char* endpoint = std::getenv(kEndpointVariable);
    const char* record = std::getenv(kRecordVariable);
    if (endpoint != nullptr && record != nullptr)
        RunStandIn(endpoint, record);
    return true;
}();

// The ids recorded so far, once there are count of them or the timeout has passed.
std::vector<uint32_t> RecordedIds(
    const std::string& record, std::size_t count, std::chrono::milliseconds timeout)
{
    std::vector<uint32_t> ids;
    const auto read = [&] {
        ids.clear();
        std::ifstream in(record);
        for (uint32_t id = 0; in >> id;)
            ids.push_back(id);
        return ids.size() >= count;
    };
    Eventually(read, timeout);
    return ids;
}

} // namespace

MainProgramStandIn::MainProgramStandIn(const std::string& endpoint, const std::string& recordFile)
    : m_record(recordFile)
{
    m_program = std::make_unique<RunningProgram>(platform::OwnProgramPath(), std::vector<std::string> {},
        std::vector<std::string> { std::string(kEndpointVariable) + "=" + endpoint,
            std::string(kRecordVariable) + "=" + recordFile });
    m_listening = m_program->Started() && Eventually([&] { return platform::IsProgramListening(endpoint); });
}

std::vector<uint32_t> MainProgramStandIn::Ids(std::size_t count, std::chrono::milliseconds timeout) const
{
    return RecordedIds(m_record, count, timeout);
}

StandInStarter::StandInStarter(const std::string& folder, const std::string& endpoint)
    : m_endpoint(endpoint)
    , m_script(folder + "/kelvane")
    , m_record(folder + "/started.received")
    , m_pidFile(folder + "/started.pid")
{
    // exec keeps the process number the script writes down.
    std::ofstream(m_script) << "#!/bin/sh\necho $$ > '" << m_pidFile << "'\nexec env " << kEndpointVariable
                            << "='" << endpoint << "' " << kRecordVariable << "='" << m_record << "' '"
                            << platform::OwnProgramPath() << "'\n";
    std::filesystem::permissions(
        m_script, std::filesystem::perms::owner_exec, std::filesystem::perm_options::add);
}

StandInStarter::~StandInStarter()
{
    pid_t pid = 0;
    if (std::ifstream(m_pidFile) >> pid && pid > 0) {
        kill(pid, SIGKILL);
        // A dying stand-in still takes messages for a moment: the next test's
        // stand-in on the endpoint would seem to listen before it does.
        Eventually([this] { return !platform::IsProgramListening(m_endpoint); });
    }
}

std::vector<uint32_t> StandInStarter::Ids(std::size_t count, std::chrono::milliseconds timeout) const
{
    return RecordedIds(m_record, count, timeout);
}

} // namespace testsupport
