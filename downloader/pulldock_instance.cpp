#include "downloader/pulldock_instance.h"

#include <unistd.h>

#include "foundation/program_link_file.h"
#include "platform/messages.h"
#include "platform/program_message.h"

namespace {

constexpr const char* kProgramTag = "Pulldock";
constexpr const char* kRunningMutexName = "PulldockRunningMutex";

} // namespace

std::string PulldockEndpoint(const std::string& dataFolder)
{
    return platform::EndpointName({ kProgramTag, dataFolder });
}

CPulldockInstance::Claim CPulldockInstance::Acquire(
    const std::string& dataFolder, platform::MessageListener::Handler handler)
{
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
    if (m_registered)
        CProgramLinkFile(0, kProgramTag, m_dataFolder).Unregister();
    m_registered = false;
    m_runningMutex.reset();
    m_dataFolder.clear();
    m_endpoint.clear();
}

std::string HandToRunningPulldock(
    CPulldockInstance::Claim refusal, const std::string& dataFolder, bool downloadAndUpdate)
{
    const std::string running = PulldockEndpoint(dataFolder);
    platform::PostProgramMessage(running, platform::message_id::Raise);
    if (downloadAndUpdate)
        platform::PostProgramMessage(running, platform::message_id::DownloadAndUpdate);
    std::string why = "An instance of Pulldock is already running";
    if (refusal == CPulldockInstance::Claim::FolderTaken)
        why += " for the data folder " + dataFolder;
    return downloadAndUpdate ? why + "; it was asked to download and update Kelvane." : why;
}
