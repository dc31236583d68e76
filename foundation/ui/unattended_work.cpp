/*
 * Two counts decide whether a box may wait for an answer: work is unattended while some
 * UnattendedScope and no UsersOwnScope is held.
 */
#include "foundation/ui/unattended_work.h"

#include <cstdio>

namespace {

// Counts rather than flags, so that scopes may overlap in any order.
int held = 0;
int usersOwn = 0;
UnattendedBoxLog boxLog = nullptr;

} // namespace

UnattendedScope::UnattendedScope()
{
    ++held;
}

UnattendedScope::~UnattendedScope()
{
    --held;
}

UsersOwnScope::UsersOwnScope()
{
    ++usersOwn;
}

UsersOwnScope::~UsersOwnScope()
{
    --usersOwn;
}

bool IsUnattended()
{
    return held > 0 && usersOwn == 0;
}

void SetUnattendedBoxLog(UnattendedBoxLog log)
{
    boxLog = log;
}

void LogUnattendedBox(const std::string& caption, const std::string& text)
{
    const std::string line = caption.empty() ? text : caption + ": " + text;
    if (boxLog)
        boxLog(line);
    else
        std::fprintf(stderr, "%s\n", line.c_str());
}
