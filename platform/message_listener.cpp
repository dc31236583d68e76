/*
 * Owns an endpoint's datagram socket and the thread that reads it. Start takes the guard mutex,
 * binds the socket and makes an eventfd before the thread begins. The thread sleeps in poll on
 * both descriptors, drains the socket when it is readable, and passes accepted messages to the
 * handler and reasons for refusal to the log. The destructor signals the eventfd and joins the
 * thread before it lets go of the socket.
 */
#include "platform/message_listener.h"

#include <poll.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdio>

#include "platform/messages.h"
#include "platform/socket_address.h"

namespace platform {
namespace {

void LogToStderr(const std::string& line)
{
    std::fprintf(stderr, "%s\n", line.c_str());
}

// Why a received datagram is not a message for us, or empty when it is one.
std::string Rejection(const msghdr& header, ssize_t size, const ucred* sender, const uint8_t* bytes,
    std::optional<ProgramMessage>& message)
{
    // The receive buffer holds one byte more than a message, so a datagram one byte too long
    // arrives whole and goes to the decoder with its real size; a longer one sets MSG_TRUNC here.
    if ((header.msg_flags & (MSG_TRUNC | MSG_CTRUNC)) != 0)
        return "oversized datagram";
    if (sender == nullptr)
        return "datagram without sender credentials";
    if (sender->uid != geteuid())
        return "datagram from user " + std::to_string(sender->uid);
    message = DecodeProgramMessage(bytes, static_cast<std::size_t>(size));
    if (!message)
        return "malformed datagram of " + std::to_string(size) + " bytes from process "
            + std::to_string(sender->pid);
    // The process id inside the message is the sender's own claim, so it must match the one in the
    // socket credentials.
    if (message->senderPid != sender->pid)
        return "datagram claiming process " + std::to_string(message->senderPid) + " from process "
            + std::to_string(sender->pid);
    return {};
}

} // namespace

std::unique_ptr<MessageListener> MessageListener::Start(
    const std::string& endpoint, Handler handler, LogSink log)
{
    std::string path = EndpointSocketPath(endpoint);
    auto address = SocketAddress(path);
    if (!address || !handler)
        return nullptr;
    // Whoever holds the guard owns the socket file, so a stale file left by a
    // killed listener can be removed without taking a live one's place.
    auto guard = NamedMutex::Create(endpoint + ".listener");
    // A timeout of 0 makes a single try: a second listener on the endpoint gets null at once
    // instead of waiting.
    if (!guard || !guard->Acquire(std::chrono::milliseconds(0)))
        return nullptr;
    // bind fails when the path exists, even if no process has that socket open any more.
    unlink(path.c_str());
    int fd = socket(AF_UNIX, SOCK_DGRAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    int on = 1;
    // Credentials are recorded only for datagrams that arrive once the option
    // is on: set after bind, a message sent the moment the socket appeared
    // would come from "no user" and be dropped.
    if (fd < 0 || setsockopt(fd, SOL_SOCKET, SO_PASSCRED, &on, sizeof(on)) != 0
        || bind(fd, reinterpret_cast<const sockaddr*>(&*address), sizeof(*address)) != 0) {
        if (fd >= 0)
            close(fd);
        return nullptr;
    }
    int stopFd = eventfd(0, EFD_CLOEXEC);
    if (stopFd < 0) {
        // The socket file exists from bind on, so this failure must remove it as well as close the
        // descriptor.
        close(fd);
        unlink(path.c_str());
        return nullptr;
    }
    return std::unique_ptr<MessageListener>(new MessageListener(std::move(guard), std::move(path), fd, stopFd,
        std::move(handler), log ? std::move(log) : LogSink(LogToStderr)));
}

// The thread is the last member declared and so the last initialized: Run finds the descriptors,
// handler and log ready.
MessageListener::MessageListener(std::unique_ptr<NamedMutex> guard, std::string path, int socketFd,
    int stopFd, Handler handler, LogSink log)
    : m_guard(std::move(guard))
    , m_path(std::move(path))
    , m_socketFd(socketFd)
    , m_stopFd(stopFd)
    , m_handler(std::move(handler))
    , m_log(std::move(log))
    , m_thread([this] { Run(); })
{
}

// The write wakes poll, and the join must come before the closes because the thread still uses
// both descriptors. The guard is released only after this body, when the members are destroyed, so
// the unlink cannot remove a successor's socket. It must not run inside the handler, as a thread
// cannot join itself.
MessageListener::~MessageListener()
{
    uint64_t one = 1;
    while (write(m_stopFd, &one, sizeof(one)) < 0 && errno == EINTR) { }
    m_thread.join();
    unlink(m_path.c_str());
    close(m_socketFd);
    close(m_stopFd);
}

void MessageListener::Run()
{
    pollfd fds[2] = { { m_socketFd, POLLIN, 0 }, { m_stopFd, POLLIN, 0 } };
    for (;;) {
        if (poll(fds, 2, -1) < 0) {
            if (errno == EINTR)
                continue;
            m_log("message listener stopped: poll failed");
            return;
        }
        // Stop is looked at first, so messages still queued when both descriptors are ready are
        // not delivered.
        if (fds[1].revents != 0)
            return;
        if (fds[0].revents != 0)
            ReceiveAll();
    }
}

void MessageListener::ReceiveAll()
{
    for (;;) {
        uint8_t bytes[programMessageSize + 1];
        // The control data is read in place as cmsghdr records, hence the alignment; there is room
        // for one set of credentials.
        alignas(cmsghdr) char control[CMSG_SPACE(sizeof(ucred))];
        iovec part { bytes, sizeof(bytes) };
        msghdr header {};
        header.msg_iov = &part;
        header.msg_iovlen = 1;
        header.msg_control = control;
        // recvmsg overwrites this length and the flags, so the header is built anew for each
        // datagram.
        header.msg_controllen = sizeof(control);
        ssize_t size = recvmsg(m_socketFd, &header, MSG_DONTWAIT | MSG_CMSG_CLOEXEC);
        if (size < 0) {
            if (errno == EINTR)
                continue;
            return; // EAGAIN: the queue is empty
        }
        const ucred* sender = nullptr;
        for (cmsghdr* item = CMSG_FIRSTHDR(&header); item != nullptr; item = CMSG_NXTHDR(&header, item))
            if (item->cmsg_level == SOL_SOCKET && item->cmsg_type == SCM_CREDENTIALS)
                sender = reinterpret_cast<const ucred*>(CMSG_DATA(item));
        std::optional<ProgramMessage> message;
        std::string rejection = Rejection(header, size, sender, bytes, message);
        // The handler runs on the listener's thread, so the next datagram waits until it returns.
        if (rejection.empty())
            m_handler(*message);
        else
            m_log("dropped a message: " + rejection);
    }
}

} // namespace platform
