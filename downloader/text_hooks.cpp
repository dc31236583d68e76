/*
 * Hands the download code's progress, status and log text to the installed hooks and keeps the
 * stop flag. Hooks and flag are process-wide atomics, so one thread may set them while another
 * reads them.
 */
#include "downloader/text_hooks.h"

#include <atomic>

#include "platform/program_ending.h"

namespace {

std::atomic<TextHook> g_progressHook { nullptr };
std::atomic<TextHook> g_statusHook { nullptr };
std::atomic<TextHook> g_logHook { nullptr };
std::atomic<bool> g_stopRequested { false };

void Call(const std::atomic<TextHook>& hook, const char* text)
{
    // Loaded once, so a hook removed by another thread after the test is not called as null.
    if (TextHook h = hook.load())
        h(text ? text : "");
}

} // namespace

void SetProgressTextCallback(TextHook hook)
{
    g_progressHook = hook;
}

void SetStatusTextCallback(TextHook hook)
{
    g_statusHook = hook;
}

void SetLogLineCallback(TextHook hook)
{
    g_logHook = hook;
}

void ShowProgressText(const char* text)
{
    Call(g_progressHook, text);
}

void ShowStatusText(const char* text)
{
    Call(g_statusHook, text);
}

void AddLogLine(const char* text)
{
    Call(g_logHook, text);
}

bool StopRequested(bool request, bool reset)
{
    // When both are true, request wins.
    if (request)
        g_stopRequested = true;
    else if (reset)
        g_stopRequested = false;
    // The quit is kept apart from the flag, so reset can't undo it.
    return g_stopRequested || QuitRequested();
}

void RequestQuit()
{
    platform::MarkProgramEnding();
}

// The system's end counts from the moment the signal arrives, before its
// Quit has reached the handler's thread.
bool QuitRequested()
{
    return platform::IsProgramEnding();
}
