/*
 * Decides which addresses the browser window may follow, by reducing two addresses to one
 * comparable form; that comparison matters only when input is blocked and the target is a web
 * address.
 */
#include "web/browser_navigation.h"

#include <algorithm>
#include <cctype>

#include "web/web_helpers.h"

namespace {

// Scheme and host in small letters, without a fragment or a lone trailing '/'.
std::string Normalised(const std::string& address)
{
    std::string text = address.substr(0, address.find('#'));
    const size_t scheme = text.find("://");
    const size_t hostEnd = scheme == std::string::npos ? 0 : text.find('/', scheme + 3);
    std::transform(text.begin(), hostEnd == std::string::npos ? text.end() : text.begin() + hostEnd,
        text.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    if (hostEnd != std::string::npos && hostEnd + 1 == text.size())
        text.pop_back();
    return text;
}

} // namespace

bool IsSameWebPage(const std::string& a, const std::string& b)
{
    return Normalised(a) == Normalised(b);
}

bool MayNavigate(const std::string& requested, const std::string& target, bool blockInput)
{
    if (target == "about:blank")
        return true;
    return IsWebAddress(target) && (!blockInput || IsSameWebPage(requested, target));
}
