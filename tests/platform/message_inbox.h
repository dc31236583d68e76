#pragma once
// A place for a test to collect the program messages that a listener or a
// signal catcher hands over on its own thread.

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <string>
#include <vector>

#include "platform/message_listener.h"
#include "platform/program_message.h"
#include "tests/support/eventually.h"

namespace testsupport {

// Collects the messages a handler hands over, from the thread it runs on.
class Inbox {
public:
    platform::MessageListener::Handler Handler()
    {
        return [this](const platform::ProgramMessage& message) {
            std::lock_guard lock(m_mutex);
            m_messages.push_back(message);
            m_changed.notify_all();
        };
    }
    platform::MessageListener::LogSink Log()
    {
        return [this](const std::string& line) {
            std::lock_guard lock(m_mutex);
            m_log.push_back(line);
            m_changed.notify_all();
        };
    }
    // The messages once count have arrived, or what came within the timeout.
    std::vector<platform::ProgramMessage> Await(
        std::size_t count, std::chrono::milliseconds timeout = testsupport::kPatience)
    {
        std::unique_lock lock(m_mutex);
        m_changed.wait_for(lock, timeout, [&] { return m_messages.size() >= count; });
        return m_messages;
    }
    std::vector<platform::ProgramMessage> Messages()
    {
        std::lock_guard lock(m_mutex);
        return m_messages;
    }
    std::vector<std::string> LogLines()
    {
        std::lock_guard lock(m_mutex);
        return m_log;
    }

private:
    std::mutex m_mutex;
    std::condition_variable m_changed;
    std::vector<platform::ProgramMessage> m_messages;
    std::vector<std::string> m_log;
};

} // namespace testsupport
