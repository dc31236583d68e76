#pragma once
// A stand-in for the main program: this test program started again in a
// mode where it only listens on an endpoint and records the message ids it
// receives, one line each.

#include <chrono>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "tests/support/running_program.h"

namespace testsupport {

class MainProgramStandIn {
public:
    // Starts the stand-in and waits until it listens on the endpoint.
    MainProgramStandIn(const std::string& endpoint, const std::string& recordFile);

    bool IsListening() const { return m_listening; }
    int Pid() const { return m_program->Pid(); }
    // The ids received so far, waiting until there are at least count of them.
    std::vector<uint32_t> Ids(std::size_t count, std::chrono::milliseconds timeout = kPatience) const;

private:
    std::string m_record;
    std::unique_ptr<RunningProgram> m_program;
    bool m_listening = false;
};

// A stand-in that the code under test starts itself, as the main program: the
// script at Path() becomes one on the endpoint. Ended when the object goes.
class StandInStarter {
public:
    StandInStarter(const std::string& folder, const std::string& endpoint);
    ~StandInStarter();
    StandInStarter(const StandInStarter&) = delete;
    StandInStarter& operator=(const StandInStarter&) = delete;

    const std::string& Path() const { return m_script; }
    // The ids the started stand-in received, waiting until there are at least count of them.
    std::vector<uint32_t> Ids(std::size_t count, std::chrono::milliseconds timeout = kPatience) const;

private:
    std::string m_endpoint;
    std::string m_script;
    std::string m_record;
    std::string m_pidFile;
};

} // namespace testsupport
