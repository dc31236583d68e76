/*
 * Keeps the program's ending state in two lock-free atomics, which a signal handler may write
 * while other threads read them.
 */
#include "platform/program_ending.h"

#include <string.h>

#include <atomic>

namespace platform {
namespace {

// Set from a signal handler too.
std::atomic<bool> g_ending { false };
std::atomic<int> g_signal { 0 };
static_assert(std::atomic<bool>::is_always_lock_free && std::atomic<int>::is_always_lock_free);

} // namespace

void MarkProgramEnding(int signal)
{
    // Stored before the flag, so whoever sees the flag set also finds the signal; a later 0 keeps
    // it.
    if (signal != 0)
        g_signal = signal;
    g_ending = true;
}

void ForgetProgramEnding()
{
    g_ending = false;
    g_signal = 0;
}

bool IsProgramEnding()
{
    return g_ending;
}

std::string ProgramEndingSignalName()
{
    const int signal = g_signal;
    const char* name = signal != 0 ? sigabbrev_np(signal) : nullptr;
    return name ? std::string("SIG") + name : std::string();
}

} // namespace platform
