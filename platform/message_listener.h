#pragma once
// Receives the messages posted to one endpoint (see messages.h) on a thread
// of its own and hands each to a handler there. Only messages from the same
// user, in our format, reach the handler; anything else is dropped and logged.

#include <functional>
#include <memory>
#include <string>
#include <thread>

#include "platform/named_mutex.h"
#include "platform/program_message.h"

namespace platform {

class MessageListener {
public:
    using Handler = std::function<void(const ProgramMessage&)>;
    using LogSink = std::function<void(const std::string&)>;

    // Null when another process listens on the endpoint or the socket cannot
    // be made. Without a log sink, dropped messages are logged to stderr.
    static std::unique_ptr<MessageListener> Start(
        const std::string& endpoint, Handler handler, LogSink log = {});

    // Stops the thread (no handler call runs after it returns) and removes the socket.
    ~MessageListener();
    MessageListener(const MessageListener&) = delete;
    MessageListener& operator=(const MessageListener&) = delete;

private:
    MessageListener(std::unique_ptr<NamedMutex> guard, std::string path, int socketFd, int stopFd,
        Handler handler, LogSink log);
    void Run();
    void ReceiveAll();

    std::unique_ptr<NamedMutex> m_guard;
    std::string m_path;
    int m_socketFd;
    int m_stopFd;
    Handler m_handler;
    LogSink m_log;
    std::thread m_thread;
};

} // namespace platform
