#include "platform/termination_signals.h"

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <iterator>

#include "platform/program_ending.h"

namespace platform {
namespace {

constexpr int kCaught[] = { SIGTERM, SIGHUP, SIGINT };

// What the signal handler passes through the pipe; a zero signal stops the thread.
struct Caught {
    int signal;
    pid_t sender;
};

// The pipe's writing end while an object catches the signals; -1 otherwise.
std::atomic<int> g_writeFd { -1 };
struct sigaction g_earlier[std::size(kCaught)];

void OnSignal(int signal, siginfo_t* info, void*)
{
    const int savedErrno = errno;
    const Caught caught { signal, info ? info->si_pid : 0 };
    const int fd = g_writeFd.load();
    MarkProgramEnding(signal);
    if (fd >= 0 && write(fd, &caught, sizeof caught) < 0) {
        // A full pipe already holds Quits enough: the write that would block is dropped.
    }
    errno = savedErrno;
}

} // namespace

std::unique_ptr<TerminationSignals> TerminationSignals::Catch(Handler handler)
{
    if (!handler || g_writeFd.load() >= 0)
        return nullptr;
    int fds[2];
    if (pipe2(fds, O_CLOEXEC) != 0)
        return nullptr;
    fcntl(fds[1], F_SETFL, O_NONBLOCK);
    int expected = -1;
    if (!g_writeFd.compare_exchange_strong(expected, fds[1])) {
        close(fds[0]);
        close(fds[1]);
        return nullptr;
    }
    std::unique_ptr<TerminationSignals> signals(new TerminationSignals(fds[0], std::move(handler)));
    struct sigaction action {};
    action.sa_sigaction = OnSignal;
    action.sa_flags = SA_SIGINFO | SA_RESTART;
    sigemptyset(&action.sa_mask);
    for (std::size_t i = 0; i < std::size(kCaught); ++i)
        sigaction(kCaught[i], &action, &g_earlier[i]);
    return signals;
}

TerminationSignals::TerminationSignals(int readFd, Handler handler)
    : m_readFd(readFd)
    , m_handler(std::move(handler))
    , m_thread([this] { Run(); })
{
}

TerminationSignals::~TerminationSignals()
{
    for (std::size_t i = 0; i < std::size(kCaught); ++i)
        sigaction(kCaught[i], &g_earlier[i], nullptr);
    const int writeFd = g_writeFd.load();
    const Caught stop { 0, 0 };
    // The thread empties a full pipe as it goes.
    while (write(writeFd, &stop, sizeof stop) < 0 && (errno == EINTR || errno == EAGAIN)) { }
    m_thread.join();
    g_writeFd.store(-1);
    close(writeFd);
    close(m_readFd);
}

void TerminationSignals::Run()
{
    for (;;) {
        Caught caught {};
        const ssize_t size = read(m_readFd, &caught, sizeof caught);
        if (size < 0 && errno == EINTR)
            continue;
        if (size != sizeof caught || caught.signal == 0)
            return;
        m_handler(ProgramMessage { message_id::Quit, static_cast<int32_t>(caught.sender) });
    }
}

} // namespace platform
