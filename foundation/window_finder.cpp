#include "foundation/window_finder.h"

#include "platform/messages.h"

namespace {

// The title and class texts are each read into this many characters.
constexpr std::size_t maxText = 131;

} // namespace

std::optional<std::string> CWindowFinder::Find(const std::string& titlePrefix, const char* className)
{
    m_titlePrefix = titlePrefix.substr(0, maxText);
    m_className = className != nullptr ? std::string(className).substr(0, maxText) : std::string();
    m_found.reset();
    if (m_titlePrefix.empty())
        return m_found; // an empty prefix matches nothing
    for (const std::string& endpoint : platform::ListeningEndpoints()) {
        std::string title = platform::EndpointTag(endpoint);
        if (title.compare(0, m_titlePrefix.size(), m_titlePrefix) != 0)
            continue;
        if (m_className.empty() || m_className == title) {
            m_found = endpoint;
            break;
        }
    }
    return m_found;
}
