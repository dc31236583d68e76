#include "platform/program_ending.h"

#include <atomic>

#include "platform/termination_signals.h"

namespace platform {
namespace {

std::atomic<bool> g_ending { false };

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
    return g_ending || TerminationSignals::Received();
}

} // namespace platform
