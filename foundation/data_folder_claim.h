#pragma once
// One main program per data folder. Two on one folder each keep a database in
// memory, and the one that writes last puts its stale copy over the other's
// update; so the first to claim a folder holds it while it runs, and names the
// endpoint it listens on, so that a second can bring it forward and end. The
// claim is the folder's own (platform::NamedMutex::CreateForFolder): one for
// every spelling of the folder and every login of the user.

#include <memory>
#include <string>

#include "platform/named_mutex.h"

class DataFolderClaim {
public:
    // Claims folder (made when missing, so that its lock can lie in it) for a
    // program listening at endpoint. Null when another program holds it; a
    // claim that guards nothing when no lock can be made at all, so the
    // program runs as it would without one.
    static std::unique_ptr<DataFolderClaim> Claim(const std::string& folder, const std::string& endpoint);
    // The endpoint of the program that holds folder, as this program reaches
    // it (the socket's whole path when it runs in another login); empty when
    // nobody holds the folder or its holder has named no endpoint.
    static std::string HolderEndpoint(const std::string& folder);

    // Takes the endpoint's name away while the claim is still held, so that
    // the next holder's is never taken for it.
    ~DataFolderClaim();
    DataFolderClaim(const DataFolderClaim&) = delete;
    DataFolderClaim& operator=(const DataFolderClaim&) = delete;

    // Whether this claim is on folder (in any spelling).
    bool Covers(const std::string& folder) const;

private:
    DataFolderClaim(std::string folder, std::unique_ptr<platform::NamedMutex> mutex);

    std::string m_folder; // the real path
    std::unique_ptr<platform::NamedMutex> m_mutex;
};
