#include "foundation/data_folder_claim.h"

#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <utility>

#include "foundation/atomic_file.h"
#include "platform/messages.h"
#include "platform/runtime_folder.h"

namespace {

// The mutex's name: a hash of the folder's real path, so that "F", "F/" and a
// link to F are one folder.
std::string ClaimName(const std::string& folder)
{
    std::error_code error;
    std::filesystem::path real = std::filesystem::weakly_canonical(folder, error);
    return platform::EndpointName({ "KelvaneDataFolder", error ? folder : real.string() });
}

std::string EndpointFilePath(const std::string& name)
{
    const std::string runtime = platform::RuntimeFolder();
    return runtime.empty() ? runtime : runtime + "/" + name + ".endpoint";
}

} // namespace

DataFolderClaim::DataFolderClaim(std::string name, std::unique_ptr<platform::NamedMutex> mutex)
    : m_name(std::move(name))
    , m_mutex(std::move(mutex))
{
}

std::unique_ptr<DataFolderClaim> DataFolderClaim::Claim(
    const std::string& folder, const std::string& endpoint)
{
    const std::string name = ClaimName(folder);
    auto mutex = platform::NamedMutex::Create(name);
    if (!mutex)
        return std::unique_ptr<DataFolderClaim>(new DataFolderClaim(name, nullptr));
    if (!mutex->Acquire(std::chrono::milliseconds(0)))
        return nullptr;
    WriteFileAtomically(EndpointFilePath(name), endpoint);
    return std::unique_ptr<DataFolderClaim>(new DataFolderClaim(name, std::move(mutex)));
}

std::string DataFolderClaim::HolderEndpoint(const std::string& folder)
{
    std::ifstream in(EndpointFilePath(ClaimName(folder)), std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

bool DataFolderClaim::Covers(const std::string& folder) const
{
    return ClaimName(folder) == m_name;
}
