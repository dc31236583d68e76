#pragma once
// Lets a program end tidily when it is ended from outside: SIGTERM at logout
// or shutdown, SIGHUP when its session goes, SIGINT from a terminal. Left at
// their default these end the process at once, losing whatever it had not
// written and leaving its records behind. While a TerminationSignals lives,
// each of them reaches a handler, on a thread of the object's own, as the
// Quit message from the signal's sender, so the program closes the way it
// does when another program tells it to quit. The signal handler itself only
// writes to a pipe.

#include <functional>
#include <memory>
#include <thread>

#include "platform/program_message.h"

namespace platform {

class TerminationSignals {
public:
    using Handler = std::function<void(const ProgramMessage&)>;

    // Null when another object already catches them or no pipe can be made.
    // A caught signal marks the program as ending at once, from the signal
    // handler itself (program_ending.h), so that work about to start (a
    // request) is skipped before the handler's thread has passed the Quit on.
    static std::unique_ptr<TerminationSignals> Catch(Handler handler);

    // Puts the signals' earlier actions back, then stops the thread: no
    // handler call runs after it returns.
    ~TerminationSignals();
    TerminationSignals(const TerminationSignals&) = delete;
    TerminationSignals& operator=(const TerminationSignals&) = delete;

private:
    TerminationSignals(int readFd, Handler handler);
    void Run();

    int m_readFd;
    Handler m_handler;
    std::thread m_thread;
};

} // namespace platform
