#pragma once
// Reaching a running program: each listens on an endpoint named after its
// tag (and the data folder it was given on its command line); others post
// message ids to it and ask whether it is listening.

#include <cstdint>
#include <string>
#include <vector>

namespace platform {

// "Kelvane" or "Pulldock", with the data folder given on the command line
// (empty when the program runs on its usual folder).
struct ProgramAddress {
    std::string tag;
    std::string dataFolder;
};

// "<tag>" or "<tag>-<hash of the folder>"; empty for a tag that is empty,
// longer than 31 characters or not all letters and digits.
std::string EndpointName(const ProgramAddress& address);
// The tag an endpoint name begins with.
std::string EndpointTag(const std::string& endpoint);
// "<runtime folder>/<endpoint>.sock"; empty when it cannot be had. An endpoint
// may also be the socket's whole path, for a program of another login of this
// user whose runtime folder is another: a path in a folder of ours that nobody
// else can enter is taken as it is, any other is refused.
std::string EndpointSocketPath(const std::string& endpoint);
// The endpoint whose socket lies at the path: its name when it lies in this
// program's runtime folder, else the path itself; empty when it is no socket
// path of ours.
std::string EndpointOfSocket(const std::string& socketPath);

// Sends the id to the endpoint without waiting; false when nobody listens
// there or its queue is full.
bool PostProgramMessage(const std::string& endpoint, uint32_t id);
bool IsProgramListening(const std::string& endpoint);
// Every endpoint with a listener, sorted by name.
std::vector<std::string> ListeningEndpoints();

} // namespace platform
