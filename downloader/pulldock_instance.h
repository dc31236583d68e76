#pragma once
// Decides whether this downloader may run: one per data folder given on the
// command line, and one for the usual data folder. A running downloader holds
// its claim (the instance mutex or its link-file record) and listens for the
// main program's commands until it releases it.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/message_listener.h"
#include "platform/messages.h"
#include "platform/named_mutex.h"

class CPulldockInstance {
public:
    enum class Claim {
        Granted,
        AlreadyRunning, // another downloader on the usual folder
        FolderTaken, // another downloader on the same command-line folder
    };

    CPulldockInstance() = default;
    ~CPulldockInstance() { Release(); }
    CPulldockInstance(const CPulldockInstance&) = delete;
    CPulldockInstance& operator=(const CPulldockInstance&) = delete;

    // dataFolder: the command-line folder, empty for the usual one. The
    // handler receives the commands posted to this downloader, on the
    // listener's thread.
    Claim Acquire(const std::string& dataFolder, platform::MessageListener::Handler handler);
    // Stops listening and gives the claim up; a second call does nothing.
    void Release();

    // The endpoint other programs post this downloader's commands to.
    const std::string& GetEndpoint() const { return m_endpoint; }

private:
    std::string m_dataFolder;
    std::string m_endpoint;
    std::unique_ptr<platform::NamedMutex> m_runningMutex;
    std::unique_ptr<platform::MessageListener> m_listener;
    bool m_registered = false;
};

// The endpoint of the downloader that works on the folder (empty: the usual one).
std::string PulldockEndpoint(const std::string& dataFolder);

// What a downloader that may not run does instead: raises the one running on
// the folder and passes on the requests it was started with (the commands of
// its switches), so the work the main program asked for still happens there.
// One that is just starting is waited for until it listens. `post` sends each
// message (a test's stand-in sees the attempts).
struct PulldockHandOver {
    std::string why; // why this one stops, for the user or the log
    bool passedOn = false; // there were requests, and the running one has them
};
using PostToEndpoint = std::function<bool(const std::string& endpoint, uint32_t id)>;
PulldockHandOver HandToRunningPulldock(CPulldockInstance::Claim refusal, const std::string& dataFolder,
    const std::vector<uint32_t>& requests, const PostToEndpoint& post = platform::PostProgramMessage);
