/*
 * Tables of input and expected text for the three functions that turn a setting or typed text into
 * an address to open. A failed row doesn't stop the rows after it, and the failure message names
 * the input that caused it.
 */
#include "shell/web_address.h"

#include <gtest/gtest.h>

// Site and page are joined by exactly one slash, whether or not the site ends in one, and an empty
// page adds none. The scheme is recognised in either case but kept as written.
TEST(WebAddress, SchemeIsAddedOnlyWhenMissing)
{
    struct {
        const char* site;
        const char* page;
        const char* address;
    } cases[] = {
        { "www.example.net", "feedbacksupport.html", "http://www.example.net/feedbacksupport.html" },
        { "http://www.example.net", "feedbacksupport.html", "http://www.example.net/feedbacksupport.html" },
        { "HTTP://www.example.net/", "a.html", "HTTP://www.example.net/a.html" },
        // A secure address stays secure.
        { "https://www.example.net", "feedbacksupport.html", "https://www.example.net/feedbacksupport.html" },
        { "www.example.net", "", "http://www.example.net" },
    };
    for (const auto& c : cases)
        EXPECT_EQ(MakerPageAddress(c.site, c.page), c.address) << c.site;
}

// An empty result means refusal. A colon alone doesn't decide: "localhost:8080" is a host with a
// port, while "http:example.net" lacks the slashes and is refused.
TEST(WebAddress, OnlyHttpAndHttpsPagesAreOpened)
{
    struct {
        const char* typed;
        const char* address;
    } cases[] = {
        { "www.example.net", "http://www.example.net" },
        { "  www.example.net/a b \t", "http://www.example.net/a b" },
        { "HTTPS://www.example.net/x?y=1", "https://www.example.net/x?y=1" },
        { "http://www.example.net", "http://www.example.net" },
        { "example.net:8080/quotes", "http://example.net:8080/quotes" },
        { "localhost:8080", "http://localhost:8080" },
        { "", "" },
        { "   ", "" },
        { "file:///etc/passwd", "" },
        { "javascript:alert(1)", "" },
        { "ftp://example.net/", "" },
        { "mailto:a@example.net", "" },
        { "http:example.net", "" },
        { "data:text/html,<b>x</b>", "" },
    };
    for (const auto& c : cases)
        EXPECT_EQ(WebPageAddress(c.typed), c.address) << c.typed;
}

// A bare "?", "&" or "," would let the typed text add mail fields or a second recipient, so these
// become %3F, %26 and %2C. A typed "%" becomes %25, and the two UTF-8 bytes of "ü" are escaped one
// by one.
TEST(WebAddress, MailtoCarriesTheAddressOnlyEncoded)
{
    struct {
        const char* typed;
        const char* address;
    } cases[] = {
        { "ann.lee+broker@example.com", "mailto:ann.lee+broker@example.com" },
        { "  desk@example.com ", "mailto:desk@example.com" },
        { "", "mailto:" },
        { "a@example.com?cc=b@example.com&body=x", "mailto:a@example.com%3Fcc%3Db@example.com%26body%3Dx" },
        { "a@example.com,b@example.com", "mailto:a@example.com%2Cb@example.com" },
        { "a b@example.com#x", "mailto:a%20b@example.com%23x" },
        { "100%@example.com", "mailto:100%25@example.com" },
        { "j\xC3\xBCrg@example.com", "mailto:j%C3%BCrg@example.com" },
    };
    for (const auto& c : cases)
        EXPECT_EQ(MailtoAddress(c.typed), c.address) << c.typed;
}
