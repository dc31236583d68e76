#include "shell/web_address.h"

#include <gtest/gtest.h>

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
