#pragma once
// Addresses of web pages and e-mail programs built from what the user or the
// program has: the maker's pages, a typed web site, a typed e-mail address.

#include <string>

// site + "/" + page; a site without "http://" or "https://" (any letter case)
// gets "http://" in front. No page: the site's own address.
std::string MakerPageAddress(const std::string& site, const std::string& page);

// The web page a typed address names, for the desktop's opener: blanks around
// it dropped, an http or https scheme written in small letters, "http://" in
// front when there is no scheme ("example.com:8080/x" has a port, not one).
// Empty for an empty text and for any other scheme (file:, javascript:, ...),
// which is never opened.
std::string WebPageAddress(const std::string& text);

// "mailto:" and the address (UTF-8, blanks around it dropped) with every
// character but letters, digits, "@", "+", "-", ".", "_" and "~" encoded as
// %XX, so that no "?subject=..." or further recipients can be slipped in.
std::string MailtoAddress(const std::string& address);
