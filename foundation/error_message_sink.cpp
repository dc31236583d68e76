/*
 * Keeps one process-wide sink pointer, atomic so that one thread may show a message while another
 * replaces it.
 */
#include "foundation/error_message_sink.h"

#include <atomic>
#include <cstdio>

namespace {

std::atomic<ErrorMessageSink> installedSink { nullptr };

} // namespace

void SetErrorMessageSink(ErrorMessageSink sink)
{
    installedSink.store(sink);
}

void ShowErrorMessage(const char* title, const std::string& text)
{
    // Loaded once, so that the null test and the call use the same sink.
    ErrorMessageSink sink = installedSink.load();
    if (sink != nullptr)
        sink(title, text.c_str());
    else
        std::fprintf(stderr, "%s: %s\n", title, text.c_str());
}
