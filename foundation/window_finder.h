#pragma once
// Finds a running program by the beginning of its window title and, when
// asked, its window class. Each program listening for messages counts as one
// top-level window whose title and class are its tag ("Kelvane",
// "Pulldock"); the window found is its message endpoint.

#include <optional>
#include <string>

class CWindowFinder {
public:
    // The first listening program, in endpoint-name order, whose title begins
    // with the prefix and whose class is className (any class when null or
    // empty). Every search starts afresh: an earlier result or class is not kept.
    std::optional<std::string> Find(const std::string& titlePrefix, const char* className = nullptr);

    const std::optional<std::string>& GetFoundWindow() const { return m_found; }

private:
    std::string m_titlePrefix;
    std::string m_className;
    std::optional<std::string> m_found;
};
