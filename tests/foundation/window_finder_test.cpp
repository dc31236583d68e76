/*
 * Checks the search for a running program by the start of its name and an optional class. Here a
 * "window" is a message listener's endpoint name, so each test starts listeners and expects Find
 * to return their names. A finder may be reused, and each search must replace the last result.
 */
#include "foundation/window_finder.h"

#include <gtest/gtest.h>

#include "platform/message_listener.h"
#include "platform/messages.h"

namespace {

// The caller must hold the returned listener, because its endpoint can be found only while it
// lives. Messages are ignored.
std::unique_ptr<platform::MessageListener> Listen(const std::string& endpoint)
{
    return platform::MessageListener::Start(endpoint, [](const platform::ProgramMessage&) {});
}

} // namespace

TEST(WindowFinder, FindsAListeningProgramByTitlePrefixAndClass)
{
    std::string onFolder = platform::EndpointName({ "Kelvane", "/data/b" });
    auto kelvaneOnFolder = Listen(onFolder);
    auto pulldock = Listen("Pulldock");
    ASSERT_TRUE(kelvaneOnFolder && pulldock);

    struct Case {
        const char* prefix;
        const char* className;
        std::optional<std::string> expected;
    };
    // The prefix is matched from the start and with case, so "vane" and "kelvane" find nothing,
    // and an empty prefix matches no program. A null or empty class accepts any program, while a
    // named class must fit too.
    const std::vector<Case> cases = {
        { "Kelvane", nullptr, onFolder },
        { "Kel", "", onFolder },
        { "Kelvane", "Kelvane", onFolder },
        { "Kelvane", "Pulldock", std::nullopt },
        { "vane", nullptr, std::nullopt },
        { "kelvane", nullptr, std::nullopt },
        { "Kelvane Data Update Files Exist", nullptr, std::nullopt },
        { "Pull", "Pulldock", "Pulldock" },
        { "", nullptr, std::nullopt },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.prefix) + " / " + (c.className ? c.className : "null"));
        CWindowFinder finder;
        EXPECT_EQ(finder.Find(c.prefix, c.className), c.expected);
        EXPECT_EQ(finder.GetFoundWindow(), c.expected);
    }

    // The program on its usual folder sorts before those on other folders.
    auto kelvane = Listen("Kelvane");
    ASSERT_NE(kelvane, nullptr);
    EXPECT_EQ(CWindowFinder().Find("Kelvane"), "Kelvane");
}

TEST(WindowFinder, AReusedFinderForgetsItsLastResultAndClass)
{
    auto pulldock = Listen("Pulldock");
    ASSERT_NE(pulldock, nullptr);
    CWindowFinder finder;
    EXPECT_EQ(finder.Find("Pulldock", "Pulldock"), "Pulldock");
    // No such program listens yet, so the earlier "Pulldock" result must not survive.
    EXPECT_EQ(finder.Find("Kelvane"), std::nullopt);
    EXPECT_EQ(finder.GetFoundWindow(), std::nullopt);

    auto kelvane = Listen("Kelvane");
    ASSERT_NE(kelvane, nullptr);
    // Would fail if the class from the first search were still applied.
    EXPECT_EQ(finder.Find("Kelvane", nullptr), "Kelvane");

    pulldock.reset();
    EXPECT_EQ(finder.Find("Pulldock"), std::nullopt);
}
