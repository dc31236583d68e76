#include "shell/web_address.h"

#include <strings.h>

#include <algorithm>
#include <cctype>

#include "web/web_helpers.h"

namespace {

std::string Trimmed(const std::string& text)
{
    const auto blank = [](unsigned char c) { return std::isspace(c) != 0; };
    const auto first = std::find_if_not(text.begin(), text.end(), blank);
    // The backward search stops at first, so a text of blanks alone gives an empty range.
    const auto last
        = std::find_if_not(text.rbegin(), std::string::const_reverse_iterator(first), blank).base();
    return std::string(first, last);
}

bool IsAsciiAlnum(unsigned char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
}

// The length of a scheme such as "https" at the start of the text (letters,
// then letters, digits, '+', '-' or '.', then ':'); 0 when there is none. A
// colon followed by digits only, up to the path, is a host's port instead.
size_t SchemeLength(const std::string& text)
{
    if (text.empty() || !std::isalpha(static_cast<unsigned char>(text[0])))
        return 0;
    size_t colon = 1;
    while (colon < text.size()
        && (IsAsciiAlnum(static_cast<unsigned char>(text[colon])) || text[colon] == '+' || text[colon] == '-'
            || text[colon] == '.'))
        ++colon;
    if (colon >= text.size() || text[colon] != ':')
        return 0;
    const size_t portEnd = std::min(text.find_first_of("/?#", colon + 1), text.size());
    // In "example.com:8080/x" the colon is at 11 and the slash at 16, with digits between, so this
    // is a port. At least one digit is required, because all_of is true for an empty range and
    // "host:" would pass as having a port.
    const bool port = portEnd > colon + 1
        && std::all_of(text.begin() + static_cast<long>(colon) + 1, text.begin() + static_cast<long>(portEnd),
            [](unsigned char c) { return std::isdigit(c) != 0; });
    return port ? 0 : colon;
}

} // namespace

std::string MakerPageAddress(const std::string& site, const std::string& page)
{
    const bool hasScheme
        = strncasecmp(site.c_str(), "http://", 7) == 0 || strncasecmp(site.c_str(), "https://", 8) == 0;
    std::string address = hasScheme ? site : "http://" + site;
    if (!page.empty()) {
        // Avoids a double slash after a site that ends in one. The page is added as it stands, so
        // it should not begin with a slash.
        if (address.empty() || address.back() != '/')
            address += '/';
        address += page;
    }
    return address;
}

std::string WebPageAddress(const std::string& text)
{
    const std::string address = Trimmed(text);
    if (address.empty())
        return {};
    const size_t scheme = SchemeLength(address);
    if (scheme == 0)
        return "http://" + address;
    std::string name = address.substr(0, scheme);
    std::transform(name.begin(), name.end(), name.begin(), [](unsigned char c) { return std::tolower(c); });
    if ((name != "http" && name != "https") || address.compare(scheme, 3, "://") != 0)
        return {};
    return name + address.substr(scheme);
}

std::string MailtoAddress(const std::string& address)
{
    // Trimming comes first, as blanks around the address would otherwise be encoded and kept.
    return "mailto:" + PercentEncode(Trimmed(address), "@+");
}
