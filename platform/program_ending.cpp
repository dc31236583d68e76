#include "platform/program_ending.h"

#include <atomic>

namespace platform {
namespace {

// Set from a signal handler too.
std::atomic<bool> g_ending { false };
static_assert(std::atomic<bool>::is_always_lock_free);

} // namespace

void MarkProgramEnding()
{
    g_ending = true;
}

void ForgetProgramEnding()
{
    g_ending = false;
}

bool IsProgramEnding()
{
    return g_ending;
}

} // namespace platform
