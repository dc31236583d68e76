#include "foundation/ui/toolkit_messages.h"

#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstddef>
#include <cstdlib>
#include <iterator>
#include <string_view>

#include "foundation/atomic_file.h"

// Declared as GLib declares them: the build links the GLib under wxWidgets
// without its headers. Levels are GLib's GLogLevelFlags bits.
extern "C" {
struct GLogField {
    const char* key;
    const void* value;
    long length; // -1: a text ending in a null character
};
using GLogWriterFunc = int (*)(int level, const GLogField* fields, std::size_t count, void* data);
void g_log_set_writer_func(GLogWriterFunc writer, void* data, void (*freeData)(void*));
int g_log_writer_default(int level, const GLogField* fields, std::size_t count, void* data);
}

namespace {

constexpr int kLevelCritical = 1 << 3;
constexpr int kLevelWarning = 1 << 4;
constexpr int kWriterHandled = 1;

const char* LevelName(int level)
{
    return (level & kLevelCritical) ? "CRITICAL" : "WARNING";
}

std::string Field(const GLogField* fields, std::size_t count, const char* key)
{
    for (std::size_t i = 0; i < count; ++i) {
        if (std::string_view(fields[i].key) != key || !fields[i].value)
            continue;
        const auto* text = static_cast<const char*>(fields[i].value);
        return fields[i].length < 0 ? std::string(text) : std::string(text, fields[i].length);
    }
    return {};
}

// Each fault a file of its own, so that programs writing at once never mix
// their lines; the test reads whole files only (AtomicFile's rename).
void WriteFaultFile(const std::string& folder, const std::string& fault)
{
    static std::atomic<int> written { 0 };
    const std::string path
        = folder + "/" + std::to_string(getpid()) + "-" + std::to_string(++written) + ".txt";
    WriteFileAtomically(path, fault + "\n");
}

// Warnings that tell of the machine, not of a fault of the program.
struct MachineNotice {
    const char* domain;
    const char* start;
};
constexpr MachineNotice kMachineNotices[] = {
    // The print dialog's printer list looks for network printers over the
    // system bus; a machine without one (a container, a test's display) has
    // none to find, and GTK's printing module says so with each dialog.
    { "", "Couldn't connect to D-Bus system bus, " },
};

// A critical or a warning, unless the machine's.
bool IsFault(int level, const std::string& domain, const std::string& text)
{
    if (!(level & (kLevelCritical | kLevelWarning)))
        return false;
    return std::none_of(std::begin(kMachineNotices), std::end(kMachineNotices), [&](const MachineNotice& notice) {
        return domain == notice.domain && text.starts_with(notice.start);
    });
}

struct Watch {
    bool quiet = false;
    ToolkitFaultSink onFault;
};

int WriteMessage(int level, const GLogField* fields, std::size_t count, void* data)
{
    const auto* watch = static_cast<const Watch*>(data);
    const std::string domain = Field(fields, count, "GLIB_DOMAIN");
    const std::string text = Field(fields, count, "MESSAGE");
    if (IsFault(level, domain, text) && watch->onFault)
        watch->onFault(std::string(program_invocation_short_name) + " (" + std::to_string(getpid())
            + "): " + (domain.empty() ? "" : domain + "-") + LevelName(level) + ": " + text);
    return watch->quiet ? kWriterHandled : g_log_writer_default(level, fields, count, nullptr);
}

} // namespace

void WatchToolkitMessages(bool quiet, ToolkitFaultSink onFault)
{
    // Never destroyed: GLib may write a message while the process ends.
    static Watch* watch = nullptr;
    if (watch)
        return;
    if (!onFault) {
        // Read once: a variable read while another thread sets one is undefined.
        if (const char* folder = std::getenv("KELVANE_TOOLKIT_FAULTS"); folder && *folder)
            onFault = [folder = std::string(folder)](const std::string& fault) { WriteFaultFile(folder, fault); };
    }
    watch = new Watch { quiet, std::move(onFault) };
    g_log_set_writer_func(WriteMessage, watch, nullptr);
}

