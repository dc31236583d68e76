#pragma once
// Addresses of pages on the maker's web site.

#include <string>

// site + "/" + page; a site without "http://" or "https://" (any letter case)
// gets "http://" in front. No page: the site's own address.
std::string MakerPageAddress(const std::string& site, const std::string& page);
