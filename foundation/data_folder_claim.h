#pragma once
// One main program per data folder. Two on one folder each keep a database in
// memory, and the one that writes last puts its stale copy over the other's
// update; so the first to claim a folder holds it while it runs, and names the
// endpoint it listens on, so that a second can bring it forward and end.

#include <memory>
#include <string>

#include "platform/named_mutex.h"

class DataFolderClaim {
public:
    // Claims folder (any spelling of it: the claim is on the real folder) for
    // a program listening at endpoint. Null when another program holds it; a
    // claim that guards nothing when no lock can be made at all (no runtime
    // folder), so the program runs as it would without one.
    static std::unique_ptr<DataFolderClaim> Claim(const std::string& folder, const std::string& endpoint);
    // The endpoint named by the program that holds folder; empty when unknown.
    static std::string HolderEndpoint(const std::string& folder);

    // Whether this claim is on folder (in any spelling).
    bool Covers(const std::string& folder) const;

private:
    DataFolderClaim(std::string name, std::unique_ptr<platform::NamedMutex> mutex);

    std::string m_name;
    std::unique_ptr<platform::NamedMutex> m_mutex;
};
