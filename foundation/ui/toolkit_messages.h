#pragma once
// Every message of the libraries under the windows (GLib, GObject, GDK, GTK)
// goes through one writer of ours. A critical or a warning there is a fault
// of the program (a widget used after it was destroyed, an argument out of
// range), unless it tells of the machine (no system bus, say): the writer
// hands each fault to whoever checks for them, besides printing it as the
// toolkit would. The programs' own check: when KELVANE_TOOLKIT_FAULTS
// names a folder at start, each fault is also written there as a file of its
// own (the tests set it, and fail on any file found there).

#include <functional>
#include <string>

// The text of one fault: the program, its domain, its level and its message.
using ToolkitFaultSink = std::function<void(const std::string& fault)>;

// Installs the writer: once per process, before the toolkit starts (GLib
// refuses a second writer; later calls change nothing). `quiet`: nothing is
// printed, for a program whose output goes to the user's log. `onFault`: where
// the faults go instead of the folder of KELVANE_TOOLKIT_FAULTS.
void WatchToolkitMessages(bool quiet, ToolkitFaultSink onFault = {});
