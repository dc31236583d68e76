/*
 * Gives a downloader its claim on a data folder, and lets a refused one pass its requests to the
 * holder. Acquire looks for a holder (a named mutex for the usual folder, a link-file record for a
 * command-line one) and then starts the listener. HandToRunningPulldock builds the same endpoint
 * name from the same folder, which is how its posts reach the holder.
 */
#include "downloader/pulldock_instance.h"

#include <unistd.h>

#include <chrono>
#include <thread>

#include "foundation/program_link_file.h"
#include "foundation/pulldock_requests.h"
#include "platform/messages.h"
#include "platform/program_message.h"

namespace {

constexpr const char* kProgramTag = "Pulldock";
constexpr const char* kRunningMutexName = "PulldockRunningMutex";
constexpr auto kListeningLimit = std::chrono::seconds(3);
constexpr auto kListeningPoll = std::chrono::milliseconds(50);

} // namespace

std::string PulldockEndpoint(const std::string& dataFolder)
{
    return platform::EndpointName({ kProgramTag, dataFolder });
}

CPulldockInstance::Claim CPulldockInstance::Acquire(
    const std::string& dataFolder, platform::MessageListener::Handler handler)
{
    // A claim from an earlier call goes first, so that the checks below do not meet this object's
    // own mutex or record.
    Release();
    const Claim refusal = dataFolder.empty() ? Claim::AlreadyRunning : Claim::FolderTaken;
    if (dataFolder.empty()) {
        if (platform::NamedMutex::Exists(kRunningMutexName))
            return refusal;
        m_runningMutex = platform::NamedMutex::Create(kRunningMutexName);
    } else if (CProgramLinkFile(0, kProgramTag, dataFolder).FindWindowHandle(kProgramTag, dataFolder) != 0) {
        return refusal;
    }
    // The endpoint is taken by one listener at a time: of two downloaders
    // that passed the checks above together, only one gets it.
    const std::string endpoint = PulldockEndpoint(dataFolder);
    m_listener = platform::MessageListener::Start(endpoint, std::move(handler));
    // No listener while a program answers on the endpoint means another downloader got there
    // first. When nobody answers, the claim is granted without a listener.
    if (!m_listener && platform::IsProgramListening(endpoint)) {
        m_runningMutex.reset();
        return refusal;
    }
    m_dataFolder = dataFolder;
    m_endpoint = endpoint;
    if (!dataFolder.empty()) {
        CProgramLinkFile(getpid(), kProgramTag, dataFolder).Register();
        m_registered = true;
    }
    return Claim::Granted;
}

void CPulldockInstance::Release()
{
    m_listener.reset();
    // After a refusal m_registered is still false, so the record of the downloader that holds the
    // folder stays.
    if (m_registered)
        CProgramLinkFile(0, kProgramTag, m_dataFolder).Unregister();
    m_registered = false;
    m_runningMutex.reset();
    m_dataFolder.clear();
    m_endpoint.clear();
}

PulldockHandOver HandToRunningPulldock(CPulldockInstance::Claim refusal, const std::string& dataFolder,
    const std::vector<uint32_t>& requests, const PostToEndpoint& post)
{
    const std::string running = PulldockEndpoint(dataFolder);
    // The claim is made before the endpoint listens: one that has just won it
    // is given the time a busy machine needs to get there.
    const auto end = std::chrono::steady_clock::now() + kListeningLimit;
    bool reached = post(running, platform::message_id::Raise);
    // Only requests are worth the wait; with none, one failed raise is enough. Otherwise it is
    // tried every 50 ms for up to 3 s, about 60 times.
    while (!reached && !requests.empty() && std::chrono::steady_clock::now() < end) {
        std::this_thread::sleep_for(kListeningPoll);
        reached = post(running, platform::message_id::Raise);
    }
    bool passedOn = reached && !requests.empty();
    for (uint32_t request : requests) {
        if (request == platform::message_id::DownloadForEmailAlerts)
            SetPulldockUpForEmails();
        // The post stands left of && so that it is sent even after an earlier one failed; a single
        // failure still makes the result false.
        passedOn = post(running, request) && passedOn;
    }
    std::string why = "An instance of Pulldock is already running";
    if (refusal == CPulldockInstance::Claim::FolderTaken)
        why += " for the data folder " + dataFolder;
    return { passedOn ? why + "; it was given this one's request." : why, passedOn };
}
