#include "tests/downloader/main_program_stand_in.h"

#include <unistd.h>

#include <cstdlib>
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
    std::vector<uint32_t> ids;
    const auto read = [&] {
        ids.clear();
        std::ifstream in(m_record);
        for (uint32_t id = 0; in >> id;)
            ids.push_back(id);
        return ids.size() >= count;
    };
    Eventually(read, timeout);
    return ids;
}

} // namespace testsupport
