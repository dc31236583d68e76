#include "shell/web_address.h"

#include <strings.h>

std::string MakerPageAddress(const std::string& site, const std::string& page)
{
    const bool hasScheme
        = strncasecmp(site.c_str(), "http://", 7) == 0 || strncasecmp(site.c_str(), "https://", 8) == 0;
    std::string address = hasScheme ? site : "http://" + site;
    if (!page.empty()) {
        if (address.empty() || address.back() != '/')
            address += '/';
        address += page;
    }
    return address;
}
