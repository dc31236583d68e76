/*
 * Holds a data folder by taking its mutex and writing the holder's socket path in a file beside
 * it. A program that gets null from Claim can ask HolderEndpoint, which reads that file back into
 * an endpoint.
 */
#include "foundation/data_folder_claim.h"

#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <system_error>
#include <utility>

#include "foundation/atomic_file.h"
#include "platform/messages.h"
#include "platform/real_folder.h"

namespace {

constexpr const char* kClaimName = "KelvaneDataFolder";
// Beside the claim's lock files: the socket path of the holder's endpoint.
constexpr const char* kEndpointEnding = ".endpoint";

} // namespace

DataFolderClaim::DataFolderClaim(std::string folder, std::unique_ptr<platform::NamedMutex> mutex)
    : m_folder(std::move(folder))
    , m_mutex(std::move(mutex))
{
}

DataFolderClaim::~DataFolderClaim()
{
    // Members are destroyed after this body, so m_mutex still exists while the file is removed.
    if (m_mutex)
        unlink(m_mutex->CompanionPath(kEndpointEnding).c_str());
}

std::unique_ptr<DataFolderClaim> DataFolderClaim::Claim(
    const std::string& folder, const std::string& endpoint)
{
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    auto mutex = platform::NamedMutex::CreateForFolder(folder, kClaimName);
    // A zero wait makes a held folder fail at once instead of blocking the start.
    if (mutex && !mutex->Acquire(std::chrono::milliseconds(0)))
        return nullptr;
    if (mutex)
        WriteFileAtomically(mutex->CompanionPath(kEndpointEnding), platform::EndpointSocketPath(endpoint));
    // The path is resolved after the folder has been created, and Covers compares against this
    // resolved form.
    return std::unique_ptr<DataFolderClaim>(
        new DataFolderClaim(platform::RealFolder(folder), std::move(mutex)));
}

std::string DataFolderClaim::HolderEndpoint(const std::string& folder)
{
    auto mutex = platform::NamedMutex::CreateForFolder(folder, kClaimName);
    // The lock is asked before the file is read, so a file left behind by a program that ended
    // without its destructor names nobody.
    if (!mutex || !mutex->TakenElsewhere())
        return {};
    std::ifstream in(mutex->CompanionPath(kEndpointEnding), std::ios::binary);
    return platform::EndpointOfSocket(std::string(std::istreambuf_iterator<char>(in), {}));
}

bool DataFolderClaim::Covers(const std::string& folder) const
{
    return platform::RealFolder(folder) == m_folder;
}
